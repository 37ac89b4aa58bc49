/*
 * Writes the accounting calendar as section text, reads such a section back into periods, and
 * reduces periods to a number of closed months. Reading checks each line as it goes and throws at
 * the first bad one, so a caller gets a whole valid list or none. The section and key names are
 * shared by both directions, which keeps what is written readable.
 */
#include "core/stdinterface/StdInterfaceCalendar.h"

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"

namespace {

const QString kCalendarSection = QStringLiteral("会计月历");
const QString kCalendarCountKey = QStringLiteral("期间数");
const QString kCalendarPeriodKey = QStringLiteral("期间");

// The items of a period line, in order.
enum CalendarItem { kMonthItem, kStartItem, kEndItem, kClosedItem };

QString CalendarItemText(const QString& line, CalendarItem item) {
    return GetDelimitedField(line, int(item), u',', QChar()).trimmed();
}

[[noreturn]] void RefuseCalendarLine(const QString& key, const QString& value) {
    throw StdInterfaceFault(QStringLiteral("格式文件中的会计月历有误：\n%1=%2").arg(key, value));
}

}  // namespace

QString StdInterfaceCalendarLines(const std::vector<StdInterfacePeriod>& periods) {
    // The first arg call fills %1 and %2 in one pass and leaves %3 for the count.
    QString lines = QStringLiteral("[%1]\n%2=%3\n")
                        .arg(kCalendarSection, kCalendarCountKey)
                        .arg(periods.size());
    for (const StdInterfacePeriod& period : periods)
        lines += QStringLiteral("%1=%2,%3,%4,%5\n")
                     .arg(kCalendarPeriodKey, QString::number(period.month), period.start,
                          period.end, QString::number(period.closed ? 1 : 0));
    return lines;
}

std::vector<StdInterfacePeriod> ReadStdInterfaceCalendar(const QString& index) {
    const QString calendar = GetIniSection(index, kCalendarSection);
    const QString countText = GetIniValue(calendar, kCalendarCountKey, 0);
    const int count = TextToInt(countText.left(2));
    if (count < 0 || count > 12) RefuseCalendarLine(kCalendarCountKey, countText);
    std::vector<StdInterfacePeriod> periods;
    // Indexed by the month itself, so element 0 stays unused. The condition below tests the range
    // before it looks here; the other order would index outside the array for a month such as 13.
    bool given[13] = {};
    for (int i = 0; i < count; ++i) {
        const QString line = GetIniValue(calendar, kCalendarPeriodKey, i);
        bool numbered = false;
        StdInterfacePeriod period;
        // An empty line gives no number, so a count larger than the lines present ends in a
        // refusal.
        period.month = CalendarItemText(line, kMonthItem).toInt(&numbered);
        // Once both dates are known to be eight digits, comparing them as text orders them by day:
        // "20070131" is less than "20070201".
        period.start = CalendarItemText(line, kStartItem);
        period.end = CalendarItemText(line, kEndItem);
        const QString closed = CalendarItemText(line, kClosedItem);
        // A month given twice would have its dates and flag from whichever line came last.
        if (!numbered || period.month < 1 || period.month > 12 || given[period.month] ||
            !IsStdInterfaceDate(period.start) || !IsStdInterfaceDate(period.end) ||
            period.start > period.end || !(closed.isEmpty() || closed == u"0" || closed == u"1"))
            RefuseCalendarLine(kCalendarPeriodKey, line);
        given[period.month] = true;
        period.closed = closed == u"1";
        periods.push_back(period);
    }
    return periods;
}

// Lowers the result at each open month not above it, so the order of the periods does not matter.
// With 1 and 2 closed and 3 and 4 open, month 3 gives 2 and month 4 changes nothing. An open month
// 1 gives 0, and an empty list gives 12.
int StdInterfaceClosedMonths(const std::vector<StdInterfacePeriod>& periods) {
    int closedMonths = 12;
    for (const StdInterfacePeriod& period : periods)
        if (!period.closed && period.month <= closedMonths) closedMonths = period.month - 1;
    return closedMonths;
}
