#pragma once
// The interest calculation of the ledgers: for every account of a scope, the balance product (the
// balance summed day by day from a start date to an end date) and the interest on it at a daily
// rate given per mille; and the posting of the interest back into the single-entry ledger.
//
//   InterestRowArray rows;
//   ComputeInterestRows("1002", "20070301", "20070331", 0.3, true, true, false, false, true,
//                       false, rows, db, "P0");
//   PostInterestEntries(db, "20070331", "利息", codes, amounts, "PX", true, operatorNo);
//
// An entry counts from its own date to the end date (an entry on the end date adds nothing);
// the balance from before the start and every opening row, whatever its date, count over the
// whole range. Engine errors of the calculation pass to the caller.

#include <QString>

#include "core/system/StepProgress.h"
#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "platform/db/EngineErrorText.h"

namespace platform::db {
class Database;
}

struct InterestRow {
    QString code;
    QString name;         // indented by two blanks per level in the all-levels listing
    double product = 0;   // amount-days, negated for the credit direction
    double interest = 0;  // product x daily rate x 0.001

    void Clear() { *this = InterestRow(); }
};

class InterestRowArray : public CGrowableArray<InterestRow> {};

// The rate kinds in which a rate is entered and shown: per day, per month (30 days), per year
// (12 such months). The calculation always takes the daily rate.
enum InterestRateKind { kDailyRate = 0, kMonthlyRate = 1, kYearlyRate = 2 };
double ToDailyRate(double rate, int kind);
double FromDailyRate(double dailyRate, int kind);
// The rate as the dialog shows it: at most four decimals, no trailing zeros.
QString RateText(double rate);

// Appends one row per account of the scope (the children of accountCode, or with allLevels its
// whole subtree; the top of the chart when the code is empty) and returns the number of rows the
// array holds. table "P0" reads SUBT, anything else XM. With skipZero an account whose product is
// below 0.001 in absolute value gets no row. The progress counts the accounts of the scope.
int ComputeInterestRows(const QString& accountCode, const QString& startDate,
                        const QString& endDate, double dailyRate, bool debitDirection,
                        bool thirtyDayMonths, bool allLevels, bool firstStatusFlag,
                        bool secondStatusFlag, bool skipZero, InterestRowArray& rows,
                        platform::db::Database& database, const QString& table,
                        const StepProgress& progress = {});

// Writes one entry per listed account (codes and amounts parallel; amounts as shown, "," allowed)
// dated `date` with the memo, own-books mark "0", posted. Accounts with sub-accounts, empty codes
// and amounts below 0.0001 are skipped. All or nothing: `stored` says whether the file holds the
// entries, `text` is empty when they were posted without an error. On an engine error the text
// is the engine's for the caller to show, followed by whether the file holds the entries, read
// back: a fault of the disk on the commit's last sync comes after they were stored.
platform::db::FailedChange PostInterestEntries(platform::db::Database& database,
                                               const QString& date, const QString& memo,
                                               const CTextArray& codes, const CTextArray& amounts,
                                               const QString& table, bool debit,
                                               const QString& operatorNo);
