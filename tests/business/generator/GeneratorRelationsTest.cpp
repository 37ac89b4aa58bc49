// The relation rows that tie the data set's codes to ledger accounts, and the mark each write
// leaves on the accounts involved: '1' while a row of category 0 names the account, else '0'.

#include <gtest/gtest.h>

#include "business/generator/dialogs/GeneratorRefusals.h"
#include "tests/business/support/BusinessDataFile.h"

namespace {

// Runs a generator's relation calls on the business data file and reads the outcome back two ways:
// the rows through LoadRelations, and each account's mark straight from Subt. SetUp adds four
// unmarked accounts, then makes the generator that the test keeps for all its calls. A write
// returns the number of rows it changed. When it returns 0, the reason stays in the generator
// until SayGeneratorRefusals turns it into a message, so that call has to come before the messages
// are read. The last test covers the look-up of codes and the list query by category.
class GeneratorRelations : public BusinessFixture {
protected:
    void SetUp() override {
        BusinessFixture::SetUp();
        // OP starts as '0', so a '1' read later can only come from a relation write.
        for (const char* code : {"1243", "1405", "6001", "6401"})
            Db().Execute(QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                                        "Values('%1','名','1','0','0','','0',0,0)")
                             .arg(QLatin1String(code)));
        generator = Generator();
    }
    QString Mark(const QString& account) {
        return Text("Select RTrim(OP) From Subt Where KNO='" + account + "'");
    }
    // All six fields are joined, so empty ones still show as bars: account 6001 with the single
    // code 1-1 reads "6001|1-1||||".
    QStringList Rows(int rn) {
        CRelationRowArray rows;
        generator->LoadRelations(0, rn, rows);
        QStringList texts;
        for (const CRelationRow& row : rows) texts << row.join(u'|');
        return texts;
    }
    static CRelationRow Row(const QString& account, const QString& first,
                            const QString& second = {}) {
        return {account, first, second, {}, {}, {}};
    }

    std::unique_ptr<CVoucherGenerator> generator;
};

TEST_F(GeneratorRelations, TheSameCodesTwiceAreRefused) {
    EXPECT_EQ(generator->InsertRelation(0, 0, Row("1243", "01", "1-1")), 1);
    EXPECT_EQ(Mark("1243"), QStringLiteral("1"));
    // Only the account differs from the first row. The refusal therefore rests on the codes within
    // the category, not on the whole row.
    EXPECT_EQ(generator->InsertRelation(0, 0, Row("1405", "01", "1-1")), 0);
    SayGeneratorRefusals(*generator);  // as the relation dialog says them
    EXPECT_EQ(messages.Texts(), QStringList{"对应关联项重复！"});
    EXPECT_EQ(Rows(0), QStringList{"1243|01|1-1|||"});
    // The refused account must not be marked, or it would carry a '1' that no row accounts for.
    EXPECT_EQ(Mark("1405"), QStringLiteral("0"));

    // The same codes in another category are another relation; one account may take many codes.
    EXPECT_EQ(generator->InsertRelation(0, 1, Row("6001", "1-1")), 1);
    EXPECT_EQ(generator->InsertRelation(0, 1, Row("6001", "1-2")), 1);
    EXPECT_EQ(Rows(1), (QStringList{"6001|1-1||||", "6001|1-2||||"}));
}

TEST_F(GeneratorRelations, AnAccountKeepsItsMarkWhileACategoryZeroRowNamesIt) {
    ASSERT_EQ(generator->InsertRelation(0, 0, Row("1243", "01", "1")), 1);
    // An empty second code is accepted and has to be given again, as empty, to delete this row.
    ASSERT_EQ(generator->InsertRelation(0, 0, Row("1243", "02", "")), 1);
    ASSERT_EQ(generator->InsertRelation(0, 1, Row("1243", "2")), 1);
    EXPECT_EQ(Mark("1243"), QStringLiteral("1"));  // a category-1 row does not lower it

    generator->DeleteRelation(0, 1, Row("1243", "2"));
    EXPECT_EQ(Mark("1243"), QStringLiteral("1"));
    generator->DeleteRelation(0, 0, Row("1243", "01", "1"));
    EXPECT_EQ(Mark("1243"), QStringLiteral("1"));
    // This is the last category-0 row naming 1243, so only now may the mark fall.
    generator->DeleteRelation(0, 0, Row("1243", "02", ""));
    EXPECT_EQ(Mark("1243"), QStringLiteral("0"));
    EXPECT_EQ(Count("Select Count(*) From PzMakerKno"), 0);
}

