// Proposing the next child code and copying subtrees within a file and between files.

#include <gtest/gtest.h>

#include "tests/core/catalog/CatalogFixture.h"

namespace {

// Covers two related operations: proposing the code for a new child, and copying a subtree with
// PasteSubtree. The object called holds the wanted code; the first database receives the rows, the
// second supplies them, and the source record names the top of the copied subtree. Source and
// target being the same record in the same file asks for a sibling copy under the next code;
// otherwise an existing target code is refused. On success the object holds the code and name of
// the copy's top record.
class QvDataPasteTest : public ::testing::Test, protected CatalogFixture {};

// Last segments are compared as numbers, so 10 beats 2 and gives 11. 1001-10-5 counts only for its
// parent 1001-10, and an empty code proposes a top-level one, 1002 + 1 = 1003.
TEST_F(QvDataPasteTest, NextChildCodeFollowsTheLargestSegment) {
    AddAccounts({"1001", "1001-1", "1001-2", "1001-10", "1001-10-5", "1002"});
    EXPECT_EQ(TestAccount("1001").GetNextChildCode(*db), "1001-11");
    EXPECT_EQ(TestAccount("1002").GetNextChildCode(*db), "1002-1");
    EXPECT_EQ(TestAccount("").GetNextChildCode(*db), "1003");
    EXPECT_EQ(TestAccount("1001-10").GetNextChildCode(*db), "1001-10-6");
}

TEST_F(QvDataPasteTest, PastingOntoItselfMakesSiblingCopies) {
    AddAccounts({"1001", "1001-1", "1001-1-1", "1001-2"});
    for (int i = 0; i < 2; ++i) {
        TestAccount source("1001-1");
        TestAccount target("1001-1");
        ASSERT_TRUE(target.PasteSubtree(*db, *db, source, true));
        // 1001-2 is the largest sibling at first, so the copies become 1001-3 and then 1001-4.
        EXPECT_EQ(target.Code(), i == 0 ? "1001-3" : "1001-4");
    }
    // Only the top row of a copy gets the prefix in its name; rows below it keep theirs.
    EXPECT_EQ(Column(*db, "Select KNO,NA From Subt Where KNO Like '1001-*' Order By KNO"),
              QStringList({"1001-1:名1001-1", "1001-1-1:名1001-1-1", "1001-2:名1001-2",
                           "1001-3:复件：名1001-1", "1001-3-1:名1001-1-1", "1001-4:复件：名1001-1",
                           "1001-4-1:名1001-1-1"}));

    // A copy of a copy keeps a single prefix.
    TestAccount copy("1001-3");
    ASSERT_TRUE(copy.PasteSubtree(*db, *db, TestAccount("1001-3"), true));
    EXPECT_EQ(copy.Name(), "复件：名1001-1");
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvDataPasteTest, ASubtreeGoesUnderANewCodeWithLevelsAndValues) {
    AddAccounts({"1001", "1001-1", "1001-1-1", "1002"});
    db->Execute("Update Subt Set DLW=9,FZ='1' Where KNO='1001-1'");
    TestAccount target("1002-3");
    ASSERT_TRUE(target.PasteSubtree(*db, *db, TestAccount("1001-1"), true));
    EXPECT_EQ(target.Code(), "1002-3");
    EXPECT_EQ(target.Name(), "名1001-1");
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2", "1001-1-1:3", "1002:1", "1002-3:2",
                                       "1002-3-1:3"}));
    EXPECT_EQ(Column(*db, "Select DLW,FZ From Subt Where KNO='1002-3'"), QStringList({"9:1"}));
}

TEST_F(QvDataPasteTest, FromAnotherFileIntoTheSameCode) {
    AddAccounts({"1001", "1001-1"});
    std::unique_ptr<platform::db::Database> other = OpenNew("2023.kvd");
    AddAccounts(*other, {"1001", "2001", "2001-1"});
    TestAccount target("2001");
    // Target and source codes match, but the files differ, so 2001 is kept instead of becoming a
    // sibling copy.
    ASSERT_TRUE(target.PasteSubtree(*db, *other, TestAccount("2001"), true));
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2", "2001:1", "2001-1:2"}));

    // The same code exists in the target file: never overwritten.
    TestAccount existing("1001");
    EXPECT_FALSE(existing.PasteSubtree(*db, *other, TestAccount("1001"), true));
    TestAccount missing("3001");
    EXPECT_FALSE(missing.PasteSubtree(*db, *other, TestAccount("2009"), true));
    // Onto another existing record of the same file.
    TestAccount occupied("1001-1");
    EXPECT_FALSE(occupied.PasteSubtree(*db, *db, TestAccount("2001"), true));
    EXPECT_EQ(messages.Texts(),
              QStringList({"目标对象“1001”已存在，不能覆盖！", "源对象“2009”已不存在，不能粘贴！",
                           "目标对象“1001-1”已存在，不能覆盖！"}));
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2", "2001:1", "2001-1:2"}));
}

TEST_F(QvDataPasteTest, AFailingDescendantDoesNotStopTheOthers) {
    AddAccounts({"1001", "1001-1", "1001-2", "1001-3"});
    AddAccounts({"5-1"});  // occupies the place of the second copied child
    TestAccount target("5");
    ASSERT_TRUE(target.PasteSubtree(*db, *db, TestAccount("1001"), true));
    EXPECT_EQ(messages.Texts(), QStringList({"产生重码，不能插入！"}));
    // 5-1 keeps its own name 名5-1, while 1001-2 and 1001-3 still arrive as 5-2 and 5-3; the result
    // is true all the same.
    EXPECT_EQ(Column(*db, "Select KNO,NA From Subt Where KNO Like '5*' Order By KNO"),
              QStringList({"5:名1001", "5-1:名5-1", "5-2:名1001-2", "5-3:名1001-3"}));
}

}  // namespace
