/*
 * Looks up a month's first or last day in the calendar and keeps it for later calls; an empty slot
 * means not read yet.
 */
#include "books/queries/MonthDates.h"

#include <algorithm>

#include "core/months/BusinessMonths.h"

namespace {

int MonthIndex(const QString& month) {
    // "03" gives 2, a text without a number 0 and "15" 11, so the index stays inside the arrays.
    return std::clamp(month.trimmed().toInt(), 1, 12) - 1;
}

}  // namespace

QString BusinessMonthDates::First(const QString& month) {
    const int i = MonthIndex(month);
    if (m_first[i].isEmpty()) m_first[i] = GetBusinessMonthDateText(m_database, i + 1, false);
    return m_first[i];
}

QString BusinessMonthDates::Last(const QString& month) {
    const int i = MonthIndex(month);
    if (m_last[i].isEmpty()) m_last[i] = GetBusinessMonthDateText(m_database, i + 1, true);
    return m_last[i];
}
