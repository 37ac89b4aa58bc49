// The general ledger's hooks of the standard interface: its sections of the description, the
// export of its four files from the open year file and their import into the rebuilt one.

#include "ledger/ZwDataType.h"
#include "ledger/currencies/CurrencyStore.h"
#include "ledger/stdinterface/AccountFile.h"
#include "ledger/stdinterface/CurrencyFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/app/SystemApp.h"

QString CZwDataType::GetStdInterfaceIndex() {
    platform::db::Database* database = GetDataFileDatabase();
    return database ? GetLedgerStdInterfaceIndex(*database) : QString();
}

void CZwDataType::ExportStdInterface(const QString& folder) {
    platform::db::Database* database = GetDataFileDatabase();
    CSystemApp* app = AfxGetApp();
    if (!database || !app) return;
    ExportAccountFile(*database, folder);
    ExportCurrencies(*database, folder);
    ExportVouchers(*database, folder);
    ExportBalances(*database, folder, app->GetSession().GetYear());
}

void CZwDataType::ImportStdInterface(const QString& indexText, const QString& folder,
                                     platform::db::Database& database) {
    CSystemApp* app = AfxGetApp();
    {
        platform::db::Transaction transaction(database);
        ImportCurrencies(indexText, database, folder);
        transaction.Commit();
    }
    ImportAccountFile(indexText, folder, database);
    ImportBalances(indexText, folder, database, app ? app->GetSession().GetYear() : 0);
    ImportVouchers(indexText, folder, database);
}
