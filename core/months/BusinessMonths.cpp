/*
 * Reads and writes the thirteen calendar rows and converts between business months and dates. The
 * lookups query the database on each call, so a changed calendar takes effect at once. Dates are
 * stored and compared as eight-digit text, whose text order is the date order only while each part
 * keeps its full width. The month lookup counts rows, so it also relies on the starts rising from
 * row 1 to row 13.
 */
#include "core/months/BusinessMonths.h"

#include <algorithm>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/text/DateHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

QString CalendarDate(Database& database, int row) {
    return QuerySingleText(
        database,
        QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And Csn=%1").arg(row));
}

}  // namespace

void LoadBusinessMonths(CParamItemArray& items, Database& database) {
    items.RemoveAll();
    QV_Dbset rows(1, 0, 2, database);
    rows.m_longNames[0] = QStringLiteral("CSN");
    rows.m_textNames[0] = QStringLiteral("Expr1001");
    rows.m_textNames[1] = QStringLiteral("Expr1002");
    rows.Open(QStringLiteral(
        "Select CSN,RTrim(CsNa),RTrim(CsVal) From SysCsTab Where CS=4 Order By CSN"));
    for (; !rows.IsEOF(); rows.MoveNext())
        items.Add({rows.m_longValues[0], rows.m_textValues[0], rows.m_textValues[1]});
}

// For 2024 and month 3 the number is 2024 * 100 + 3 = 202403, and the "01" joined behind it gives
// 20240301. The year must have four digits, or the text is no longer yyyymmdd.
void InsertDefaultBusinessMonths(Database& database, int year) {
    static const char16_t* const numerals[] = {u"一", u"二", u"三", u"四", u"五",   u"六",
                                               u"七", u"八", u"九", u"十", u"十一", u"十二"};
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From SysCsTab Where CS=4"));
    // Built by concatenation: the dates run straight into the placeholders ("%d01").
    for (int month = 1; month <= 12; ++month)
        database.Execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,") +
                         QString::number(month) + QStringLiteral(",'") +
                         QString::fromUtf16(numerals[month - 1]) + QStringLiteral("月起始日','") +
                         QString::number(year * 100 + month) + QStringLiteral("01')"));
    database.Execute(QStringLiteral("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) "
                                    "Values(4,13,'十二月结束日','") +
                     QString::number(year) + QStringLiteral("1231')"));
    transaction.Commit();
}

void GetBusinessMonthDate(int& year, int& month, int& day, Database& database, int n, bool end) {
    n = std::clamp(n, 1, 12);
    if (!end) return ScanDateText(CalendarDate(database, n), year, month, day);
    if (n == 12) return ScanDateText(CalendarDate(database, 13), year, month, day);
    // Row n + 1 is the start of the next month; the steps below go back one day from it.
    ScanDateText(CalendarDate(database, n + 1), year, month, day);
    if (day > 1) {
        --day;
    } else if (month > 1) {
        --month;
        // The month is already lowered here, so its own length counts: a next start of 20240301
        // gives 20240229.
        day = DaysInMonth(year, month);
    } else {
        // A next start on 1 January ends the month on 31 December of the year before.
        --year;
        month = 12;
        day = 31;
    }
}

QString GetBusinessMonthDateText(Database& database, int n, bool end) {
    int year = 0;
    int month = 0;
    int day = 0;
    GetBusinessMonthDate(year, month, day, database, n, end);
    return FormatDateText(year, month, day);
}

int GetBusinessMonthOfDate(const QString& date, Database& database) {
    const QString value = QuoteText(date);
    // Counts the rows that start on or before the date: with default rows, 20240315 is reached by
    // the starts of January, February and March, so the result is 3.
    const int k = QuerySingleLong(
        database, QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)<='%1'")
                      .arg(value));
    if (k < 13) return k;
    // Every row lies on or before the date: the year-end day itself is still month 12.
    return QuerySingleLong(
               database,
               QStringLiteral("Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)='%1'")
                   .arg(value)) == 1
               ? 12
               : 13;
}

QString FormatDateText(int year, int month, int day) {
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(day, 2, 10, QChar(u'0'));
}
