#pragma once
// The month-end revaluation of the foreign-currency accounts: for every lowest-level account kept
// in a foreign currency, its foreign balance at the rate of the business month's last day against
// the home-currency balance booked so far (reviewed entries up to and including the month,
// opening balances too). The difference becomes a line on the account and, summed per currency's
// gain/loss account, an opposite line there; debit lines come first, then the credit lines.
//
//   CVoucherLineArray lines;
//   ComputeExchangeGainLoss("03", lines, db);   // typed into the voucher like any generated lines
//
// Nothing is written: the lines reach the ledger only when the voucher is saved and reviewed.

#include <QString>

#include "core/data/VoucherRecords.h"
#include "core/system/StepProgress.h"

namespace platform::db {
class Database;
}

// The lines of all foreign-currency accounts of the general ledger's chart for the month "01" to
// "12", debit lines first (the credit lines with F = -1 and a positive amount). The progress
// counts the foreign-currency accounts; it is not told when there are none.
void ComputeExchangeGainLoss(const QString& month, CVoucherLineArray& lines,
                             platform::db::Database& database, const StepProgress& progress = {});

// One account: 0 no line; 1 a line for the account (no counterpart, or the counterpart cancelled
// out and was removed); 2 a line for the account and its counterpart updated. The line's `MY` is
// the signed difference and `F` 1; the counterpart holds the negated sum of the differences of
// every account whose currency points at its gain/loss account.
int ComputeAccountGainLoss(const QString& month, const QString& code, VoucherLineRecord& line,
                           CVoucherLineArray& counterparts, platform::db::Database& database);
