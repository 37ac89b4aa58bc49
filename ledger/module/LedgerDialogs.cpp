#include "ledger/module/LedgerDialogs.h"

#include <QApplication>

#include "ledger/templates/EntryTemplateDlg.h"
#include "shell/app/SettingsDialogs.h"

void InstallLedgerDialogs() {
    SettingsDialogs& dialogs = GetSettingsDialogs();
    dialogs.entryTemplates = [](platform::db::Database& database, int chooseFlag) {
        CEntryTemplateDlg dialog(database, chooseFlag != 0, QApplication::activeWindow());
        dialog.DoModal();
    };
}
