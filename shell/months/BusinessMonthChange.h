#pragma once
// Moving one date of the business-month calendar, as the administrator does in the business-month
// dialog: the new date is checked against the year of the file and its neighbours in the
// calendar, every module may refuse it or adjust its own data, and the change is written and
// logged.

#include <QString>

#include "core/months/BusinessMonths.h"

namespace platform::db {
class Database;
}

// Applies the date text to the calendar row at the index (0 to 11 the month starts, 12 the year
// end) of a year data file of the year. A refusal shows its message and changes nothing; true
// when the date was written, the item in the array then holds it.
bool SetBusinessMonthValue(platform::db::Database& database, int year, CParamItemArray& items,
                           int index, const QString& value);