TEST_F(GeneratorRelations, MovingARowMovesTheMark) {
    ASSERT_EQ(generator->InsertRelation(0, 0, Row("1243", "01", "1")), 1);
    ASSERT_EQ(generator->InsertRelation(0, 0, Row("1243", "02", "1")), 1);
    // A move touches two marks: 1405 gains one, while 1243 has to be checked again against the
    // rows that are left.
    EXPECT_EQ(generator->UpdateRelation(0, 0, Row("1243", "01", "1"), Row("1405", "01", "1")), 1);
    EXPECT_EQ(Mark("1405"), QStringLiteral("1"));
    EXPECT_EQ(Mark("1243"), QStringLiteral("1"));  // still named by the 02 row
    EXPECT_EQ(generator->UpdateRelation(0, 0, Row("1243", "02", "1"), Row("1405", "02", "1")), 1);
    EXPECT_EQ(Mark("1243"), QStringLiteral("0"));

    // Onto another row's codes: refused, rows and marks as they were.
    EXPECT_EQ(generator->UpdateRelation(0, 0, Row("1405", "02", "1"), Row("1243", "01", "1")), 0);
    SayGeneratorRefusals(*generator);
    EXPECT_EQ(messages.Texts(), QStringList{"对应关联项重复！"});
    // Both rows belong to 1405 by now, so the refused update may neither take one away nor raise
    // the mark of 1243.
    EXPECT_EQ(Rows(0), (QStringList{"1405|01|1|||", "1405|02|1|||"}));
    EXPECT_EQ(Mark("1243"), QStringLiteral("0"));
}

TEST_F(GeneratorRelations, AnEngineRefusalIsReportedAsItselfAndChangesNothing) {
    ASSERT_EQ(generator->InsertRelation(0, 1, Row("6001", "1")), 1);
    const QString tooLong(26, QLatin1Char('1'));  // wider than CHAR(25)
    EXPECT_EQ(generator->InsertRelation(0, 1, Row("6401", tooLong)), 0);
    SayGeneratorRefusals(*generator);
    ASSERT_EQ(messages.Texts().size(), 1);
    // The engine's wording is left open; what counts is that an over-long code is not reported as
    // a duplicate.
    EXPECT_NE(messages.Texts().first(), QStringLiteral("对应关联项重复！"));
    EXPECT_EQ(messages.Shown().front().icon, platform::app::MB_ICONSTOP);
    // The update fails on the new values, and the old row must survive it.
    EXPECT_EQ(generator->UpdateRelation(0, 1, Row("6001", "1"), Row("6401", tooLong)), 0);
    EXPECT_EQ(Rows(1), QStringList{"6001|1||||"});
    EXPECT_EQ(Mark("6401"), QStringLiteral("0"));
}

TEST_F(GeneratorRelations, CodesOfEachCategoryAreLookedUpInTheirTable) {
    // Codes compare as text, so in category 0 "01" exists and "1" does not. The column matters
    // too: in category 1 the code "2" is found for column 0 but not for column 1.
    const struct {
        int rn;
        int column;
        const char* code;
        bool exists;
    } cases[] = {{0, 0, "01", true}, {0, 0, "1", false}, {0, 1, "1-1", true}, {1, 0, "2", true},
                 {1, 1, "2", false}, {3, 0, "1", true},  {6, 0, "1", true},   {8, 0, "2", true},
                 {8, 0, "3", false}, {9, 0, "1", true},  {11, 0, "1", false}};
    for (const auto& c : cases)
        EXPECT_EQ(generator->CodeExists(0, c.rn, c.column, QString::fromUtf8(c.code), Data()),
                  c.exists)
            << c.rn << "/" << c.column << " " << c.code;
    // Category 11 has no code table: its list query is empty, just as its look-up above finds
    // nothing.
    EXPECT_TRUE(generator->GetCodeListQuery(11).isEmpty());
    platform::db::Recordset pairs(Data(), generator->GetCodeListQuery(0));
    int count = 0;
    for (; !pairs.IsEOF(); pairs.MoveNext()) ++count;
    EXPECT_EQ(count, 8);  // two warehouses by four goods
}

}  // namespace
