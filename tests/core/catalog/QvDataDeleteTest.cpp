// Deleting catalogue rows: whole subtrees, referenced only children handing everything up, and
// the refusals.

#include <gtest/gtest.h>

#include "tests/core/catalog/CatalogFixture.h"

namespace {

// Exercises record deletion on a small tree: 1001 with a child and a grandchild, 1002 alone, and
// 10011, which begins with the digits of 1001 but is not below it, since a dash separates the
// levels. Tests add entries that refer to codes, call Delete or CheckDelete, then compare the rows
// as code:level, the codes in the entries and the messages shown. An unreferenced subtree is
// removed; a referenced one can go only when the record is its parent's sole child.
class QvDataDeleteTest : public ::testing::Test, protected CatalogFixture {
protected:
    void SetUp() override { AddAccounts({"1001", "1001-1", "1001-1-1", "10011", "1002"}); }
};

TEST_F(QvDataDeleteTest, AnUnreferencedRecordGoesWithItsSubtree) {
    AddEntries({"10011"});
    TestAccount account("1001");
    ASSERT_TRUE(account.Delete(*db, true));
    EXPECT_EQ(Accounts(), QStringList({"10011:1", "1002:1"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvDataDeleteTest, AReferencedOnlyChildHandsItsSubtreeAndReferencesUp) {
    AddEntries({"1001-1", "1001-1-1"});
    TestAccount account("1001-1");
    ASSERT_TRUE(account.Delete(*db, true));
    // Codes below 1001 lose one level: 1001-1-1 becomes 1001-1 with level 2, and the entry on
    // 1001-1 moves to 1001.
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2", "10011:1", "1002:1"}));
    EXPECT_EQ(Entries(), QStringList({"1001", "1001-1"}));
    EXPECT_EQ(account.Code(), "1001");  // left carrying the parent's code
    EXPECT_EQ(account.Level(), 1);
}

TEST_F(QvDataDeleteTest, ReferencedRecordsWithoutASingleHeirAreRefused) {
    AddAccounts({"1001-2"});
    AddEntries({"1001-1-1", "1002", "10011"});
    struct Case {
        const char* code;
        const char* message;
    } cases[] = {
        {"1001-1", "“1001-1”已被引用，不能删除！"},  // has a sibling 1001-2
        {"1001", "“1001”已被引用，不能删除！"},      // top level, with descendants
        {"1002", "“1002”已被引用，不能删除！"},      // top level, alone
        {"", "“”已不存在！"},
    };
    const QStringList accounts = Accounts();
    for (const Case& c : cases) {
        messages.Clear();
        TestAccount account(QString::fromUtf8(c.code));
        EXPECT_FALSE(account.Delete(*db, true)) << c.code;
        EXPECT_EQ(messages.Texts(), QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(Accounts(), accounts);
    }
    EXPECT_EQ(Entries(), QStringList({"1001-1-1", "10011", "1002"}));
}

TEST_F(QvDataDeleteTest, TheOnlyTopLevelRecordThatIsReferencedStays) {
    // Only 1001 and its child remain, so 1001 has no sibling; it is still refused, because a
    // top-level record has no parent to take the references.
    db->Execute("Delete From Subt Where KNO<>'1001' And KNO<>'1001-1'");
    AddEntries({"1001-1"});
    QString message;
    TestAccount account("1001");
    EXPECT_EQ(account.CheckDelete(*db, message), CQvData::kDeleteRefused);
    EXPECT_EQ(message, "“1001”已被引用，不能删除！");
    // Without the flag the refusal is only returned, with no message shown.
    EXPECT_FALSE(account.Delete(*db, false));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Accounts(), QStringList({"1001:1", "1001-1:2"}));
}

TEST_F(QvDataDeleteTest, AReferencedRecordThatIsGoneIsReported) {
    AddEntries({"1001-7"});
    QString message;
    EXPECT_EQ(TestAccount("1001-7").CheckDelete(*db, message), CQvData::kDeleteRefused);
    EXPECT_EQ(message, "“1001-7”已不存在！");
}

// In a Like pattern # matches a digit and * matches any run of characters, so an unescaped 1#-*
// would also take 15-1 and 12-1. Those rows must survive both deletions.
TEST_F(QvDataDeleteTest, WildcardsInACodeMatchOnlyThemselves) {
    for (const char* code : {"1#", "1#-1", "15", "15-1", "1*", "1*-1", "12-1"}) {
        db->Execute(QString("Insert Into KH(YW,CLAS,KNO,NA) Values (1,%1,'%2','n')")
                        .arg(QString(code).count('-') + 1)
                        .arg(code));
    }
    ASSERT_TRUE(TestCustomer(1, "1#").Delete(*db, true));
    ASSERT_TRUE(TestCustomer(1, "1*").Delete(*db, true));
    EXPECT_EQ(Column(*db, "Select KNO,CLAS From KH Order By KNO"),
              QStringList({"12-1:2", "15:1", "15-1:2"}));
}

}  // namespace
