// Validating, inserting and modifying catalogue rows, with the moves of subtrees and references.

#include <gtest/gtest.h>

#include "core/catalog/QvDataArray.h"
#include "tests/core/catalog/CatalogFixture.h"

namespace {

// Checks how a record is validated, inserted and modified, and what else changes with it. The
// tests build TestAccount or TestCustomer objects, call the method under test and read the tables
// back: a success must show in the rows, their levels and the codes in the entries, and a refusal
// must leave them unchanged. Account columns sit in typed arrays: the longs hold CLAS and DLW, the
// double holds RATE, and the texts hold KNO, NA and FZ. ModifyRecords works on several records at
// once, with one object marking the columns and another giving their values.
class QvDataEditTest : public ::testing::Test, protected CatalogFixture {};

TEST_F(QvDataEditTest, ValidationStopsAtTheFirstFailingColumn) {
    TestAccount account("1001", "");
    account.m_longValues[1] = 100;  // DLW beyond "NUMBER 0 99"
    EXPECT_FALSE(account.ValidateFields(true));
    // Columns are checked in order: DLW comes before the empty name, which is not reported yet.
    EXPECT_EQ(messages.Texts(), QStringList({"栏宽 ：“100”不合适！"}));

    messages.Clear();
    account.m_longValues[1] = 12;
    EXPECT_FALSE(account.ValidateFields(true));
    EXPECT_EQ(messages.Texts(), QStringList({"“账户名称”不能为空！"}));
    EXPECT_EQ(messages.All()[0].icon, 0);  // a plain box

    messages.Clear();
    // Rejected are an empty level between two dashes, a bar in the name, a negative rate, a blank
    // name and a code over the length limit; a rate above 1 passes.
    struct Case {
        const char* code;
        const char* name;
        double rate;
        bool valid;
    } cases[] = {
        {"1001-1", "现金", 0.5, true},
        {"1001--1", "现金", 0, false},
        {"1001", "现|金", 0, false},
        {"1001", "现金", 1.25, true},
        {"1001", "现金", -1, false},
        {"1001", "  ", 0, false},
        {"1-2-3-4-5-6-7-8-9-1011-121", "现金", 0, false},  // 26 characters exceed 25
    };
    for (const Case& c : cases) {
        TestAccount candidate(QString::fromUtf8(c.code), QString::fromUtf8(c.name));
        candidate.m_doubleValues[0] = c.rate;
        EXPECT_EQ(candidate.ValidateFields(false), c.valid) << c.code << " " << c.name;
    }
    EXPECT_TRUE(messages.Texts().isEmpty());  // nothing shown without the flag
}

// 1001 has entries but no children. Its first child takes both entries over, so they refer to a
// record at the bottom of the tree; the second child finds none left on 1001 and moves nothing.
TEST_F(QvDataEditTest, FirstChildTakesOverTheReferencesOfItsParent) {
    AddAccounts({"1001"});
    AddEntries({"1001", "1001"});
    TestAccount first("1001-1", "银行");
    ASSERT_TRUE(first.Insert(*db, true));
    EXPECT_EQ(first.Level(), 2);
    EXPECT_EQ(Entries(), QStringList({"1001-1", "1001-1"}));

    TestAccount second("1001-2", "银行二");
    ASSERT_TRUE(second.Insert(*db, true));
    EXPECT_EQ(Entries(), QStringList({"1001-1", "1001-1"}));
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2", "1001-2:2"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvDataEditTest, InsertRefusalsRollBack) {
    AddAccounts({"1001"});
    TestAccount twin("1001", "重复");
    EXPECT_FALSE(twin.Insert(*db, true));
    // FZ has no rule but holds one character: the engine refuses the row.
    TestAccount tooLong("1002", "银行");
    tooLong.m_textValues[2] = "12";
    EXPECT_FALSE(tooLong.Insert(*db, true));
    // Refused while another row holds the key: the stored row must not pass for the new one.
    TestAccount refusedTwin("1001", "银行");
    // Two reasons for refusal apply here, a taken code and a text too long for FZ; the message
    // about the fields is the one expected, not the one about the duplicate.
    refusedTwin.m_textValues[2] = "12";
    EXPECT_FALSE(refusedTwin.Insert(*db, true));
    EXPECT_EQ(messages.Texts(),
              QStringList({"产生重码，不能插入！", "插入失败，可能是某些字段不合要求！",
                           "插入失败，可能是某些字段不合要求！"}));
    EXPECT_EQ(Accounts(), QStringList({"1001:1"}));
}

class QvDataModifyTest : public QvDataEditTest {
protected:
    // 10011 and its entry are there to stay put: matching codes by the prefix 1001 without the
    // dash would move them too.
    void SetUp() override {
        AddAccounts({"1001", "1001-1", "1001-1-1", "10011", "1002"});
        AddEntries({"1001-1-1", "10011"});
    }
};

TEST_F(QvDataModifyTest, ANewCodeMovesTheSubtreeAndItsReferences) {
    TestAccount old("1001");
    TestAccount changed("1002-5", "新名");
    ASSERT_TRUE(changed.Modify(*db, old, true));
    // The prefix 1001 is replaced by 1002-5 and the levels grow by one: 1001-1-1 on level 3
    // becomes 1002-5-1-1 on level 4.
    EXPECT_EQ(Accounts(),
              QStringList({"10011:1", "1002:1", "1002-5:2", "1002-5-1:3", "1002-5-1-1:4"}));
    EXPECT_EQ(Entries(), QStringList({"10011", "1002-5-1-1"}));
    TestAccount stored("1002-5");
    ASSERT_EQ(stored.LoadFirst(*db, CQvData::kWhereKey, false), 1);
    EXPECT_EQ(stored.Name(), "新名");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvDataModifyTest, TheSameKeyRewritesOnlyTheRow) {
    TestAccount old("1001-1");
    TestAccount changed("1001-1", "改名");
    changed.m_longValues[1] = 7;
    ASSERT_TRUE(changed.Modify(*db, old, true));
    TestAccount stored("1001-1");
    stored.LoadFirst(*db, CQvData::kWhereKey, false);
    EXPECT_EQ(stored.Name(), "改名");
    EXPECT_EQ(stored.m_longValues[1], 7);
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2", "1001-1-1:3", "10011:1", "1002:1"}));
    EXPECT_EQ(Entries(), QStringList({"1001-1-1", "10011"}));
}

TEST_F(QvDataModifyTest, LongestMovedCodeMustFitTheMaximum) {
    // The subtree's longest code has 8 characters; 8 + 22 - 4 = 26 exceeds 25.
    const QString code22 = "1-2-3-4-5-6-7-8-9-1011";
    TestAccount tooLong(code22, "名");
    EXPECT_FALSE(tooLong.Modify(*db, TestAccount("1001"), true));
    EXPECT_EQ(messages.Texts(),
              QStringList({"源对象“1001”修改成“" + code22 + "”后代码超长，不能修改！"}));
    // One character less gives 8 + 21 - 4 = 25, exactly the maximum, so the move goes through.
    TestAccount fits(code22.left(21), "名");
    EXPECT_TRUE(fits.Modify(*db, TestAccount("1001"), true));
    EXPECT_EQ(Entries().first(), code22.left(21) + "-1-1");
}

TEST_F(QvDataModifyTest, RefusalsLeaveEverythingAsItWas) {
    const QStringList accounts = Accounts();
    // Codes below the source are refused even though no row has them; codes of existing rows are
    // refused as duplicates, the source's own parent included.
    struct Case {
        const char* old;
        const char* code;
        const char* message;
    } cases[] = {
        {"1003", "1004", "源对象“1003”已不存在，不能修改！"},
        {"1001", "1001-5", "源对象“1001”不能修改成它的下级代码“1001-5”！"},
        {"1001", "1001-1-1-2", "源对象“1001”不能修改成它的下级代码“1001-1-1-2”！"},
        {"1001", "1002", "目标代码“1002”产生重码，不能修改！"},
        {"1001-1", "1001", "目标代码“1001”产生重码，不能修改！"},
    };
    for (const Case& c : cases) {
        messages.Clear();
        TestAccount changed(QString::fromUtf8(c.code), "名");
        EXPECT_FALSE(changed.Modify(*db, TestAccount(QString::fromUtf8(c.old)), true)) << c.code;
        EXPECT_EQ(messages.Texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(Accounts(), accounts);
        EXPECT_EQ(Entries(), QStringList({"1001-1-1", "10011"}));
    }
}

TEST_F(QvDataModifyTest, ARowTheEngineRefusesRestoresTheOldRow) {
    TestAccount changed("1001", "改名");
    changed.m_textValues[2] = "12";  // FZ holds one character: the engine refuses the row
    EXPECT_FALSE(changed.Modify(*db, TestAccount("1001"), true));
    EXPECT_EQ(messages.Texts(), QStringList({"修改失败，可能是某些字段不合要求！"}));
    TestAccount stored("1001");
    ASSERT_EQ(stored.LoadFirst(*db, CQvData::kWhereKey, false), 1);
    // This is the name the row had from the fixture: the rejected write neither changed it nor
    // lost the row.
    EXPECT_EQ(stored.Name(), "名1001");
}

// Apostrophes pass through insert, load, child code, modify and delete here, because a statement
// that put the text into its SQL unescaped would end the literal at the first one.
TEST_F(QvDataEditTest, ApostrophesAreStoredAndFoundUnchanged) {
    const QString code = "O'1";
    const QString name = "O'Brien's";
    TestCustomer customer(1, code, name);
    ASSERT_TRUE(customer.Insert(*db, true));
    TestCustomer child(1, code + "-1", "child's");
    ASSERT_TRUE(child.Insert(*db, true));

    TestCustomer found(1, code);
    ASSERT_EQ(found.LoadFirst(*db, CQvData::kWhereSubtree, true), 2);
    EXPECT_EQ(found.Name(), name);
    EXPECT_EQ(TestCustomer(1, code).GetNextChildCode(*db), code + "-2");

    TestCustomer renamed(1, "D'2", name);
    ASSERT_TRUE(renamed.Modify(*db, TestCustomer(1, code), true));
    EXPECT_EQ(Column(*db, "Select KNO,NA From KH Order By KNO"),
              QStringList({"D'2:O'Brien's", "D'2-1:child's"}));
    ASSERT_TRUE(TestCustomer(1, "D'2").Delete(*db, true));
    EXPECT_TRUE(Column(*db, "Select KNO,NA From KH").isEmpty());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvDataEditTest, SeveralRecordsTakeTheFlaggedValues) {
    AddAccounts({"1001", "1002", "1003"});
    CQvDataArray records;
    for (const char* code : {"1001", "1003", "1009"}) records.Add(TestAccount(code));
    // A column is written when its flag is 1. The code and the name have no flag set, so the texts
    // "ignored" in values must not reach the rows.
    TestAccount flags;
    flags.m_longValues[1] = 1;    // DLW
    flags.m_textValues[2] = "1";  // FZ
    TestAccount values("ignored", "ignored");
    values.m_longValues[1] = 40;
    values.m_textValues[2] = "2";
    TestAccount().ModifyRecords(*db, flags, values, records);
    ASSERT_EQ(records.GetSize(), 2);  // 1009 does not exist
    // 1002 keeps 0 because it was not among the records.
    EXPECT_EQ(Column(*db, "Select KNO,DLW From Subt Order By KNO"),
              QStringList({"1001:40", "1002:0", "1003:40"}));
    EXPECT_EQ(Column(*db, "Select KNO,NA From Subt Where FZ='2' Order By KNO"),
              QStringList({"1001:名1001", "1003:名1003"}));
}

}  // namespace
