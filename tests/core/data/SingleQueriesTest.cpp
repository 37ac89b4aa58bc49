// Queries of one value: longs, doubles and texts, and the engine errors they raise.
#include <gtest/gtest.h>

#include "core/data/SingleQueries.h"
#include "platform/db/DbException.h"
#include "tests/core/data/ParamTableFixture.h"

namespace {

// Queries run through the fixture's db against three rows of parameter group 7, inserted in the
// order CsN 3, 1, 2, so a query that depends on row order has to state it. Group 8 has no rows and
// serves as the empty case. The error test relies on rows being there, so its exceptions do not
// come from an empty table.
class SingleQueriesTest : public ::testing::Test, protected ParamTableFixture {
protected:
    void SetUp() override {
        // The two trailing blanks are there for the Trim query on CsN=3.
        Insert(7, 3, QStringLiteral("c"), QStringLiteral("12.5  "));
        Insert(7, 1, QStringLiteral("a"), QStringLiteral("甲"));
        Insert(7, 2, QStringLiteral("b"), QStringLiteral("乙"));
    }
};

TEST_F(SingleQueriesTest, LongQueries) {
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=8")), 0);
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From SysCsTab Where Cs=7")), 3);
    // Max over no rows is Null; the count of 0 makes iif choose 0 instead.
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select iif(Count(*)>0,Max(CsN),0) From "
                                                  "SysCsTab Where Cs=8")),
              0);
    // Several rows: the first one counts.
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select CsN*10 From SysCsTab Where Cs=7 "
                                                  "Order By CsN Desc")),
              30);
    // QueryFirstLong takes the text first and the database second, the reverse of QuerySingleLong.
    EXPECT_EQ(QueryFirstLong(QStringLiteral("Select Count(*) From SysCsTab"), *db), 3);
}

TEST_F(SingleQueriesTest, TextAndDoubleQueries) {
    EXPECT_EQ(QuerySingleText(*db, QStringLiteral("SELECT Rtrim(CsVal) FROM SysCsTab Where "
                                                  "Cs=7 And CsN=1")),
              QStringLiteral("甲"));
    EXPECT_EQ(QuerySingleText(*db, QStringLiteral("SELECT Rtrim(CsVal) FROM SysCsTab Where "
                                                  "Cs=8")),
              "");
    // Trim removes the stored blanks and the expression adds two again, so the expected text shows
    // that trailing blanks are dropped from the result too.
    EXPECT_EQ(QuerySingleText(*db, QStringLiteral("SELECT Trim(CsVal)+'  ' FROM SysCsTab "
                                                  "Where Cs=7 And CsN=3")),
              "12.5");
    // (1 + 2 + 3) * 0.25 = 1.5, which a double holds exactly.
    EXPECT_EQ(QuerySingleDouble(*db, QStringLiteral("Select Sum(CsN)*0.25 From SysCsTab")), 1.5);
    // With Group By an empty selection gives no row, where a bare Sum would give one row holding
    // Null.
    EXPECT_EQ(QuerySingleDouble(*db, QStringLiteral("Select Sum(CsN) From SysCsTab Where "
                                                    "Cs=8 Group By Cs")),
              0.0);
}

TEST_F(SingleQueriesTest, APlainColumnIsAnEngineError) {
    // A bare column is refused, while the expression CsN*10 in LongQueries is accepted.
    EXPECT_THROW(QuerySingleLong(*db, QStringLiteral("Select Cs From SysCsTab")),
                 platform::db::DbException);
    EXPECT_THROW(QuerySingleText(*db, QStringLiteral("Select CsVal From SysCsTab")),
                 platform::db::DbException);
    EXPECT_THROW(QuerySingleLong(*db, QStringLiteral("Select Count(*) From NoSuchTable")),
                 platform::db::DbException);
}

}  // namespace
