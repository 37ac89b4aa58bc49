#pragma once
// Date texts (yyyymmdd, eight characters) and the periods between them: days of a month, the
// check of a date text, day counts (exact or by 30-day months, as interest calculations count) and
// the period written in Chinese for the headings of account books.

#include <QString>

// 31, 30, 29 or 28 by the Gregorian rule; -1 for a month outside 1 to 12.
int DaysInMonth(int year, int month);

// Year, month and day of a date text as "%4d%2d%2d" reads them; parts after a failed conversion
// are 0.
void ScanDateText(const QString& text, int& year, int& month, int& day);

// 0 for a valid date text; -1 shorter than 8 characters; -2 year below 1900; -3 month outside 1
// to 12; -4 day outside 1 to the days of that month.
int CheckDateText(const QString& text);

// The exact number of days from the first date to the second (negative when the second is
// earlier).
int DaysBetweenDates(int year1, int month1, int day1, int year2, int month2, int day2);

// -1 unless both texts are exactly 8 characters and `from` is not after `to` (as texts); 0 when
// they are equal; otherwise the exact day count, or with `thirtyDayMonths` the count with every
// month 30 days long and days capped at 30.
int DaysBetweenDateTexts(const QString& from, const QString& to, bool thirtyDayMonths);

// Today's calendar month as two digits ("03"): the month the monthly runs propose.
QString TodaysMonthText();

// The period from one date text to another in Chinese: "2024年01月01日", "2024年01月",
// "2024年01月～03月", "2023年12月～2024年02月", "2024年02月01日～28日" and so on.
QString FormatPeriodText(const QString& from, const QString& to);
