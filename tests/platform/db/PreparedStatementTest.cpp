// The bound-parameter statement and the connection's caches of prepared statements and
// rewritten texts: a text run again must behave exactly as the first time, also when a
// statement of it is still in use, after the schema changed and after a roll-back.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <limits>

#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

class PreparedStatementTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Run({"CREATE TABLE P0(KNO CHAR(25),F LONG,MY DOUBLE,MRY CHAR(10))",
               "CREATE INDEX P01 ON P0(KNO)"});
    }
    test::TempDatabase t;
};

TEST_F(PreparedStatementTest, BoundValuesArriveExactlyAndTheStatementRunsAgain) {
    const struct {
        const char* code;
        qint32 side;
        double amount;
        const char* memo;  // nullptr binds NULL
    } rows[] = {
        {"1001-01", std::numeric_limits<qint32>::min(), 0.1, "O'Brien's"},
        {"1001-02", 1, 1e300, "现金'; --"},
        {"1002", std::numeric_limits<qint32>::max(), -2.5e-12, nullptr},
        {"1003", -1, 123456789012.345, "  "},
    };
    PreparedStatement insert(t.db(), "Insert Into P0(KNO,F,MY,MRY) Values(?,?,?,?)");
    EXPECT_EQ(insert.ParameterCount(), 4);
    for (const auto& row : rows) {
        insert.BindText(1, QString::fromUtf8(row.code));
        insert.BindLong(2, row.side);
        insert.BindDouble(3, row.amount);
        if (row.memo)
            insert.BindText(4, QString::fromUtf8(row.memo));
        else
            insert.BindNull(4);
        EXPECT_EQ(insert.Execute(), 1);
    }
    EXPECT_EQ(t.db().RecordsAffected(), 1);

    PreparedStatement select(t.db(), "Select KNO,F,MY,MRY From P0 Where KNO=? Or KNO Like ?");
    for (const auto& row : rows) {
        select.BindText(1, QString::fromUtf8(row.code).toLower() + QStringLiteral("  "));
        select.BindText(2, QStringLiteral("none*"));
        ASSERT_TRUE(select.Step()) << row.code;
        EXPECT_EQ(select.GetText(0), QString::fromUtf8(row.code));
        EXPECT_EQ(select.GetLong(1), row.side);
        EXPECT_EQ(select.GetDouble(2), row.amount);
        EXPECT_EQ(select.IsNull(3), row.memo == nullptr);
        EXPECT_EQ(select.GetText(3), QString::fromUtf8(row.memo ? row.memo : "").trimmed());
        EXPECT_FALSE(select.Step());
        EXPECT_THROW(select.GetText(0), DbException);
        select.Reset();
    }
    // A Like bound as a value matches as the system's Like does.
    select.BindText(1, QString());
    select.BindText(2, QStringLiteral("1001-*"));
    int found = 0;
    while (select.Step()) ++found;
    EXPECT_EQ(found, 2);
    EXPECT_THROW(select.GetLong(4), DbException);
    EXPECT_THROW(select.BindText(3, QStringLiteral("x")), DbException);
}

