// Dialog 882 driven by its control ids: what it refuses, in order, with the focus on the control
// at fault, and what it hands back after OK.

#include <QLineEdit>
#include <QPushButton>

#include "single/reconciliation/XmReconcileDlg.h"
#include "tests/single/support/SingleFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// The accounts are chosen so that each refusal has its own: 1001 has no rows, 1002 is a parent,
// and 1002-1 is the detail account with a row that can be accepted.
class XmReconcileDlgTest : public SingleFixture {
protected:
    void SetUp() override {
        SingleFixture::SetUp();
        AddAccount("1001");
        AddAccount("1002");
        AddAccount("1002-1");
        AddRow(QStringLiteral("1002-1"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 10);
    }
    QLineEdit* Edit(QWidget* dialog, int id) {
        return qobject_cast<QLineEdit*>(Control(dialog, id));
    }
};

TEST_F(XmReconcileDlgTest, EnterConfirmsTheConditionsItDoesNotBrowse) {
    using D = CXmReconcileDlg;
    D dialog(Db(), {"2007", "3", "1", "2007", "3", "31", "", "0"});
    // The start value is neither IDOK nor IDCANCEL, so a dialog that never finishes cannot pass
    // for one that did.
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    ShowActive(&dialog);
    // Enter in an edit field presses the dialog's default button. OK must hold that role and the
    // browse button must not, or Enter after typing an account would open the browser instead of
    // confirming.
    EXPECT_TRUE(qobject_cast<QPushButton*>(Control(&dialog, D::kOk))->isDefault());
    EXPECT_FALSE(qobject_cast<QPushButton*>(Control(&dialog, D::kBrowse))->isDefault());
    TypeInto(&dialog, D::kAccount, QStringLiteral("1002-1"));
    PressEnter(&dialog);
    QTRY_COMPARE(result, int(IDOK));
    EXPECT_EQ(dialog.GetAccount(), QStringLiteral("1002-1"));
}

// Each refusal is provoked in turn by one changed field while the earlier fields are already
// right, so the steps also fix the order of the checks: start date, end date, then account.
TEST_F(XmReconcileDlgTest, RefusesInOrderAndHandsBackTheConditions) {
    using D = CXmReconcileDlg;
    D dialog(Db(), {"2007", "3", "1", "2007", "3", "31", "", "0"});
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    ShowActive(&dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Qelmar软件(余额调节)"));
    // The open year lies within 2007: the years cannot be changed.
    EXPECT_FALSE(Control(&dialog, D::kStartYear)->isEnabled());
    EXPECT_FALSE(Control(&dialog, D::kEndYear)->isEnabled());
    // A comma that groups no digits is refused; a number in its grouped form is kept as typed.
    Edit(&dialog, D::kBalance)->setText(QStringLiteral("12,00"));
    // The refused text leaves the field as it was, here the 0 the dialog was given.
    EXPECT_EQ(Edit(&dialog, D::kBalance)->text(), QStringLiteral("0"));
    Edit(&dialog, D::kBalance)->setText(QStringLiteral("1,200"));
    // The grouping comma is dropped from an accepted number, so 1,200 reads back as 1200.
    EXPECT_EQ(Edit(&dialog, D::kBalance)->text(), QStringLiteral("1200"));
    Edit(&dialog, D::kBalance)->setText(QStringLiteral("-1200.50"));
    EXPECT_EQ(Edit(&dialog, D::kBalance)->text(), QStringLiteral("-1200.50"));
    Edit(&dialog, D::kAccount)->setText(QStringLiteral("1002-1"));
    ExpectScreenshot(&dialog, QStringLiteral("single_882_reconcile"));
    // The account was filled in for the picture only. It must be empty again, or the step that
    // expects the empty-account message would get past that check.
    Edit(&dialog, D::kAccount)->clear();

    // Each step types one text and presses OK, and the fields keep their values from step to step.
    // Putting 31 back as the end day therefore lets the dates pass and brings up the next
    // complaint, the empty account.
    const struct {
        int id;
        const char* text;
        const char* message;
        int focus;
    } steps[] = {
        {D::kStartMonth, "13", "起始时间的月份不合理，请重输!", D::kStartMonth},
        {D::kStartMonth, "3", "", 0},
        {D::kEndDay, "32", "终止时间的日不合理，请重输!", D::kEndDay},
        {D::kEndDay, "31", "指定账户不能为空，请重输!", D::kAccount},
        {D::kAccount, "1002", "指定账户不存在或非明细账户，请重输!", D::kAccount},
        {D::kAccount, "1003", "指定账户不存在或非明细账户，请重输!", D::kAccount},
        {D::kAccount, "1001", "指定账户本年度无任何数据，请重新指定其他账户！", D::kAccount},
    };
    for (const auto& step : steps) {
        Edit(&dialog, step.id)->setText(QString::fromUtf8(step.text));
        // A focus of 0 means type only. It puts the start month back to 3; with 13 left there, the
        // following steps would all stop at the month.
        if (step.focus == 0) continue;
        // Clearing first makes the single expected message the one from this click.
        messages.Clear();
        ClickButton(&dialog, D::kOk);
        ASSERT_EQ(messages.Texts(), QStringList{QString::fromUtf8(step.message)});
        EXPECT_EQ(messages.Shown()[0].caption, QStringLiteral("Qelmar软件"));
        EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
        EXPECT_EQ(dialog.focusWidget(), Control(&dialog, step.focus)) << step.message;
        EXPECT_TRUE(dialog.isVisible());
    }
    Edit(&dialog, D::kAccount)->setText(QStringLiteral("1002-1"));
    messages.Clear();
    ClickButton(&dialog, D::kOk);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(result, IDOK);
    // The conditions were given as 3 and 1 but come back padded: 20070301, then 20070331, then
    // 1002-1, joined into one text.
    EXPECT_EQ(dialog.GetStartDate() + dialog.GetEndDate() + dialog.GetAccount(),
              QStringLiteral("20070301200703311002-1"));
    // The balance is still the -1200.50 typed before the steps, so no refusal has reset it.
    EXPECT_DOUBLE_EQ(dialog.GetBalance(), -1200.5);
}

// The year's first day is read from the file's settings, not taken as 1 January. Moved to 15
// January, it makes a start on the 10th too early although the calendar year is right.
TEST_F(XmReconcileDlgTest, RefusesAStartBeforeTheYearsFirstDay) {
    Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070115' Where Cs=4 And CsN=1"));
    CXmReconcileDlg dialog(Db(), {"2007", "1", "10", "2007", "1", "31", "1002-1", "5"});
    ShowActive(&dialog);
    ClickButton(&dialog, CXmReconcileDlg::kOk);
    EXPECT_EQ(messages.Texts(), QStringList{"起始时间小于本年度的年初日，请重输!"});
    EXPECT_TRUE(dialog.isVisible());
}

// With the chart emptied there is nothing to choose, so the dialog reports it and cancels itself
// without a click.
TEST_F(XmReconcileDlgTest, WithoutAccountsSaysSoAndCancels) {
    Db().Execute(QStringLiteral("Delete From XM"));
    int result = -1;
    CXmReconcileDlg dialog(Db(), {"2007", "3", "1", "2007", "3", "31", "", ""});
    // The connection is made before the dialog is shown, because it may finish as soon as it
    // appears.
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    dialog.show();
    // The message must be there as soon as the dialog has been shown, while the cancelling may
    // follow later in the event loop and is waited for.
    EXPECT_EQ(messages.Texts(), QStringList{"本年度尚未设置账户"});
    QTRY_COMPARE(result, int(IDCANCEL));
}

}  // namespace
