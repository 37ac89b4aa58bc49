// Rows of the parameter table: values read and written by number, list and text.
#include <gtest/gtest.h>

#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "platform/db/DbException.h"
#include "tests/core/data/ParamTableFixture.h"

namespace {

// Runs CParamRow against a fresh SysCsTab table, where Cs and CsN are the numbers that address a
// row, CsNa its name and CsVal its value. The member row can be initialized from db because base
// classes are constructed before members. It does most of the work; objects made with CParamRow()
// have no database and show what calls return then. Tests insert rows by SQL and read them through
// the class, or write through the class and read back or count.
class ParamRowTest : public ::testing::Test, protected ParamTableFixture {
protected:
    int Count(int cs) {
        return QuerySingleLong(*db,
                               QStringLiteral("Select Count(*) From SysCsTab Where Cs=%1").arg(cs));
    }

    CParamRow row{db.get()};
};

TEST_F(ParamRowTest, GetValueNumber) {
    Insert(3, 1, QString(), QStringLiteral("12.5"));
    Insert(3, 2, QString(), QStringLiteral("   "));
    Insert(3, 3, QString(), QStringLiteral("abc"));
    Insert(3, 4, QString(), QStringLiteral(" -3.25元"));
    Insert(3, 5, QString(), QStringLiteral("1e3"));
    // Blank text and an absent row, number 9, both give -1, while text without a leading number
    // gives 0. A number in front counts even with other characters after it, and the exponent in
    // 1e3 is read.
    const struct {
        int csN;
        double value;
    } cases[] = {{1, 12.5}, {2, -1}, {3, 0}, {4, -3.25}, {5, 1000}, {9, -1}};
    for (const auto& c : cases) EXPECT_EQ(row.GetValueNumber(3, c.csN), c.value) << c.csN;
}

TEST_F(ParamRowTest, GetValueListHasTheStoredLength) {
    CTextArray values{QStringLiteral("stale")};
    EXPECT_EQ(row.GetValueList(7, values), 0);
    EXPECT_TRUE(values.IsEmpty());

    // The length of list 7 is stored apart from its values, in row 7 of Cs 5. With length 3 and
    // values only for 1 and 2, position 3 is filled with a placeholder text.
    Insert(5, 7, QString(), QStringLiteral("3"));
    Insert(7, 2, QString(), QStringLiteral("乙"));
    Insert(7, 1, QString(), QStringLiteral("甲"));
    EXPECT_EQ(row.GetValueList(7, values), 3);
    EXPECT_EQ(values.Texts(),
              QStringList({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("未定义")}));
}

TEST_F(ParamRowTest, ReadParamClearsTheOutRow) {
    Insert(4, 2, QStringLiteral("名"), QStringLiteral("值  "));
    CParamRow out(db.get());
    out.Set(1, 1, QStringLiteral("x"), QStringLiteral("y"));
    // A missing row still clears out, all but its database, so old values cannot be taken for a
    // result. Without a database the answer is -1 instead of 0, and out is cleared as well.
    EXPECT_EQ(row.ReadParam(4, 3, out), 0);
    EXPECT_EQ(out.Cs, 0);
    EXPECT_EQ(out.CsN, 0);
    EXPECT_EQ(out.CsNa, "");
    EXPECT_EQ(out.CsVal, "");
    EXPECT_EQ(out.GetDatabase(), db.get());

    EXPECT_EQ(row.ReadParam(4, 2, out), 1);
    EXPECT_EQ(out.Cs, 4);
    EXPECT_EQ(out.CsN, 2);
    EXPECT_EQ(out.CsNa, QStringLiteral("名"));
    EXPECT_EQ(out.CsVal, QStringLiteral("值"));

    out.Set(1, 1, QStringLiteral("x"), QStringLiteral("y"));
    EXPECT_EQ(CParamRow().ReadParam(4, 2, out), -1);
    EXPECT_EQ(out.CsNa, "");
}

TEST_F(ParamRowTest, ReadParamsAppends) {
    Insert(6, 2, QStringLiteral("b"), QStringLiteral("2"));
    Insert(6, 1, QStringLiteral("a"), QStringLiteral("1"));
    CParamRowArray rows;
    EXPECT_EQ(row.ReadParams(6, rows), 2);
    // The second call adds the same two rows again instead of replacing them; within a call they
    // come in CsN order.
    EXPECT_EQ(row.ReadParams(6, rows), 2);
    ASSERT_EQ(rows.GetSize(), 4);
    EXPECT_EQ(rows[0].CsNa, "a");
    EXPECT_EQ(rows[1].CsNa, "b");
    EXPECT_EQ(rows[2].CsNa, "a");
    EXPECT_EQ(rows[3].GetDatabase(), nullptr);
    EXPECT_EQ(CParamRow().ReadParams(6, rows), -1);
    EXPECT_EQ(rows.GetSize(), 4);
}

TEST_F(ParamRowTest, OrderedListKeepsItsOrder) {
    CTextArray texts;
    // Twelve texts reach two-digit positions, where sorting positions as text would put 10 before
    // 2; the empty one has to keep its place.
    for (const char* text : {"a", "", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
        texts.Add(QString::fromUtf8(text));
    row.WriteOrderedList(1000, 1, 2, texts, db.get());
    row.WriteOrderedList(1000, 1, 3, CTextArray{QStringLiteral("other")}, db.get());

    CTextArray read{QStringLiteral("stale")};
    EXPECT_EQ(row.ReadOrderedList(1000, 1, 2, read), 12);
    EXPECT_EQ(read.Texts(), texts.Texts());

    row.DeleteOrderedList(1000, 1, 2);
    EXPECT_EQ(row.ReadOrderedList(1000, 1, 2, read), 0);
    EXPECT_EQ(row.ReadOrderedList(1000, 1, 3, read), 1);

    EXPECT_EQ(CParamRow().ReadOrderedList(1000, 1, 3, read), -1);
    // Without a database the array is left as it was, still holding the one text of the previous
    // read.
    EXPECT_EQ(read.GetSize(), 1);
    CParamRow().WriteOrderedList(1000, 1, 4, texts, nullptr);
    EXPECT_EQ(row.ReadOrderedList(1000, 1, 4, read), 0);
}

TEST_F(ParamRowTest, QuotesAndPercentSignsAreStoredAsTheyAre) {
    // Markers such as %1 matter because successive QString::arg calls would replace them inside
    // texts already inserted.
    const QString name = QStringLiteral("O'Brien's %1");
    const QString value = QStringLiteral("it's 100%2 \"ok\" '");
    CParamRow insert;
    insert.Set(8, 1, name, value);
    row.InsertParam(insert);
    EXPECT_EQ(row.GetValueText(8, 1), value);
    EXPECT_EQ(row.GetValueByName(8, 1, name), value);
    EXPECT_EQ(row.GetValueByName(8, 1, QStringLiteral("O'Brien")), "");

    const QString updated = QStringLiteral("'%1'%3");
    row.UpdateParamValue(8, 1, updated);
    EXPECT_EQ(row.GetValueText(8, 1), updated);

    CTextArray texts{QStringLiteral("a'b"), QStringLiteral("''")};
    row.WriteOrderedList(8, 2, 0, texts, db.get());
    CTextArray read;
    row.ReadOrderedList(8, 2, 0, read);
    EXPECT_EQ(read.Texts(), texts.Texts());
}

TEST_F(ParamRowTest, ChangesTouchOnlyMatchingRows) {
    Insert(2, 1, QString(), QStringLiteral("x"));
    Insert(2, 1, QString(), QStringLiteral("y"));
    Insert(2, 2, QString(), QStringLiteral("z"));
    // No row has number 3, and an update does not create one; number 1 has two rows, and update
    // and delete affect both.
    row.UpdateParamValue(2, 3, QStringLiteral("new"));
    EXPECT_EQ(Count(2), 3);
    row.UpdateParamValue(2, 1, QStringLiteral("both"));
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From SysCsTab Where "
                                                  "CsVal='both'")),
              2);
    row.DeleteParam(2, 1);
    EXPECT_EQ(Count(2), 1);

