// Date helpers: days of months, date texts, days between dates, period texts.
#include <gtest/gtest.h>

#include <QDate>

#include "core/text/DateHelpers.h"

namespace {

// Checks month lengths, the validation of eight-digit date texts, day counts and period texts.
// Dates come either as year, month and day numbers or as texts, and the two day counters differ on
// reversed dates: the numbers give a negative count, the texts give -1. QDate serves as an
// independent reference for the exact count.
TEST(DaysInMonth, FollowsTheGregorianRule) {
    // 2000 is divisible by 400 and so a leap year; 1900 is divisible by 100 but not by 400 and so
    // is not.
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 4), 30);
    EXPECT_EQ(DaysInMonth(2024, 12), 31);
    EXPECT_EQ(DaysInMonth(2024, 0), -1);
    EXPECT_EQ(DaysInMonth(2024, 13), -1);
}

// The code tells which part fails first: -1 the length, -2 the year, -3 the month, -4 the day.
// Years start at 1900, so 19000101 passes and 18991231 gives -2.
TEST(CheckDateText, ReturnsTheCodeOfTheFirstFault) {
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"20240229", 0}, {"20230229", -4}, {"18991231", -2}, {"20241301", -3},
        {"2024011", -1}, {"20240100", -4}, {"20240131", 0},  {"2024AB01", -3},
        {"", -1},        {"19000101", 0},  {"20240431", -4},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckDateText(c.text), c.code) << c.text;
    // Eight bytes in GBK: a double-byte character counts two.
    EXPECT_EQ(CheckDateText("2024年1"), -1);
    // 4 + 2 + 2 bytes make eight, so the length passes and the bytes of 年 fail as the month.
    EXPECT_EQ(CheckDateText("2024年01"), -3);
}

TEST(DaysBetweenDates, CountsExactDaysInBothDirections) {
    EXPECT_EQ(DaysBetweenDates(2024, 1, 1, 2024, 3, 1), 60);
    EXPECT_EQ(DaysBetweenDates(2023, 12, 31, 2024, 1, 1), 1);
    EXPECT_EQ(DaysBetweenDates(2024, 3, 1, 2024, 1, 1), -60);
    const QDate start(1999, 7, 17);
    // The pairs lie between July 1999 and July 2015, so the spans cross up to four leap days;
    // length 0 covers equal dates.
    for (int first = 0; first < 3000; first += 97) {
        for (int length = 0; length < 3000; length += 113) {
            const QDate a = start.addDays(first);
            const QDate b = a.addDays(length);
            EXPECT_EQ(DaysBetweenDates(a.year(), a.month(), a.day(), b.year(), b.month(), b.day()),
                      length)
                << a.toString(Qt::ISODate).toStdString() << " "
                << b.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST(DaysBetweenDateTexts, CountsExactlyOrByThirtyDayMonths) {
    EXPECT_EQ(DaysBetweenDateTexts("20240101", "20240301", false), 60);
    EXPECT_EQ(DaysBetweenDateTexts("20231231", "20240101", false), 1);
    // With the flag set a month has 30 days and day 31 counts as 30: 2 * 30 + 1 - 30 = 31, where
    // the calendar gives 30.
    EXPECT_EQ(DaysBetweenDateTexts("20240131", "20240301", true), 31);
    EXPECT_EQ(DaysBetweenDateTexts("20240101", "20240301", true), 60);
    EXPECT_EQ(DaysBetweenDateTexts("20231215", "20240115", true), 30);
    // Reversed dates give the same -1 as a malformed text, so a negative result is no day count.
    EXPECT_EQ(DaysBetweenDateTexts("20240301", "20240101", false), -1);
    EXPECT_EQ(DaysBetweenDateTexts("20240301", "20240301", true), 0);
    EXPECT_EQ(DaysBetweenDateTexts("2024031", "20240401", false), -1);
    EXPECT_EQ(DaysBetweenDateTexts("20240301", "202404011", false), -1);
}

// Months alone are named when the period runs from a first day to a month's last day, which is why
// 28 February 2024 shows days and the 29th does not. The end leaves out the year, or the year and
// month, that it shares with the start.
TEST(FormatPeriodText, NamesWholeMonthsAndDays) {
    const struct {
        const char* from;
        const char* to;
        const char* text;
    } cases[] = {
        {"20240101", "20240101", "2024年01月01日"},
        {"20240101", "20240131", "2024年01月"},
        {"20240101", "20240331", "2024年01月～03月"},
        {"20231201", "20240229", "2023年12月～2024年02月"},
        {"20240201", "20240228", "2024年02月01日～28日"},
        {"20240201", "20240229", "2024年02月"},
        {"20240105", "20240220", "2024年01月05日～02月20日"},
        {"20231205", "20240120", "2023年12月05日～2024年01月20日"},
        {"20240301", "20240131", "2024年03月～01月"},  // not checked: formed all the same
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPeriodText(c.from, c.to), QString::fromUtf8(c.text)) << c.from << c.to;
}

}  // namespace
