#include "ledger/module/LedgerDialogs.h"

#include <QApplication>

#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/categories/dialogs/VoucherCategoryDlg.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "ledger/monthclose/dialogs/MonthCloseDlg.h"
#include "ledger/templates/EntryTemplateDlg.h"
#include "shell/app/SettingsDialogs.h"

void InstallLedgerDialogs() {
    SettingsDialogs& dialogs = GetSettingsDialogs();
    dialogs.accounts = [](int ledgerKind, platform::db::Database& database, bool openingBalances) {
        CAccountDlg dialog(ledgerKind, &database, 0, {}, false, openingBalances, 0, 1, 0, 0);
        dialog.DoModal();
    };
    dialogs.monthClose = [](platform::db::Database& database) {
        CMonthCloseDlg(database).DoModal();
    };
    dialogs.voucherCategories = [](platform::db::Database& database) {
        CVoucherCategoryDlg(database).DoModal();
    };
    dialogs.currencies = [](platform::db::Database& database) { CCurrencyDlg(database).DoModal(); };
    dialogs.entryTypes = [](platform::db::Database& database) {
        CEntryTypeDlg(database).DoModal();
    };
    dialogs.entryTemplates = [](platform::db::Database& database, int chooseFlag) {
        CEntryTemplateDlg(database, chooseFlag != 0, QApplication::activeWindow()).DoModal();
    };
    // The entry types' "..." picks general-ledger accounts, several at once.
    CEntryTypeEditDlg::SetAccountPicker(
        [](platform::db::Database& database, QWidget* parent, QStringList& codes) {
            CAccountDlg pick(1, &database, 2, {}, false, false, 0, 1, 0, 0, parent);
            pick.SetSeveralAccounts(true);
            if (pick.DoModal() != platform::app::IDOK) return false;
            codes = pick.GetSelectedCodes();
            return !codes.isEmpty();
        });
}
