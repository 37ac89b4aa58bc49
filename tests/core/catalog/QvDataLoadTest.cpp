// Loading catalogue rows: single rows with their counts, children in numeric order, the
// indented tree, full names, reloading, and engine errors shown with the SQL.

#include <gtest/gtest.h>

#include "core/catalog/QvDataArray.h"
#include "tests/core/catalog/CatalogFixture.h"

namespace {

// Loads accounts in different ways from one small tree and compares counts, order and contents.
// The children of 1001 are inserted as 2, 10, 9, so that insertion order, text order and numeric
// order all differ. A mode selects the record itself, its children or its subtree, based on the
// code the object holds; since LoadFirst and LoadAll overwrite that code, a later call on the same
// object starts from the loaded row. Errors from the engine come out as messages and a count of 0.
class QvDataLoadTest : public ::testing::Test, protected CatalogFixture {
protected:
    void SetUp() override {
        AddAccounts({"1001", "1001-2", "1001-10", "1001-9", "1001-9-1", "1002", "1003"});
    }

    static QStringList Names(const CQvDataArray& records) {
        QStringList names;
        for (int i = 0; i < records.GetSize(); ++i) names << records[i].m_textValues[1];
        return names;
    }
};

TEST_F(QvDataLoadTest, LoadFirstCountsTheRowsAndCopiesTheFirst) {
    TestAccount account("1001");
    account.m_options.Add(4);
    // 1001, its three children and the grandchild 1001-9-1 make five rows.
    EXPECT_EQ(account.LoadFirst(*db, CQvData::kWhereSubtree, true), 5);
    EXPECT_EQ(account.Name(), "名1001");  // the record itself comes first in code order
    EXPECT_EQ(account.Level(), 1);
    EXPECT_EQ(account.m_options[0], 4);
    // The first load left the code at 1001, so this selects its children and ends on level 2.
    EXPECT_EQ(account.LoadFirst(*db, CQvData::kWhereChildren, false), 3);
    EXPECT_EQ(account.Level(), 2);

    TestAccount missing("1009", "未改");
    EXPECT_EQ(missing.LoadFirst(*db, CQvData::kWhereKey, false), 0);
    EXPECT_EQ(missing.Name(), "未改");
}

TEST_F(QvDataLoadTest, LoadAllAppendsChildrenInNumericOrder) {
    CQvDataArray records;
    records.Add(TestAccount("x"));
    records.Add(TestAccount("y"));
    TestAccount account("1001");
    EXPECT_EQ(account.LoadAll(*db, records, CQvData::kWhereChildren), 3);
    ASSERT_EQ(records.GetSize(), 5);
    EXPECT_EQ(Names(records), QStringList({"", "", "名1001-2", "名1001-9", "名1001-10"}));
    EXPECT_EQ(account.Code(), "1001-10");  // left holding the last row

    // Given clauses replace the mode's own.
    records.RemoveAll();
    // By itself kWhereKey would look for 1001-10, the code left by the previous load.
    EXPECT_EQ(account.LoadAll(*db, records, CQvData::kWhereKey, "Where CLAS=1", "Order By KNO"), 3);
    EXPECT_EQ(Names(records), QStringList({"名1001", "名1002", "名1003"}));
}

TEST_F(QvDataLoadTest, IndentedTreeIsDepthFirst) {
    CQvDataArray records;
    TestAccount root("");
    root.LoadIndentedTree(*db, records);
    EXPECT_EQ(Names(records), QStringList({"名1001", "  名1001-2", "  名1001-9", "    名1001-9-1",
                                           "  名1001-10", "名1002", "名1003"}));
    EXPECT_EQ(root.Code(), "");  // the record itself stays as it was

    records.RemoveAll();
    TestAccount account("1001-9");
    account.LoadIndentedTree(*db, records);
    // The indent follows the record's own level, two blanks for each level below the top: level 3
    // gets four even when the list starts below 1001-9.
    EXPECT_EQ(Names(records), QStringList({"    名1001-9-1"}));
}

TEST_F(QvDataLoadTest, FullNameJoinsTheLevelsFromTheTop) {
    QString fullName;
    CTextArray codes;
    CTextArray names;
    TestAccount account("1001-9-1");
    EXPECT_EQ(account.GetFullName(*db, fullName, codes, names), 1);
    EXPECT_EQ(fullName, "名1001/名1001-9/名1001-9-1");
    EXPECT_EQ(codes.Texts(), QStringList({"1001", "1001-9", "1001-9-1"}));
    EXPECT_EQ(names.Texts(), QStringList({"名1001", "名1001-9", "名1001-9-1"}));

    TestAccount top("1001");
    EXPECT_EQ(top.GetFullName(*db, fullName, codes, names), 5);  // the subtree's row count
    EXPECT_EQ(fullName, "名1001");

    TestAccount missing("1001-7");
    EXPECT_EQ(missing.GetFullName(*db, fullName, codes, names), 0);
    EXPECT_EQ(fullName, "");
}

// The longest code is 1001-9-1 with 8 characters, not 1001-10 with 7; the record itself counts, so
// 1002 without children gives 4.
TEST_F(QvDataLoadTest, MaxCodeLengthOfTheSubtree) {
    EXPECT_EQ(TestAccount("1001").GetMaxCodeLength(*db), 8);
    EXPECT_EQ(TestAccount("1002").GetMaxCodeLength(*db), 4);
}

TEST_F(QvDataLoadTest, ReloadDropsVanishedRecordsAndFlagsAgreement) {
    db->Execute("Update Subt Set DLW=3 Where KNO Like '100*'");
    db->Execute("Update Subt Set FZ='1' Where KNO='1003'");
    CQvDataArray records;
    for (const char* code : {"1001", "1002", "1003"}) records.Add(TestAccount(code));
    // The row disappears after its record was put in the list, which is the situation
    // ReloadRecords has to handle.
    db->Execute("Delete From Subt Where KNO='1001'");

    TestAccount flags;
    TestAccount common;
    TestAccount().ReloadRecords(*db, flags, common, records);
    ASSERT_EQ(records.GetSize(), 2);
    EXPECT_EQ(records[0].m_textValues[0], "1002");
    EXPECT_EQ(records[0].m_longValues[1], 3);  // reloaded from the table
    EXPECT_EQ(common.Code(), "1002");
    // A flag of 1 means that the remaining records agree on the column. Code and name differ, and
    // so does FZ, set on 1003 only; common still carries the code of the first remaining record.
    EXPECT_EQ(flags.m_longValues[0], 1);  // both on level 1
    EXPECT_EQ(flags.m_longValues[1], 1);
    EXPECT_EQ(flags.m_doubleValues[0], 1.0);
    EXPECT_EQ(flags.m_textValues.Texts(), QStringList({"0", "0", "0"}));  // FZ differs
}

TEST_F(QvDataLoadTest, EngineErrorsAreShownWithTheSql) {
    db->Execute("Drop Table Subt");
    TestAccount account("1001", "未改");
    EXPECT_EQ(account.LoadFirst(*db, CQvData::kWhereKey, true), 0);
    CQvDataArray records;
    EXPECT_EQ(account.LoadAll(*db, records, CQvData::kWhereChildren), 0);
    EXPECT_EQ(account.Name(), "未改");
    ASSERT_EQ(messages.All().size(), 2u);
    EXPECT_EQ(messages.All()[0].text,
              "错误1：\nSelect CLAS,DLW,RATE,KNO,NA,FZ From Subt Where KNO='1001' ");
    EXPECT_EQ(messages.All()[0].icon, platform::io::MB_ICONSTOP);
    // Children of 1001 are selected by the prefix with its dash and by level 2, which keeps
    // grandchildren out.
    EXPECT_TRUE(messages.All()[1].text.startsWith(
        "错误2：\nSelect CLAS,DLW,RATE,KNO,NA,FZ From Subt Where KNO Like '1001-*' And  CLAS=2 "
        "Order By Val("));
}

}  // namespace
