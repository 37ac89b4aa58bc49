#include "ledger/module/LedgerDialogs.h"

#include "ledger/categories/VoucherCategoryDlg.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/entrytypes/EntryTypeDlg.h"
#include "ledger/monthclose/MonthCloseDlg.h"
#include "shell/app/SettingsDialogs.h"

void InstallLedgerDialogs() {
    SettingsDialogs& dialogs = GetSettingsDialogs();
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
}
