#pragma once
// The business-month calendar of a year data file: SysCsTab group 4, rows 1 to 12 the start
// dates of the business months (yyyymmdd), row 13 the last day of the year. Every module turns
// dates into business months and business months into date ranges through these lookups.

#include <QString>

#include "core/text/Containers.h"

namespace platform::db {
class Database;
}

// The rows of the calendar: twelve business-month starts and the year's last day.
constexpr int kCalendarRows = 13;

// One parameter row without its group.
struct ParamItem {
    qint32 CsN = 0;
    QString CsNa;
    QString CsVal;
};

class CParamItemArray : public CGrowableArray<ParamItem> {};

// Empties the array and reads the calendar rows in CsN order.
void LoadBusinessMonths(CParamItemArray& items, platform::db::Database& database);

// Replaces the calendar by the default one of the year: each month starts on the first of its
// calendar month, the year ends on 31 December. All rows or none.
void InsertDefaultBusinessMonths(platform::db::Database& database, int year);

// The start date of business month n (below 1 counts as 1, above 12 as 12); with `end` its last
// day: the year end for month 12, else the day before the next month's start.
void GetBusinessMonthDate(int& year, int& month, int& day, platform::db::Database& database, int n,
                          bool end);
// The same date as yyyymmdd.
QString GetBusinessMonthDateText(platform::db::Database& database, int n, bool end);
// The business month a yyyymmdd date falls in: 1 to 12, 0 before the start of month 1 and 13
// after the year end.
int GetBusinessMonthOfDate(const QString& date, platform::db::Database& database);

// A date as yyyymmdd, each part padded with "0".
QString FormatDateText(int year, int month, int day);
