#include "ledger/module/LedgerDialogs.h"

#include "ledger/monthclose/MonthCloseDlg.h"
#include "shell/app/SettingsDialogs.h"

void InstallLedgerDialogs() {
    SettingsDialogs& dialogs = GetSettingsDialogs();
    dialogs.monthClose = [](platform::db::Database& database) {
        CMonthCloseDlg(database).DoModal();
    };
}
