#pragma once
// The year-end carry-forward of the two ledgers: the chart of accounts, the closing balances as
// the new year's opening rows, and the last exchange rate of every currency. The source is the
// previous year's data file, which is only read; the target is the new year's open file. The
// general ledger passes a non-zero flag (SUBT and P0), the single-entry ledger 0 (XM and PX).
//
//   CarryForwardChart(1, previous, open, progress);
//   CarryForwardLedgerBalances(1, previous, open, progress);
//
// Each operation is one transaction on the target: an engine error ends it with
// platform::db::DbException and leaves the target's rows as they were before the run. Accounts
// and currencies that do not fit the new year are skipped without a word. The status window, when
// given, is told what is being carried at once.

#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class Database;
}

// Told what is being carried ("结转分类账余额：1006"); may be empty.
using CarryForwardProgress = std::function<void(const QString& text)>;

// Into a year without entries the missing accounts are copied as stored; into a year with entries
// or opening rows each missing account is inserted through the chart's rules, so that a new first
// sub-account takes over its parent's entries.
void CarryForwardChart(int ledgerFlag, platform::db::Database& source,
                       platform::db::Database& target, const CarryForwardProgress& progress);

// Replaces the opening rows of every account with posted rows in the source, that the new chart
// holds without sub-accounts, by one posted "上年结转" row of its signed year-end balance (none
// when the balance is zero).
void CarryForwardLedgerBalances(int ledgerFlag, platform::db::Database& source,
                                platform::db::Database& target,
                                const CarryForwardProgress& progress);

// Gives every currency the new year knows the source's latest rate, under its old date.
void CarryForwardExchangeRates(platform::db::Database& source, platform::db::Database& target,
                               const CarryForwardProgress& progress);

// Copies the rows of a table whose keys the target lacks, showing each key; 0 when the copy was
// refused (the target then unchanged), 1 otherwise.
int CarryForwardTableRows(platform::db::Database& source, platform::db::Database& target,
                          const QString& table, const QStringList& keyColumns,
                          const CarryForwardProgress& progress);
