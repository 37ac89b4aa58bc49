// The general ledger's Settings commands open their dialogs once the ledger installed them.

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

namespace {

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
    ASSERT_TRUE(Control(&dialog, 1045)->isEnabled());
    WithModalDialog([&] { ClickButton(&dialog, 1045); },
                    [&](QWidget* modal) {
                        auto* accounts = qobject_cast<CAccountDlg*>(modal);
                        ASSERT_NE(accounts, nullptr);
                        static_cast<QDialog*>(modal)->reject();
                    });
    EXPECT_TRUE(qobject_cast<QLineEdit*>(Control(&dialog, 1041))->text().isEmpty());
}

}  // namespace