TEST_F(PreparedStatementTest, AReadOutsideTheRowSaysWhatIsMissing) {
    t.Run({"Insert Into P0(KNO,F) Values('1001',7)"});
    PreparedStatement select(t.db(), "Select KNO,F From P0");
    const std::function<void(int)> reads[] = {
        [&](int column) { select.IsNull(column); },    [&](int column) { select.GetLong(column); },
        [&](int column) { select.GetDouble(column); }, [&](int column) { select.GetText(column); },
        [&](int column) { select.GetUtf8(column); },
    };
    const auto refusal = [](const std::function<void(int)>& read, int column) {
        try {
            read(column);
        } catch (const DbException& e) {
            return e.Message();
        }
        return QStringLiteral("read");
    };
    const QString noRow = QStringLiteral("No current record.");
    const QString noColumn = QStringLiteral("Item not found in this collection.");
    for (std::size_t i = 0; i < std::size(reads); ++i) {
        SCOPED_TRACE(i);
        select.Reset();
        EXPECT_EQ(refusal(reads[i], 0), noRow);
        ASSERT_TRUE(select.Step());
        EXPECT_EQ(refusal(reads[i], 1), QStringLiteral("read"));
        EXPECT_EQ(refusal(reads[i], -1), noColumn);
        EXPECT_EQ(refusal(reads[i], 2), noColumn);
        EXPECT_FALSE(select.Step());
        EXPECT_EQ(refusal(reads[i], 1), noRow);
        EXPECT_EQ(refusal(reads[i], 2), noRow);
    }

    // A statement the engine prepares again after the table changed reads the new columns.
    PreparedStatement star(t.db(), "Select * From P0");
    ASSERT_TRUE(star.Step());
    EXPECT_EQ(refusal([&](int column) { star.IsNull(column); }, 4), noColumn);
    star.Reset();
    t.db().Execute("ALTER TABLE P0 ADD COLUMN NU DOUBLE");
    ASSERT_TRUE(star.Step());
    EXPECT_TRUE(star.IsNull(4));
    EXPECT_EQ(star.GetLong(1), 7);
}

TEST_F(PreparedStatementTest, RefusalsThrowAndTheStatementStaysUsable) {
    EXPECT_THROW(PreparedStatement(t.db(), "Insert Into NONE Values(?)"), DbException);
    EXPECT_THROW(PreparedStatement(t.db(), "Select 1; Select 2"), DbException);
    PreparedStatement insert(t.db(), "Insert Into P0(KNO) Values(?)");
    insert.BindText(1, QString(26, u'x'));  // wider than the column
    EXPECT_THROW(insert.Execute(), DbException);
    insert.BindText(1, QStringLiteral("1001"));
    EXPECT_EQ(insert.Execute(), 1);
    // Without failure on error a refused row is skipped.
    PreparedStatement lenient(t.db(), "Insert Into P0(KNO) Values(?)", 0);
    lenient.BindText(1, QString(26, u'x'));
    EXPECT_EQ(lenient.Execute(), 0);
    EXPECT_EQ(t.Single("Select Count(*) From P0"), "1");
    // A definition changes no rows, and a text read before it follows the new table.
    EXPECT_EQ(t.Rows("Select Count(*) From P1"), "!");
    PreparedStatement define(t.db(), "CREATE TABLE P1(K LONG)");
    EXPECT_EQ(define.Execute(), 0);
    EXPECT_EQ(t.db().RecordsAffected(), 0);
    EXPECT_EQ(t.Single("Select Count(*) From P1"), "0");
}

TEST_F(PreparedStatementTest, NestedRecordsetsOfOneTextEachHaveTheirOwnStatement) {
    t.Run({"Insert Into P0(KNO,F) Values('1001',1)", "Insert Into P0(KNO,F) Values('1002',2)",
           "Insert Into P0(KNO,F) Values('1003',3)"});
    const QString sql = QStringLiteral("Select KNO,F From P0 Where KNO Like '100*' Order By KNO");
    QStringList pairs;
    for (int round = 0; round < 2; ++round) {  // the second round takes the kept statements
        pairs.clear();
        for (Recordset outer(t.db(), sql); !outer.IsEOF(); outer.MoveNext())
            for (Recordset inner(t.db(), sql); !inner.IsEOF(); inner.MoveNext())
                pairs << outer.GetText(0) + u'/' + inner.GetText(0);
        EXPECT_EQ(pairs.size(), 9) << round;
        EXPECT_EQ(pairs.first(), "1001/1001");
        EXPECT_EQ(pairs.last(), "1003/1003");
    }
    // A statement kept idle is reset: it holds no read of the file, so the table can go.
    t.db().Execute("DROP TABLE P0");
    EXPECT_EQ(t.Rows(sql), "!");
}

