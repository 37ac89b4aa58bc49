/*
 * Rebuilds group 4 of SysCsTab for one year in a single transaction: the old rows go first, then
 * twelve month starts and the year end are inserted, and the commit comes last.
 */
#include "shell/BusinessMonths.h"

#include <QString>

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

// For 2024, month 3 gives 2024 * 100 + 3 = 202403, and the appended 01 makes 20240301. The
// yyyymmdd form holds only for a four-digit year.
void InsertDefaultBusinessMonths(platform::db::Database& database, int year) {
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
