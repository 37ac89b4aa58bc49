// The general ledger's hooks of the standard interface: its sections of the description, the
// export of its four files from the open year file, the check of its sections before an import
// and their import into the rebuilt one.

#include "ledger/ZwDataType.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/db/Database.h"
#include "shell/app/SystemApp.h"

QString CZwDataType::GetStdInterfaceIndex() {
    platform::db::Database* database = GetDataFileDatabase();
    return database ? GetLedgerStdInterfaceIndex(*database) : QString();
}

QStringList CZwDataType::ExportStdInterface(const QString& folder) {
    platform::db::Database* database = GetDataFileDatabase();
    CSystemApp* app = AfxGetApp();
    if (!database || !app) return {};
    const QString failed = ExportLedgerStdInterface(*database, folder, app->GetSession().GetYear());
    return failed.isEmpty() ? QStringList() : QStringList{failed};
}

void CZwDataType::ImportStdInterface(const QString& indexText, const QString& folder,
                                     platform::db::Database& database) {
    CSystemApp* app = AfxGetApp();
    ImportLedgerStdInterface(indexText, folder, database, app ? app->GetSession().GetYear() : 0);
}

void CZwDataType::CheckStdInterface(const QString& indexText, const QString& folder) {
    CheckLedgerStdInterface(indexText, folder);
}
