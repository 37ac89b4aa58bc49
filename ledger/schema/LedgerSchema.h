#pragma once
// The general ledger's tables in a year data file: creating them in a database without the ledger
// and bringing a file of an older layout up to date. Runs on every open of a year data file, so a
// current file must pass through without a single statement.
//
//   CreateLedgerTables(database);   // from CZwDataType::CreateTables
//
// Each upgrade step (one missing column set, one missing table group) runs in its own
// transaction: a step that fails half-way leaves the file as it was before the step, so that the
// next open, which tests only the step's first mark (a table or a column), repeats the whole step
// instead of skipping the columns the interrupted run never added. Engine errors reach the caller
// as platform::db::DbException.

#include <QString>

namespace platform::db {
class Database;
}

void CreateLedgerTables(platform::db::Database& database);
// The currency tables WBT and WBR where they are missing. They belong to the general ledger; the
// single-entry ledger makes them in a file without it.
void CreateCurrencyTables(platform::db::Database& database);

// Gives the opening rows of P0 the smallest operator other than the administrator and every
// voucher line its voucher's preparer; rows whose operator column is empty or NULL (as a freshly
// added column holds) are reached. Nothing changes when 101 is the only operator.
void FillMissingVoucherOperators(platform::db::Database& database);
// The same fill-in for the single-entry ledger's lines (PX).
void FillMissingLineOperators(platform::db::Database& database);
