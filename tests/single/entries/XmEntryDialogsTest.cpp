// Dialogs 880 and 881 driven by their control ids: what they refuse, in order, with the focus on
// the control at fault, what they give the document after OK, and how they open.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "single/entries/XmEntryDialogs.h"
#include "tests/single/support/SingleFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// Drives the two dialogs that ask for an account with a month, or for a date, before entry rows
// are opened, and checks both what they refuse and what they hand back. Tests put text into
// controls by id, press the open button through one helper, and compare the message and the
// focused control. The chart and the rights in the database decide the outcome, so tests change
// those tables before they build a dialog. A refusal leaves the dialog up with its values, which
// the next attempt builds on.
class XmEntryDialogsTest : public SingleFixture {
protected:
    // Account 1002 gets a sub-account, so 1002 itself is a parent that cannot take entries while
    // 1002-1 can. The rights are loaded after the pwr row is inserted, otherwise the session would
    // not know of it.
    void SetUp() override {
        SingleFixture::SetUp();
        AddAccount("1001");
        AddAccount("1002");
        AddAccount("1002-1");
        Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0213')"));
        app.GetSession().LoadRights();
    }
    // The lookup goes through the control id, and the text is set in code, not typed, so it also
    // reaches an edit that is disabled. A failed assertion leaves only this helper; the calling
    // test runs on.
    void SetText(QWidget* dialog, int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(Control(dialog, id));
        ASSERT_NE(edit, nullptr) << id;
        edit->setText(text);
    }
    // Types the values into the controls, presses open and gives the message shown (empty when
    // the dialog closed with OK) and the id of the control with the focus.
    std::pair<QString, int> Open(QWidget* dialog, int openId,
                                 std::initializer_list<std::pair<int, const char*>> values) {
        for (const auto& [id, text] : values) SetText(dialog, id, QString::fromUtf8(text));
        // Messages of earlier attempts are dropped first, so the entry at index 0 can only come
        // from this press.
        messages.Clear();
        ClickButton(dialog, openId);
        const QString shown = messages.Texts().value(0);
        if (!shown.isEmpty()) {
            EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Qelmar软件"));
            EXPECT_EQ(messages.Shown()[0].icon, MB_ICONEXCLAMATION);
        }
        // The controls carry their id as object name, so the focused one converts to a number; 0
        // means that nothing has the focus or the name is no number.
        QWidget* focus = dialog->focusWidget();
        return {shown, focus ? focus->objectName().toInt() : 0};
    }
};

TEST_F(XmEntryDialogsTest, ByAccountRefusesInOrderAndGivesTheMonthAndAccount) {
    CXmByAccountDlg dialog(Db(), {"2007", "3", "", "0"});
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("按账户录入数据"));
    EXPECT_FALSE(Control(&dialog, CXmByAccountDlg::kOpen)->isEnabled());
    SetText(&dialog, CXmByAccountDlg::kAccount, "1002");
    EXPECT_TRUE(Control(&dialog, CXmByAccountDlg::kOpen)->isEnabled());
    ExpectScreenshot(&dialog, QStringLiteral("single_880_by_account"));

    using D = CXmByAccountDlg;
    // Each step sets only what it changes and inherits the rest. The third leaves month 1 behind,
    // so the fourth, back in 2007, passes the month checks and fails on the parent account 1002;
    // the last fails because 1003 does not exist.
    const struct {
        std::initializer_list<std::pair<int, const char*>> values;
        const char* message;
        int focus;
    } steps[] = {
        {{{D::kYear, "1989"}}, "输入年度不合理，请重输！", D::kYear},
        {{{D::kYear, "2007"}, {D::kMonth, "13"}}, "输入月份不合理，请重输！", D::kMonth},
        {{{D::kYear, "2008"}, {D::kMonth, "1"}}, "指定月份不在本年度内，请重输！", D::kYear},
        {{{D::kYear, "2007"}, {D::kAccount, "1002"}},
         "账户“1002”不存在或还有子账户，请重输！",
         D::kAccount},
        {{{D::kAccount, "1003"}}, "账户“1003”不存在或还有子账户，请重输！", D::kAccount},
    };
    for (const auto& step : steps) {
        const auto [shown, focus] = Open(&dialog, D::kOpen, step.values);
        EXPECT_EQ(shown, QString::fromUtf8(step.message));
        EXPECT_EQ(focus, step.focus) << step.message;
        EXPECT_TRUE(dialog.isVisible());
    }
    qobject_cast<QCheckBox*>(Control(&dialog, D::kReadOnly))->setChecked(true);
    EXPECT_EQ(Open(&dialog, D::kOpen, {{D::kAccount, "1002-1"}}).first, QString());
    EXPECT_EQ(result, IDOK);
    // Month 1 left from the steps is padded to two digits: 200701, then 1002-1, then 1 for the
    // ticked read-only box.
    EXPECT_EQ(dialog.GetMonthText() + dialog.GetAccount() + dialog.GetReadOnlyFlag(),
              QStringLiteral("2007011002-11"));
}

