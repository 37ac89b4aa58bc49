// Reading query results: column names, texts, nulls and refusals.
#include <gtest/gtest.h>

#include <iterator>

#include "platform/db/Recordset.h"
#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

// Checks how a Recordset names its columns, converts its values and refuses wrong use. The fixture
// makes a new table for each test, with one row of texts padded with blanks and one of NULLs, and
// the tests read it by column number or by name. The last test stands outside the fixture, with a
// database of its own, because it needs many similar texts in a fixed order.
class RecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.Run({"CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))",
               "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9001,2,'名  ','值   ')",
               "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(9001,3,NULL,NULL)"});
    }
    test::TempDatabase t;
};

TEST_F(RecordsetTest, NamesColumnsAsTheSystemReadsThem) {
    // An expression without an alias is named Expr followed by 1000 plus its position from zero:
    // Rtrim(CsNa) at 2 is Expr1002 and Count(*) at 5 is Expr1005. The alias V uses up position 4.
    // A named column keeps the spelling of the query, while those from the star have the spelling
    // of the table definition.
    Recordset rs(t.db(),
                 "Select Cs,SysCsTab.CsN,Rtrim(CsNa),Rtrim(CsVal),CsVal As V,Count(*),* From "
                 "SysCsTab Where CsN=2 Group By Cs");
    const QStringList expected = {"Cs",       "CsN", "Expr1002", "Expr1003", "V",
                                  "Expr1005", "CS",  "CSN",      "CSNA",     "CSVAL"};
    ASSERT_EQ(rs.ColumnCount(), expected.size());
    for (int i = 0; i < rs.ColumnCount(); ++i) EXPECT_EQ(rs.ColumnName(i), expected[i]) << i;
    EXPECT_EQ(rs.ColumnIndex("expr1003"), 3);
    EXPECT_EQ(rs.GetText("Expr1003"), QStringLiteral("值"));
    // Lookup by name ignores case, so both CsN and the star's CSN fit; either holds 2.
    EXPECT_EQ(rs.GetLong("CSN"), 2);
}

TEST_F(RecordsetTest, APlainColumnReadAsAnExpressionFails) {
    Recordset rs(t.db(), "Select Cs From SysCsTab Where Cs=9001");
    // Expr1000 would be the name of an expression at position 0, but a plain column there answers
    // only to its own name.
    EXPECT_THROW(rs.GetLong("Expr1000"), DbException);
    EXPECT_THROW(rs.ColumnIndex("Expr1000"), DbException);
    EXPECT_THROW(rs.ColumnName(1), DbException);
}

TEST_F(RecordsetTest, TextsAreRightTrimmedAndNullsReadEmpty) {
    Recordset rs(t.db(), "Select CsNa, CsVal, CsN From SysCsTab Where Cs=9001 Order By CsN");
    EXPECT_EQ(rs.GetText(0), QStringLiteral("名"));
    EXPECT_EQ(rs.GetText("CSVAL"), QStringLiteral("值"));
    EXPECT_FALSE(rs.IsNull(0));
    rs.MoveNext();
    EXPECT_TRUE(rs.IsNull("CsNa"));
    EXPECT_EQ(rs.GetText(0), QString());
    EXPECT_EQ(rs.GetLong(0), 0);
    EXPECT_EQ(rs.GetDouble(1), 0.0);
    rs.MoveNext();
    // Stepping past the last row is allowed once and leads to the end; reading or moving on from
    // there throws.
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.GetText(0), DbException);
    EXPECT_THROW(rs.MoveNext(), DbException);
}

TEST_F(RecordsetTest, EmptyResultsAndConversions) {
    Recordset none(t.db(), "SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=0 And CsN=0");
    EXPECT_TRUE(none.IsEOF());

    // A double read as a long rounds half to even; beyond 32 bits it stops at the limits.
    Recordset rs(t.db(),
                 "Select 2.5, 3.5, -2.5, 1e12, -1e12, '42', 7, 2147483647.5, -2147483648.5, "
                 "3000000000, -0.5, '2.5'");
    // The lowest value is written as -2147483647 - 1 because 2147483648 does not fit an int.
    // Halves go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and the text '2.5' gives 2.
    const qint32 expected[] = {2,  4, -2,         2147483647,      -2147483647 - 1,
                               42, 7, 2147483647, -2147483647 - 1, 2147483647,
                               0,  2};
    for (int i = 0; i < int(std::size(expected)); ++i) EXPECT_EQ(rs.GetLong(i), expected[i]) << i;
    EXPECT_EQ(rs.GetDouble(6), 7.0);
    EXPECT_EQ(rs.GetText(6), "7");
}

TEST_F(RecordsetTest, RefusedQueriesThrowWithTheirSql) {
    try {
        Recordset rs(t.db(), "Select Nope From SysCsTab");
        // The constructor itself must throw; reaching this line is the failure.
        ADD_FAILURE();
    } catch (const DbException& e) {
        EXPECT_EQ(e.Sql(), "Select Nope From SysCsTab");
        EXPECT_TRUE(e.Message().contains("Nope"));
    }
    // A malformed pattern is an error of the query, not a condition that matches no row.
    EXPECT_THROW(Recordset(t.db(), "Select Cs From SysCsTab Where CsNa Like '[a'"), DbException);
}

}  // namespace

// A text read into the string of the row before is kept where it is the same and replaced where
// it is not, however alike the two look: lengths, case, Chinese and trailing blanks.
TEST(RecordsetTexts, ReadIntoTheLastRowsStringGivesEachRowsText) {
    test::TempDatabase t;
    // The order matters, since each text is read over the one before it: the same again, one digit
    // changed, longer, another case, only blanks added, and empty.
    const char* texts[] = {"1001",   "1001",   "1002", "1001-01", "abc",  "ABC", "会计",
                           "会计  ", "会计科", "abcd", "",        "会计", "ab",  "1001"};
    t.Run({"CREATE TABLE T(N LONG, X CHAR(20))"});
    for (int i = 0; i < int(std::size(texts)); ++i)
        t.db().Execute(QStringLiteral("Insert Into T(N,X) Values(%1,'%2')")
                           .arg(i)
                           .arg(QString::fromUtf8(texts[i])));
    Recordset rs(t.db(), "Select X From T Order By N");
    // One string serves all rows on purpose; a new one for each row would never meet an old text.
    QString value;
    for (const char* text : texts) {
        ASSERT_FALSE(rs.IsEOF());
        rs.ReadText(0, value);
        // trimmed() also strips leading blanks, but none of the texts has them, so it equals
        // trimming on the right.
        EXPECT_EQ(value, QString::fromUtf8(text).trimmed()) << text;
        rs.MoveNext();
    }
}
