// The query planner's statistics: gathered when a writing connection opens a file that has none
// and when it closes after a table has grown, never by a read-only one, kept out of the table
// list; and what they change in a plan: with them a month's sums seek the month in each account's
// part of an index instead of reading all of it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

// The rows sqlite_stat1 holds for an index, read beside the layer.
QString StatOf(Database& db, const char* index) {
    sqlite3_stmt* query = nullptr;
    QString stat = QStringLiteral("<none>");
    if (sqlite3_prepare_v2(db.Handle(), "SELECT stat FROM sqlite_stat1 WHERE idx=?", -1, &query,
                           nullptr) != SQLITE_OK)
        return stat;  // no statistics table yet
    sqlite3_bind_text(query, 1, index, -1, SQLITE_STATIC);
    if (sqlite3_step(query) == SQLITE_ROW)
        stat = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    sqlite3_finalize(query);
    return stat;
}

QString Plan(Database& db, const char* sql) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db.Handle(), (QByteArray("EXPLAIN QUERY PLAN ") + sql).constData(), -1,
                       &query, nullptr);
    QStringList steps;
    while (sqlite3_step(query) == SQLITE_ROW)
        steps << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query, 3)));
    sqlite3_finalize(query);
    return steps.join(u';');
}

// 40 accounts of 50 lines each over twelve months.
void Fill(Database& db) {
    db.Execute("CREATE TABLE P0(KNO CHAR(25),T CHAR(8),MY DOUBLE)");
    db.Execute("CREATE INDEX P03 ON P0(KNO,T,MY)");
    Transaction transaction(db);
    PreparedStatement insert(db, "Insert Into P0(KNO,T,MY) Values(?,?,1)");
    for (int k = 0; k < 40; ++k)
        for (int i = 0; i < 50; ++i) {
            insert.BindText(1, QString::number(1001 + k));
            insert.BindText(2, QStringLiteral("2007%1%2")
                                   .arg(1 + i % 12, 2, 10, QChar(u'0'))
                                   .arg(1 + i % 28, 2, 10, QChar(u'0')));
            insert.Execute();
        }
    transaction.Commit();
}

TEST(Statistics, AWritingOpenGathersThoseOfTablesWithRowsAndAReadOnlyOpenNever) {
    test::TempDatabase t;
    Fill(t.db());
    t.Run({"CREATE TABLE EMPTY(A LONG)", "CREATE INDEX EMPTY ON EMPTY(A)",
           "CREATE TABLE PLAIN(A LONG)", "Insert Into PLAIN Values(1)"});
    // Other statistics do not hide a table that has none: only SysCsTab's are kept here.
    t.Run({"CREATE TABLE SysCsTab(CS LONG)", "CREATE INDEX SysCsTab ON SysCsTab(CS)",
           "Insert Into SysCsTab Values(4)"});
    ASSERT_TRUE(UpdateStatistics(t.db(), {QStringLiteral("SysCsTab")}));
    const QString path = t.db().Name();
    EXPECT_EQ(TablesWithoutStatistics(t.db()), QStringList{"P0"});
    {
        auto readOnly = Database::Open(path, true);
        EXPECT_EQ(TablesWithoutStatistics(*readOnly), QStringList{"P0"});
        EXPECT_FALSE(UpdateStatistics(*readOnly));
    }
    auto db = Database::Open(path);
    EXPECT_TRUE(TablesWithoutStatistics(*db).isEmpty());
    EXPECT_NEAR(StatOf(*db, "P03").section(u' ', 1, 1).toInt(), 50, 5);  // lines per account
    // The statistics table is the engine's, not one of the file's tables.
    EXPECT_EQ(db->TableNames(), QStringList({"P0", "EMPTY", "PLAIN", "SysCsTab"}));
    EXPECT_FALSE(db->HasTable(QStringLiteral("sqlite_stat1")));

    // What they change: the month's sums seek each account's month instead of reading the whole
    // index, and the rows are the same.
    const char* month = "SELECT KNO,sum(MY) FROM P0 WHERE T<='20070131' GROUP BY KNO";
    EXPECT_TRUE(Plan(*db, month).contains("ANY(KNO) AND T<?")) << qPrintable(Plan(*db, month));
    EXPECT_EQ(t.Rows(month).count(u';'), 39);
}

TEST(Statistics, AClosingConnectionGathersThoseOfTablesThatHaveGrown) {
    test::TempDatabase t;
    t.Run(
        {"CREATE TABLE P0(KNO CHAR(25),T CHAR(8),MY DOUBLE)", "CREATE INDEX P03 ON P0(KNO,T,MY)"});
    const QString path = t.db().Name();
    auto db = Database::Open(path);
    EXPECT_EQ(StatOf(*db, "P03"), "<none>");  // the table was empty
    db->Execute("DROP TABLE P0");
    Fill(*db);
    {
        PreparedStatement sums(*db, "Select Sum(MY) From P0 Where KNO='1001' And T<='20070131'");
        ASSERT_TRUE(sums.Step());
        EXPECT_EQ(sums.GetDouble(0), 5.0);
    }
    db->Close();
    db = Database::Open(path, true);
    EXPECT_NEAR(StatOf(*db, "P03").section(u' ', 1, 1).toInt(), 50, 5);  // lines per account
}

}  // namespace