TEST_F(XmEntryDialogsTest, ByAccountWithoutTheEntryRightOpensReadOnly) {
    // SetUp has already granted and loaded the right, so it is removed and the session reloaded
    // before the dialog is built. The dialog is given "0" for read-only, yet the box comes up
    // ticked and locked.
    Db().Execute(QStringLiteral("Delete From pwr"));
    app.GetSession().LoadRights();
    CXmByAccountDlg dialog(Db(), {"2007", "3", "1001", "0"});
    ShowActive(&dialog);
    auto* readOnly = qobject_cast<QCheckBox*>(Control(&dialog, CXmByAccountDlg::kReadOnly));
    EXPECT_TRUE(readOnly->isChecked());
    EXPECT_FALSE(readOnly->isEnabled());
    ClickButton(&dialog, CXmByAccountDlg::kOpen);
    EXPECT_EQ(dialog.GetReadOnlyFlag(), QStringLiteral("1"));
}

TEST_F(XmEntryDialogsTest, BrowseChoosesFromTheSingleEntryChartAndReturnsToTheAccountEdit) {
    CXmByAccountDlg dialog(Db(), {"2007", "3", "1002", "0"});
    ShowActive(&dialog);
    QString current;
    WithModalDialog([&] { ClickButton(&dialog, CXmByAccountDlg::kBrowse); },
                    [&](QWidget* window) {
                        auto* chooser = qobject_cast<CAccountDlg*>(window);
                        ASSERT_NE(chooser, nullptr);
                        current = chooser->GetCurrentCode();  // the typed parent's level
                        PressEnter(window);                   // its first sub-account
                    });
    EXPECT_EQ(current, QStringLiteral("1002"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&dialog, CXmByAccountDlg::kAccount))->text(),
              QStringLiteral("1002-1"));
    EXPECT_EQ(dialog.focusWidget(), Control(&dialog, CXmByAccountDlg::kAccount));
}

TEST_F(XmEntryDialogsTest, ByDateRefusesDaysOutsideTheYearAndChecksLeapYears) {
    // The business year now starts on 15 January, which makes 10 January a real date that still
    // lies outside it.
    Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070115' Where Cs=4 And CsN=1"));
    CXmByDateDlg dialog(Db(), {"2007", "3", "1", "0"});
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("按日期录入数据"));
    EXPECT_FALSE(Control(&dialog, CXmByDateDlg::kYear)->isEnabled());  // one calendar year
    ExpectScreenshot(&dialog, QStringLiteral("single_881_by_date"));

    using D = CXmByDateDlg;
    // The values carry over here too: 29 February fails because 2007 is no leap year, and 10
    // January because it precedes the 15th.
    const struct {
        std::initializer_list<std::pair<int, const char*>> values;
        const char* message;
        int focus;
    } steps[] = {
        // The year edit is disabled: the focus cannot go there.
        {{{D::kYear, "2006"}}, "你输入的年已不在本年度之内，请重输", 0},
        {{{D::kYear, "2007"}, {D::kMonth, "13"}}, "非法的月份，请重输", D::kMonth},
        {{{D::kMonth, "2"}, {D::kDay, "29"}}, "非法的日期，请重输", D::kDay},
        {{{D::kMonth, "1"}, {D::kDay, "10"}}, "日期已不在本年度内，请重输", D::kDay},
    };
    for (const auto& step : steps) {
        const auto [shown, focus] = Open(&dialog, D::kOpen, step.values);
        EXPECT_EQ(shown, QString::fromUtf8(step.message));
        // A focus of 0 in the table means the step makes no claim about the focus.
        if (step.focus) {
            EXPECT_EQ(focus, step.focus) << step.message;
        }
    }
    EXPECT_EQ(Open(&dialog, D::kOpen, {{D::kMonth, "2"}, {D::kDay, "28"}}).first, QString());
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetDate() + dialog.GetReadOnlyFlag(), QStringLiteral("200702280"));
}

TEST_F(XmEntryDialogsTest, ByDateAcceptsTheTwentyNinthOfFebruaryInALeapYear) {
    // Both ends of the business year move to 2008, its first day in CsN 1 and its last in CsN 13,
    // so that 29 February lies inside it.
    for (const char* sql : {"Update SysCsTab Set CsVal='20080101' Where Cs=4 And CsN=1",
                            "Update SysCsTab Set CsVal='20081231' Where Cs=4 And CsN=13"})
        Db().Execute(QString::fromUtf8(sql));
    CXmByDateDlg dialog(Db(), {"2008", "2", "29", "1"});
    ShowActive(&dialog);
    // No values are set, so the date accepted is the one passed to the constructor.
    EXPECT_EQ(Open(&dialog, CXmByDateDlg::kOpen, {}).first, QString());
    EXPECT_EQ(dialog.GetDate() + dialog.GetReadOnlyFlag(), QStringLiteral("200802291"));
}

TEST_F(XmEntryDialogsTest, ByDateWithoutAccountsSaysSoAndCancels) {
    Db().Execute(QStringLiteral("Delete From XM"));
    int result = -1;
    CXmByDateDlg dialog(Db(), {"2007", "3", "1", "0"});
    // Connected before the dialog is shown, since showing it is what leads to the cancel.
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    dialog.show();
    EXPECT_EQ(messages.Texts(), QStringList{"本年度尚未设置任何账户"});
    // The message is there as soon as show returns, but the cancel may arrive later through the
    // event loop, so the result is polled.
    QTRY_COMPARE(result, int(IDCANCEL));
}

}  // namespace
