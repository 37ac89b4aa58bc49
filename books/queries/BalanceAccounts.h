#pragma once
// The accounts the balances table and the interest calculation list below a code (the top of the
// chart when it is empty): the next level in the chart's order, or all levels depth first with
// the names indented by two blanks per level above them.
//
//   CQvDataArray accounts;
//   LoadBalanceAccounts(true, "1002", true, db, accounts);

#include <QString>

namespace platform::db {
class Database;
}

class CQvDataArray;

void LoadBalanceAccounts(bool generalLedger, const QString& accountCode, bool allLevels,
                         platform::db::Database& database, CQvDataArray& accounts);