    // Without any database nothing happens.
    CParamRow none;
    none.DeleteParam(2, 2);
    none.UpdateParamValue(2, 2, QStringLiteral("q"));
    none.InsertParam(CParamRow());
    EXPECT_EQ(row.GetValueText(2, 2), "z");
    EXPECT_EQ(none.GetValueText(2, 2), "");
    EXPECT_EQ(none.GetValueNumber(2, 2), -1);
}

TEST_F(ParamRowTest, GetValueByNameWithoutDatabase) {
    const QString answer = CParamRow().GetValueByName(1, 1, QStringLiteral("x"));
    ASSERT_EQ(answer.size(), 1);
    // A single character 0xFF tells a missing database apart from the empty text returned for an
    // unknown name.
    EXPECT_EQ(answer[0].unicode(), 0xFF);
    EXPECT_EQ(answer, CParamRow::NoDatabaseText());
}

TEST_F(ParamRowTest, InsertOptionsPassToTheEngine) {
    CParamRow tooLong;
    tooLong.Set(9, 1, QString(), QString(201, u'x'));
    row.InsertParam(tooLong, nullptr, 0);  // the engine skips the row silently
    EXPECT_EQ(Count(9), 0);
    // Passing nullptr falls back to the database that row was created with. The value has 201
    // characters, one more than CsVal can hold.
    EXPECT_THROW(row.InsertParam(tooLong, nullptr, platform::db::Database::FailOnError),
                 platform::db::DbException);

    // Several rows are all or nothing.
    CParamRowArray rows;
    CParamRow good;
    good.Set(9, 2, QString(), QStringLiteral("ok"));
    rows.Add(good);
    rows.Add(tooLong);
    // The good row comes first, so a count of 0 afterwards shows that it was rolled back.
    EXPECT_THROW(row.InsertParams(rows, nullptr, platform::db::Database::FailOnError),
                 platform::db::DbException);
    EXPECT_EQ(Count(9), 0);
    rows.SetAtGrow(1, good);
    row.InsertParams(rows);
    EXPECT_EQ(Count(9), 2);
}

TEST_F(ParamRowTest, CopiesCarryValuesButNotTheDatabase) {
    CParamRow source(db.get());
    source.Set(1, 2, QStringLiteral("n"), QStringLiteral("v"));
    const CParamRow copy(source);
    EXPECT_EQ(copy.GetDatabase(), nullptr);
    EXPECT_EQ(copy.CsVal, "v");

    ParamTableFixture other;
    CParamRow assigned(other.db.get());
    // Assignment takes the values but keeps the target's own database.
    assigned = source;
    EXPECT_EQ(assigned.GetDatabase(), other.db.get());
    EXPECT_EQ(assigned.CsN, 2);
    assigned.Clear();
    EXPECT_EQ(assigned.CsNa, "");
    EXPECT_EQ(assigned.GetDatabase(), other.db.get());
}

}  // namespace
