#pragma once
// The rules of the month-end close, for the close dialog to call: which month is next, whether its
// vouchers allow it to close (all reviewed, each series numbered 1, 2, ... without a gap, the
// lines balanced), and the close itself, which adds one to the closed months, logs it and gathers
// the file's statistics for the query planner again. Once
// closed, no voucher is made in the month and no review in it is cancelled.
//
//   const QString month = MonthToClose(db);          // "03"; above "12" when the year is closed
//   QString why;
//   if (MonthVoucherCount(month, db) > 0 && !CheckMonthClose(month, db, why)) Message(why);
//   else if (!CloseMonthChecked(month, db, why)) Message(why);

#include <QString>

namespace platform::db {
class Database;
}

// The month after the last closed one, two digits ("13" when all twelve are closed).
QString MonthToClose(platform::db::Database& database);
// The vouchers of the month.
int MonthVoucherCount(const QString& month, platform::db::Database& database);
// 1 when the month may close; 0 with the first refusal in `message`.
int CheckMonthClose(const QString& month, platform::db::Database& database, QString& message);
// Adds one to the closed months.
void CloseMonth(platform::db::Database& database);
// The close after the user's answer: under the file's write lock, the month is checked again
// (still the one to close; when it has vouchers now, CheckMonthClose) and closed. 1 closed; 0
// with the refusal in `message` when another program closed the month or saved vouchers that
// keep it open while the question was shown, or kept the file busy. After an engine error
// `message` holds it and what the file holds, read again: a fault of the disk may come after the
// commit went through, and a month the file holds closed is 1 with that message. A closed month
// writes the ledger's log row "<month> 月份结账".
int CloseMonthChecked(const QString& month, platform::db::Database& database, QString& message);
