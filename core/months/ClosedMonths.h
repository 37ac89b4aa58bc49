#pragma once
// The closed months of a year data file: SysTab's MM, the number of months closed so far (0 to
// 12), which month-end close raises by one under the file's write lock. A rule that must not
// touch a closed month reads it here, inside its own write transaction, since another program
// may have closed one since the login or since the window's own check.
//
//   ImmediateTransaction transaction(db);
//   if (month <= ReadClosedMonths(db)) return QString::fromUtf16(kClosedMonthText);

#include <QString>

namespace platform::db {
class Database;
}

// What is said when a voucher would be made in, or moved into or out of, a closed month.
inline constexpr const char16_t* kClosedMonthText = u"本月已作月结，不能再作凭证！";

// The number of closed months stored in the file (0 when none or when the header row is missing).
int ReadClosedMonths(platform::db::Database& database);
