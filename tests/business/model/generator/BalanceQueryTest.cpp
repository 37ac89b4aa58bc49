// The business data file's balance for a relation row, per category.

#include <gtest/gtest.h>

#include "core/data/SingleQueries.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

using BalanceQuery = BusinessYearFile;

// Checks the SQL that BuildBalanceQuery writes for a relation row, first as exact text for several
// categories, then by the sum one query yields. The category decides the table, the sign and the
// code columns; the month is an upper limit, and lines without a month are left out. Each expected
// text is also run, so a query the engine cannot execute fails the test.
TEST_F(BalanceQuery, CodesNarrowTheSumAndEmptyCodesTakeEverything) {
    auto generator = Generator();
    // Starts at 7 so that the 0 expected later proves that the call sets it.
    double value = 7;
    struct Case {
        int rn;
        CRelationRow row;
        QString sql;
    };
    // A code stands for itself and everything below it: "1" takes 1 and 1-2 but not 10. An empty
    // code adds no condition, and an apostrophe is doubled.
    const QList<Case> cases{
        {0,
         {"1243", "01", "1"},
         "Select iif(Count(*)>0,Sum(F*My),0) From P3 Where TT<='03' And TT<>'' And CNO='01'"
         " And (KNO='1' Or KNO Like '1-*')"},
        {0,
         {"1243", "", ""},
         "Select iif(Count(*)>0,Sum(F*My),0) From P3 Where TT<='03' And TT<>''"},
        {3,
         {"5001", "1", ""},
         "Select iif(Count(*)>0,-1*Sum(F*My),0) From P3 Where TT<='03' And TT<>'' And Yw='3'"
         " And (FNO='1' Or FNO Like '1-*')"},
        {7,
         {"1122", "O'K", ""},
         "Select iif(Count(*)>0,Sum(F*My),0) From MoneySheet Where JTT<='03' And JTT<>''"
         " And Yw='1' And (FNO='O''K' Or FNO Like 'O''K-*')"},
        {8,
         {"1001", "", ""},
         "Select iif(Count(*)>0,-1*Sum(F*My),0) From MoneySheet Where TT<='03' And TT<>''"},
        {10,
         {"1407", "1", ""},
         "Select iif(Count(*)>0,-1*Sum(F*(Mys-My)),0) From P3 Where TT<='03' And TT<>''"
         " And Yw='2' And (FNO='1' Or FNO Like '1-*')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rn);
        EXPECT_EQ(generator->BuildBalanceQuery(0, c.rn, "03", c.row, &value), c.sql);
        EXPECT_EQ(value, 0);
        QuerySingleDouble(Data(), c.sql);  // runs on the data file
    }
    // An unknown category, or a first argument of 1, gives an empty query.
    EXPECT_EQ(generator->BuildBalanceQuery(0, 11, "03", {"1", "", ""}, &value), QString());
    EXPECT_EQ(generator->BuildBalanceQuery(1, 0, "03", {"1", "", ""}, &value), QString());
}

// Cash without a code sums every settlement line that has a month, whatever its account.
TEST_F(BalanceQuery, CashWithoutACodeSumsEverySettlementLineWithAMonth) {
    auto generator = Generator();
    // Month 12 is only the upper limit, so the lines of month 03 count. The last argument may be
    // null when the value is not wanted.
    const QString sql = generator->BuildBalanceQuery(0, 8, "12", {"1001", "", ""}, nullptr);
    // The three posted lines of month 03, both cash accounts: -(50 + 40 - 30).
    EXPECT_DOUBLE_EQ(QuerySingleDouble(Data(), sql), -60);
}

}  // namespace