TEST_F(PreparedStatementTest, ATextRunAgainFollowsChangesOfTheSchema) {
    t.Run({"Insert Into P0(KNO,F) Values('1001',7)"});
    const QString star = QStringLiteral("Select * From P0");
    EXPECT_EQ(t.Rows(star), "1001|7||");
    t.db().Execute("ALTER TABLE P0 ADD COLUMN NU DOUBLE");
    EXPECT_EQ(t.Rows(star), "1001|7|||");

    // The range a Like gets depends on the column holding texts; a column that holds numbers
    // after the table was made again must not keep the range of the texts.
    const QString like = QStringLiteral("Select Count(*) From P1 Where K Like '1*'");
    t.Run({"CREATE TABLE P1(K CHAR(5))", "Insert Into P1 Values('12')"});
    EXPECT_EQ(t.Single(like), "1");
    t.Run({"DROP TABLE P1", "CREATE TABLE P1(K LONG)", "Insert Into P1 Values(12)",
           "Insert Into P1 Values(13)"});
    EXPECT_EQ(t.Single(like), "2");

    // The same, made by another connection to the file.
    {
        std::unique_ptr<Database> other = Database::Open(t.db().Name());
        other->Execute("DROP TABLE P1");
        other->Execute("CREATE TABLE P1(K CHAR(5))");
        other->Execute("Insert Into P1 Values('1x')");
    }
    EXPECT_EQ(t.Single(like), "1");
    {
        std::unique_ptr<Database> other = Database::Open(t.db().Name());
        other->Execute("DROP TABLE P1");
        other->Execute("CREATE TABLE P1(K LONG)");
        other->Execute("Insert Into P1 Values(15)");
        other->Execute("Insert Into P1 Values(16)");
        other->Execute("Insert Into P1 Values(17)");
    }
    EXPECT_EQ(t.Single(like), "3");
}

TEST_F(PreparedStatementTest, ARolledBackChangeOfTheSchemaLeavesNothingBehind) {
    const QString like = QStringLiteral("Select Count(*) From P2 Where K Like '1*'");
    t.Run({"CREATE TABLE P2(K LONG)", "Insert Into P2 Values(12)"});
    EXPECT_EQ(t.Single(like), "1");
    {
        Transaction transaction(t.db());
        t.Run({"DROP TABLE P2", "CREATE TABLE P2(K CHAR(5))", "Insert Into P2 Values('1')"});
        EXPECT_EQ(t.Single(like), "1");
    }  // rolled back: P2 holds the number again, under an older schema version
    EXPECT_TRUE(t.db().HasTable("P2"));  // the table definitions are read at that version
    // Another connection makes the same change, which brings back the version number the
    // rolled-back change had, now with numbers in the column.
    {
        std::unique_ptr<Database> other = Database::Open(t.db().Name());
        other->Execute("DROP TABLE P2");
        other->Execute("CREATE TABLE P2(K LONG)");
        other->Execute("Insert Into P2 Values(12)");
        other->Execute("Insert Into P2 Values(13)");
    }
    EXPECT_EQ(t.Single(like), "2");
}

TEST_F(PreparedStatementTest, ARecordsetOutlivesTheClosedConnection) {
    t.Run({"Insert Into P0(KNO,F) Values('1001',1)", "Insert Into P0(KNO,F) Values('1002',2)"});
    auto rs = std::make_unique<Recordset>(t.db(), "Select KNO From P0 Order By KNO");
    t.db().Close();
    EXPECT_FALSE(t.db().IsOpen());
    EXPECT_EQ(rs->GetText(0), "1001");
    rs->MoveNext();
    EXPECT_EQ(rs->GetText(0), "1002");
    rs.reset();
    EXPECT_THROW(t.db().Execute("Insert Into P0(KNO) Values('1')"), DbException);
}

}  // namespace
