#pragma once
// The business-month calendar of a year data file: SysCsTab group 4, rows 1 to 12 the start
// dates of the business months (yyyymmdd), row 13 the last day of the year.

namespace platform::db {
class Database;
}

// Replaces the calendar by the default one of the year: each month starts on the first of its
// calendar month, the year ends on 31 December. All rows or none.
void InsertDefaultBusinessMonths(platform::db::Database& database, int year);
