// The table description and the SQL pieces every catalogue operation is built from.

#include <gtest/gtest.h>

#include "tests/core/catalog/CatalogFixture.h"

namespace {

TEST(QvDataDescribeTest, DecodesTheMarkersOfTheColumnDefinitions) {
    TestAccount account;
    const TableDescription d = account.DescribeTable();
    EXPECT_EQ(d.m_table, "Subt");
    EXPECT_EQ(d.m_names.Texts(), QStringList({"CLAS", "DLW", "RATE", "KNO", "NA", "FZ"}));
    EXPECT_EQ(d.m_separator, "-");
    EXPECT_EQ(d.m_layout.m_longCount, 2);
    EXPECT_EQ(d.m_layout.m_doubleCount, 1);
    EXPECT_EQ(d.m_layout.m_textCount, 3);
    // Indexes count within a kind, not over the whole table: KNO is column 3 but the first text,
    // so 0.
    EXPECT_EQ(d.m_layout.m_codeIndex, 0);
    EXPECT_EQ(d.m_layout.m_nameIndex, 1);  // " ?NA " with blanks around it
    EXPECT_EQ(d.m_layout.m_levelIndex, 0);
    const int keys[] = {0, 0, 0, 1, 0, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(d.m_keyFlags[i], keys[i]) << i;
}

TEST(QvDataDescribeTest, OnlyTheFirstMarkerOfAKindAndOnlyTheRightKindOfColumnCounts) {
    // Longs "#=#A" (a key named A, no code: not a text column), "?B" (no name: not a text
    // column), "X"; texts "#/#D" (the code), "#-#E" (a second code marker: a key named "-#E"),
    // "?F", "?G" (a second name marker stays in the name), "|H" (no level: not a long column).
    const CTextArray definitions{"#=#A", "?B", "X", "#/#D", "#-#E", "?F", "?G", "|H"};
    // Three longs, no doubles, five texts: the first three definitions are longs and the rest are
    // texts.
    const TableDescription d = DecodeTableDefinition("T", definitions, 3, 0, 5);
    EXPECT_EQ(d.m_names.Texts(), QStringList({"A", "B", "X", "D", "-#E", "F", "?G", "H"}));
    // Taken from "#/#D", not from the earlier "#=#A", which sits on a long.
    EXPECT_EQ(d.m_separator, "/");
    EXPECT_EQ(d.m_layout.m_codeIndex, 0);
    // F is column 5 and the texts begin at column 3, which makes it text 2.
    EXPECT_EQ(d.m_layout.m_nameIndex, 2);
    // -1 stands for a table without a level column.
    EXPECT_EQ(d.m_layout.m_levelIndex, -1);
    const int keys[] = {1, 0, 0, 1, 1, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(d.m_keyFlags[i], keys[i]) << i;
}

// Mode 0 selects the row itself, 1 the row with its descendants, 2 its direct children.
struct ClauseCase {
    const char* code;
    int mode;
    const char* where;
};

// The level in mode 2 comes from the code, not from the CLAS field, which these accounts never
// set: "1001-1" is on level 2, so its children are on 3. An empty code stands for the root, whose
// subtree is the whole table and needs no condition. Wildcards are bracketed only in the Like
// part, since "=" compares them as they are.
TEST(QvDataClausesTest, WhereClausesOfEachMode) {
    const ClauseCase cases[] = {
        {"1001", 0, "Where KNO='1001'"},
        {"1001", 1, "Where (KNO='1001' Or KNO Like '1001-*')"},
        {"1001", 2, "Where KNO Like '1001-*' And  CLAS=2"},
        {"1001-1", 2, "Where KNO Like '1001-1-*' And  CLAS=3"},
        {"", 1, ""},
        {"", 2, "Where CLAS=1"},
        // Quotes doubled; wildcards of a code match only themselves.
        {"O'1", 0, "Where KNO='O''1'"},
        {"1*#?[", 1, "Where (KNO='1*#?[' Or KNO Like '1[*][#][?][[]-*')"},
    };
    for (const ClauseCase& c : cases) {
        TestAccount account(QString::fromUtf8(c.code));
        const TableDescription d = account.DescribeTable();
        EXPECT_EQ(account.GetWhereClause(d, c.mode), QString::fromUtf8(c.where))
            << c.code << " mode " << c.mode;
    }
}

TEST(QvDataClausesTest, WhereClausesAlsoRequireTheOtherKeys) {
    TestCustomer customer(7, "01-2");
    const TableDescription d = customer.DescribeTable();
    EXPECT_EQ(customer.GetWhereClause(d, 0), "Where YW=7 And KNO='01-2'");
    EXPECT_EQ(customer.GetWhereClause(d, 1), "Where YW=7 And (KNO='01-2' Or KNO Like '01-2-*')");
    // An empty code drops the condition on KNO but not the one on the other key, so the root
    // covers only the rows of YW 7.
    TestCustomer root(7, "");
    EXPECT_EQ(root.GetWhereClause(d, 1), "Where YW=7");
}

// Without a level column the children are the codes one separator deeper.
class LevellessItem : public CQvData {
public:
    LevellessItem() { m_textValues.SetSize(2); }
    void GetTableDefinition(QString& table, CTextArray& definitions) const override {
        table = "WP";
        definitions[0] = "#-#KNO";
        definitions[1] = "?NA";
    }
};

TEST(QvDataClausesTest, ChildrenWithoutALevelColumn) {
    LevellessItem item;
    item.m_textValues[0] = "01";
    const TableDescription d = item.DescribeTable();
    // The second pattern removes deeper rows: "01-2" stays, while "01-2-3" also fits "01-*-*" and
    // is left out.
    EXPECT_EQ(item.GetWhereClause(d, 2), "Where KNO Like '01-*' And KNO Not Like '01-*-*'");
    item.m_textValues[0] = "";
    EXPECT_EQ(item.GetWhereClause(d, 2), "Where KNO Not Like '*-*'");
}

// Mode 2 sorts children by the number in their own segment, so 2 comes before 10, which a text
// order would reverse. Below "1001" that segment starts at character 6, after four characters and
// the separator. For "1001-12-3" the rest is "12-3", Instr finds "-" at 3 and two characters
// remain: 12. Without a further separator, 1000 serves as the position and the whole rest is
// taken.
TEST(QvDataClausesTest, OrderClausesOfEachMode) {
    TestAccount account("1001");
    const TableDescription d = account.DescribeTable();
    EXPECT_EQ(account.GetOrderByClause(d, 0), "");
    EXPECT_EQ(account.GetOrderByClause(d, 1), "Order By KNO");
    EXPECT_EQ(account.GetOrderByClause(d, 2),
              "Order By Val(Rtrim(Mid(Mid(KNO,6),1,iif(Instr(1,Mid(KNO,6),'-',0)>0,"
              "Instr(1,Mid(KNO,6),'-',0),1000)-1)))");
    TestAccount root("");
    EXPECT_EQ(root.GetOrderByClause(d, 2),
              "Order By Val(Rtrim(Mid(Mid(KNO,1),1,iif(Instr(1,Mid(KNO,1),'-',0)>0,"
              "Instr(1,Mid(KNO,1),'-',0),1000)-1)))");
}

TEST(QvDataClausesTest, ValueListAndSetClause) {
    TestAccount account("1002-5", "现金's");
    account.m_longValues[1] = 12;
    account.m_doubleValues[0] = 0.1;
    // Values follow column order: longs, doubles, texts. The level is still 0 here, because
    // setting a code does not set it.
    EXPECT_EQ(account.FormatValueList(), "0,12,0.1,'1002-5','现金''s',''");

    const TableDescription d = account.DescribeTable();
    const TestAccount old("1001");
    // The clause fits the row and its descendants alike, so it shifts values instead of fixing
    // them. From "1001" to "1002-5" is one level deeper, hence +1, and Mid(KNO,5) keeps what
    // follows the four old characters: "1001-3" becomes "1002-5-3".
    EXPECT_EQ(account.BuildSetClause(old, d), "Set CLAS=CLAS+(1),KNO='1002-5'+Mid(KNO,5)");
    // BuildSetClause also writes the new level into the record, so the value list above has to be
    // checked before it is called.
    EXPECT_EQ(account.Level(), 2);  // the level follows the code

    TestCustomer customer(3, "9");
    // "01-2" is on level 2 and "9" on level 1, hence -1. The other key is set to its new value as
    // well.
    EXPECT_EQ(customer.BuildSetClause(TestCustomer(2, "01-2"), customer.DescribeTable()),
              "Set YW=3,CLAS=CLAS+(-1),KNO='9'+Mid(KNO,5)");
}

TEST(QvDataClausesTest, AncestorCodesFromTheTopDown) {
    CTextArray codes;
    // The code itself counts as the last entry, so two separators give three codes.
    EXPECT_EQ(CQvData::GetAncestorCodes(codes, "1001-1-2", '-'), 3);
    EXPECT_EQ(codes.Texts(), QStringList({"1001", "1001-1", "1001-1-2"}));
    // The array still holds three codes from the call above; an empty code must clear it, not just
    // return 0.
    EXPECT_EQ(CQvData::GetAncestorCodes(codes, "", '-'), 0);
    EXPECT_TRUE(codes.IsEmpty());
}

TEST(QvDataRecordTest, CopiesKeepTheOptionsAndTheClass) {
    TestAccount account("1001", "现金");
    account.m_options.Add(1);
    account.m_longValues[1] = 5;
    account.ClearValues();
    EXPECT_EQ(account.Code(), "");
    EXPECT_EQ(account.m_longValues[1], 0);
    EXPECT_EQ(account.m_options.GetSize(), 1);  // options survive clearing

    account.SetCode("1002");
    const std::unique_ptr<CQvData> copy = account.CreateSameKind();
    // A fatal check, because the lines below read through the pointer.
    ASSERT_NE(dynamic_cast<TestAccount*>(copy.get()), nullptr);
    EXPECT_EQ(copy->m_textValues[0], "1002");
    EXPECT_EQ(copy->m_options[0], 1);

    CQvData base(account);  // a base record carries values and options only
    // The values go through a plain CQvData and back into a new TestAccount, which must then equal
    // the source in its values and keep its option.
    TestAccount back;
    back.Copy(base);
    EXPECT_EQ(back.Code(), "1002");
    EXPECT_EQ(back.m_options[0], 1);
    EXPECT_TRUE(back.IsSameValues(account));
    back.SetCode("1003");
    EXPECT_FALSE(back.IsSameValues(account));
}

}  // namespace
