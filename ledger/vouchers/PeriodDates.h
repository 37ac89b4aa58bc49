#pragma once
// The general ledger's side of a change of the business months' dates: a voucher dated between
// the old and the new date refuses the change, and a new start of month 1 re-dates the opening
// rows, which always carry that date.
//
//   const QString refusal = LedgerPeriodDatesRefusal(5, "20070425", "20070501", db);
//   if (!refusal.isEmpty()) Show(refusal);   // "在修改的范围内已有会计记录，修改失败!"
//   ChangeLedgerPeriodDates(1, "20061226", db);

#include <QString>

namespace platform::db {
class Database;
}

// Whether business month `month` (1 to 12; 13 the year's end) may start on newDate instead of
// oldDate, the two in the order of the data types' CanChangePeriodDates: empty when it may, else
// the refusal for the caller to show (a voucher is dated between the two dates, both included).
// Moving the year's end later never leaves a voucher outside the year.
QString LedgerPeriodDatesRefusal(int month, const QString& newDate, const QString& oldDate,
                                 platform::db::Database& database);

// A new start of business month 1 re-dates every opening row; other months change nothing.
void ChangeLedgerPeriodDates(int month, const QString& newDate, platform::db::Database& database);
