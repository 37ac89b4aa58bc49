// Where the keyboard goes when windows open and close, without a window manager to hand it on:
// the login dialog takes it back after its 新建 closes (Alt+O then logs in), the main window takes
// it after the login, and a dialog takes it back when the dialog opened from it closes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/accounts/dialogs/AccountEditDlg.h"
#include "platform/app/MessageCodes.h"
#include "shell/login/LoginDlg.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/yearfiles/NewYearFileDlg.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

// The window holding the keyboard, and whether a widget of it has the focus.
QWidget* KeyboardWindow() {
    QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == QApplication::activeWindow() ? focus->window() : nullptr;
}

}  // namespace

TEST(KeyboardFocus, GoesBackToTheWindowUnderOneThatCloses) {
    Scenario scenario;
    QDir(Scenario::SetFolder()).removeRecursively();
    scenario.Messages().Answer(IDYES).Answer(IDOK);  // create the year file; it was created
    QString typed = QStringLiteral("not read");
    bool started = false;
    WithModalDialog([&] { started = scenario.App().InitInstance({}); },
                    [&](QWidget* modal) {
                        auto* login = qobject_cast<CLoginDlg*>(modal);
                        ASSERT_NE(login, nullptr);
                        WithModalDialog(
                            [&] { ClickButton(login, CLoginDlg::kNewButton); },
                            [](QWidget* newYear) {
                                Retype(newYear, CNewYearFileDlg::kFolder, Scenario::SetFolder());
                                TypeInto(newYear, CNewYearFileDlg::kYear, QStringLiteral("2007"));
                                ClickButton(newYear, IDOK);
                                ClickButton(newYear, IDCANCEL);
                            });
                        QTRY_COMPARE(KeyboardWindow(), login);
                        QLineEdit* password = LineEdit(login, CLoginDlg::kPasswordEdit);
                        password->setFocus();
                        QTest::keyClick(password, Qt::Key_O, Qt::AltModifier);
                        typed = password->text();
                        // The button pressed by its key clicks a moment later.
                        if (!QTest::qWaitFor([&] { return !login->isVisible(); })) {
                            ADD_FAILURE() << "Alt+O did not log in";
                            ClickButton(login, IDOK);
                        }
                    });
    ASSERT_TRUE(started);
    EXPECT_EQ(typed, QString());
    CQvMainFrm* main = scenario.Frame();
    ASSERT_NE(main, nullptr);
    QTRY_COMPARE(KeyboardWindow(), main);

    // 设置 → 会计科目, its 新增 cancelled, then the dialog closed; the administrator may edit the
    // chart.
    scenario.Db().Execute(QStringLiteral("Insert Into pwr(opno,pwr) Values('101','0111')"));
    scenario.App().GetSession().LoadRights();
    QWidget* chart = nullptr;
    WithModalDialog(
        [&] {
            ChooseMenuItem(main, {QStringLiteral("设置(&S)"), QStringLiteral("会计科目(&S)...")});
        },
        [&](QWidget* window) {
            chart = window;
            QTRY_COMPARE(KeyboardWindow(), chart);
            WithModalDialog([&] { ClickButton(chart, CAccountDlg::kNew); },
                            [](QWidget* edit) {
                                QTRY_COMPARE(KeyboardWindow(), edit);
                                ClickButton(edit, IDCANCEL);
                            });
            QTRY_COMPARE(KeyboardWindow(), chart);
            ClickButton(chart, CAccountDlg::kClose);
        });
    ASSERT_NE(chart, nullptr) << scenario.Messages().Texts().join(u'|').toStdString();
    QTRY_COMPARE(KeyboardWindow(), main);
}
