/*
 * Checks yyyymmdd date texts, measures the days between two of them and words a period for
 * headings. The texts are turned into GBK bytes first, so the fixed column widths count bytes, and
 * the parts are then cut or scanned out of those bytes. Exact distances are differences of two
 * DayNumber results, which rest on DaysInMonth for the months already past. DaysBetweenDateTexts
 * does not call CheckDateText itself: 20240231 is counted on as 2 March, so callers that need real
 * dates check them first.
 */
#include "core/text/DateHelpers.h"

#include <algorithm>
#include <string>

#include "core/text/IntegerText.h"
#include "core/text/ScanInt.h"
#include "platform/io/Clock.h"
#include "platform/io/Gbk.h"

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// C++ division truncates toward zero, so the quotient drops by one when there is a remainder and
// the signs differ: -1 / 12 gives 0, but -1 here.
long long FloorDiv(long long a, long long b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// Days from a fixed origin to the date; linear in the day, so that a day past the end of its
// month counts on into the next one, and a month outside 1 to 12 counts on into other years.
long long DayNumber(int year, int month, int day) {
    // Month 14 of 2023 becomes February 2024, and month 0 of 2024 becomes December 2023. This
    // keeps m within 1 to 12, so the loop below never adds the -1 that DaysInMonth gives for a bad
    // month.
    long long y = year + FloorDiv(month - 1, 12);
    const int m = int((month - 1) - 12 * FloorDiv(month - 1, 12)) + 1;
    // Whole years before y, with a leap day for each fourth year, less the centuries, plus every
    // 400th year.
    long long days =
        365 * (y - 1) + FloorDiv(y - 1, 4) - FloorDiv(y - 1, 100) + FloorDiv(y - 1, 400);
    for (int i = 1; i < m; ++i) days += DaysInMonth(int(y), i);
    return days + day;
}

// Year, month and day as "%4d%2d%2d" reads them; parts after a failed conversion stay 0.
void ScanDateText(const std::string& bytes, int& year, int& month, int& day) {
    year = month = day = 0;
    std::size_t pos = 0;
    // The && chain stops at the first failure, which leaves the later parts at the 0 set above:
    // "202401" gives 2024, 1 and day 0.
    if (ScanInt(bytes, pos, 4, year) && ScanInt(bytes, pos, 2, month)) ScanInt(bytes, pos, 2, day);
}

// Year, month and day parts of a date text as they stand in it (characters 0-3, 4-5 and 6-7).
struct DateParts {
    explicit DateParts(const QString& text) {
        const QByteArray bytes = platform::io::ToGbk(text);
        yearMonth = bytes.left(6);
        year = platform::io::FromGbk(bytes.left(4));
        month = platform::io::FromGbk(bytes.mid(4, 2));
        day = platform::io::FromGbk(bytes.mid(6, 2));
    }
    QByteArray yearMonth;
    QString year, month, day;
};

}  // namespace

void ScanDateText(const QString& text, int& year, int& month, int& day) {
    ScanDateText(platform::io::ToGbk(text).toStdString(), year, month, day);
}

int DaysInMonth(int year, int month) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12:
            return 31;
        case 4:
        case 6:
        case 9:
        case 11:
            return 30;
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        default:
            return -1;
    }
}

int CheckDateText(const QString& text) {
    const std::string bytes = platform::io::ToGbk(text).toStdString();
    if (bytes.size() < 8) return -1;
    const int year = ScanIntOrZero(std::string_view(bytes).substr(0, 4));
    const int month = ScanIntOrZero(std::string_view(bytes).substr(4, 2));
    const int day = ScanIntOrZero(std::string_view(bytes).substr(6));
    if (year < 1900) return -2;
    // The month is tested before the day because DaysInMonth gives -1 for month 13, and day 1
    // would then be reported as -4 instead of -3.
    if (month < 1 || month > 12) return -3;
    if (day < 1 || day > DaysInMonth(year, month)) return -4;
    return 0;
}

int DaysBetweenDates(int year1, int month1, int day1, int year2, int month2, int day2) {
    return int(DayNumber(year2, month2, day2) - DayNumber(year1, month1, day1));
}

int DaysBetweenDateTexts(const QString& from, const QString& to, bool thirtyDayMonths) {
    const std::string fromBytes = platform::io::ToGbk(from).toStdString();
    const std::string toBytes = platform::io::ToGbk(to).toStdString();
    // Eight digits in year, month, day order sort as text just as the dates do, so a reversed
    // period is found without parsing.
    if (fromBytes.size() != 8 || toBytes.size() != 8 || fromBytes > toBytes) return -1;
    if (fromBytes == toBytes) return 0;
    int y1, m1, d1, y2, m2, d2;
    ScanDateText(fromBytes, y1, m1, d1);
    ScanDateText(toBytes, y2, m2, d2);
    if (!thirtyDayMonths) return DaysBetweenDates(y1, m1, d1, y2, m2, d2);
    // From 20240115 to 20240331 the second day is capped at 30, and 2 * 30 - 15 + 30 gives 75 days
    // where the exact count is 76.
    d1 = std::min(d1, 30);
    d2 = std::min(d2, 30);
    return ((y2 - y1) * 12 + m2 - m1) * 30 - d1 + d2;
}

QString FormatPeriodText(const QString& from, const QString& to) {
    const DateParts f(from);
    const DateParts t(to);
    if (from == to) return QStringLiteral("%1年%2月%3日").arg(f.year, f.month, f.day);

    // Six bytes are compared, year included, so January 2023 and January 2024 are not the same
    // month.
    const bool sameMonth = f.yearMonth == t.yearMonth;
    const bool sameYear = f.year == t.year;
    // 20240201 to 20240229 is a whole month and loses its days in the heading; ending on 20240228
    // it keeps them, since February 2024 has 29.
    const bool wholeMonths = TextToInt(f.day) == 1 &&
                             TextToInt(t.day) == DaysInMonth(TextToInt(t.year), TextToInt(t.month));
    if (wholeMonths) {
        if (sameMonth) return QStringLiteral("%1年%2月").arg(f.year, f.month);
        if (sameYear) return QStringLiteral("%1年%2月～%3月").arg(f.year, f.month, t.month);
        return QStringLiteral("%1年%2月～%3年%4月").arg(f.year, f.month, t.year, t.month);
    }
    if (sameMonth) return QStringLiteral("%1年%2月%3日～%4日").arg(f.year, f.month, f.day, t.day);
    if (sameYear)
        return QStringLiteral("%1年%2月%3日～%4月%5日").arg(f.year, f.month, f.day, t.month, t.day);
    return QStringLiteral("%1年%2月%3日～%4年%5月%6日")
        .arg(f.year, f.month, f.day, t.year, t.month, t.day);
}

QString TodaysMonthText() {
    return QString::number(platform::io::Today().month()).rightJustified(2, u'0');
}
