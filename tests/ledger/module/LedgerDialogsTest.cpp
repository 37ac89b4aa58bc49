// The general ledger's Settings commands open their dialogs once the ledger installed them, and
// the entry types pick several accounts in the account dialog.

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/categories/dialogs/VoucherCategoryDlg.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "ledger/module/LedgerDialogs.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/app/SystemCommands.h"
#include "tests/ledger/support/LedgerFixture.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "tests/support/Waiting.h"
#include "ui/lists/CCatalogListCtrl.h"

namespace {

// Runs real modal dialogs from inside the tests. A test installs the ledger's dialogs, triggers a
// menu command or a button, and hands WithModalDialog a callback that examines the dialog while it
// is open and then closes it. The installed dialogs sit in state shared by the whole process, so
// TearDown empties it again before the base fixture goes. Installation therefore has to come first
// in each test, before the main frame or the edit dialog is used.
class LedgerDialogsTest : public LedgerFixture {
protected:
    void TearDown() override {
        GetSettingsDialogs() = SettingsDialogs();
        CEntryTypeEditDlg::SetAccountPicker({});
        LedgerFixture::TearDown();
    }
    template <class Dialog>
    void Opens(int command) {
        SCOPED_TRACE(command);
        WithModalDialog([&] { EXPECT_TRUE(PressCommand(ShowMainFrame(app), command)); },
                        [&](QWidget* modal) {
                            // EXPECT and not ASSERT: on a wrong dialog type an ASSERT would leave
                            // the callback before reject(), and the dialog would still be open.
                            EXPECT_NE(qobject_cast<Dialog*>(modal), nullptr) << command;
                            static_cast<QDialog*>(modal)->reject();
                        });
    }
};

TEST_F(LedgerDialogsTest, SettingsCommandsOpenTheLedgersDialogs) {
    InstallLedgerDialogs();
    GrantRights({"0002", "0120", "0132"});
    Opens<CCurrencyDlg>(shell::ID_CURRENCIES);
    Opens<CVoucherCategoryDlg>(shell::ID_VOUCHER_CATEGORIES);
    Opens<CEntryTypeDlg>(shell::ID_ENTRY_TYPES);
}

TEST_F(LedgerDialogsTest, EntryTypesPickAccountsInTheAccountDialog) {
    InstallLedgerDialogs();
    CEntryTypeEditDlg dialog(CEntryTypeEditDlg::kAdd, QString(), Db());
    ShowActive(&dialog);
    // Qt ignores a click on a disabled button, so the test stops here instead of waiting for an
    // account dialog that cannot come.
    ASSERT_TRUE(Control(&dialog, 1045)->isEnabled());
    WithModalDialog([&] { ClickButton(&dialog, 1045); },
                    [&](QWidget* modal) {
                        auto* accounts = qobject_cast<CAccountDlg*>(modal);
                        ASSERT_NE(accounts, nullptr);
                        static_cast<QDialog*>(modal)->reject();
                    });
    // Rejecting the account dialog must write nothing into the field.
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Control(&dialog, 1041))->text().isEmpty());
}

// The account dialog that "..." opens takes several accounts: Enter with none of them chosen says
// so and keeps the dialog and the keyboard in its list; two chosen with a click and a Ctrl+click
// go into the debit field both.
TEST_F(LedgerDialogsTest, ThePickedAccountsAreAllTakenAndNoneIsRefused) {
    for (const char* code : {"1001", "1002", "1003"})
        Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                         .arg(QLatin1String(code)));
    InstallLedgerDialogs();
    CEntryTypeEditDlg dialog(CEntryTypeEditDlg::kAdd, QString(), Db());
    ShowActive(&dialog);
    WithModalDialog([&] { ClickButton(&dialog, 1045); },
                    [&](QWidget* modal) {
                        auto* accounts = qobject_cast<CAccountDlg*>(modal);
                        ASSERT_NE(accounts, nullptr);
                        // The key presses below go to whichever widget has the focus, so the
                        // dialog must be active before they are sent.
                        ASSERT_TRUE(WaitUntilActive(accounts));
                        ui::ListControl& list = accounts->GetList();
                        ASSERT_EQ(list.GetItemCount(), 3);
                        ClickRow(list, 0);
                        // The plain click selects row 0 and the Ctrl+click on the same row takes
                        // the selection back, which leaves the list with none chosen.
                        ClickRow(list, 0, Qt::ControlModifier);
                        ASSERT_EQ(list.GetSelectedCount(), 0);
                        PressKeyAtFocus(Qt::Key_Return);
                        ASSERT_TRUE(accounts->isVisible());
                        EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("未选择科目！")});
                        // Polled, because the focus may come back only after further events are
                        // processed.
                        QTRY_COMPARE(QApplication::focusWidget(),
                                     static_cast<QWidget*>(list.ActiveView()));
                        // Rows 0 and 2 are taken and row 1 is left out, so the field must read
                        // 1001;1003 without 1002: the two chosen rows, not the range between them.
                        ClickRow(list, 0);
                        ClickRow(list, 2, Qt::ControlModifier);
                        PressKeyAtFocus(Qt::Key_Return);
                        QTRY_VERIFY(!accounts->isVisible());
                    });
    EXPECT_EQ(qobject_cast<QLineEdit*>(Control(&dialog, 1041))->text(),
              QStringLiteral("1001;1003"));
}

}  // namespace
