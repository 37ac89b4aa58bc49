// Entry types: the account-pattern rule, a voucher's lines checked against own and reverse
// directions, overlap of entry types, and codes kept unique by counting.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"

namespace {

// The sign of each amount picks the side: {"61", -10} becomes a credit line with side -1 and
// amount 10. A zero amount gets side 1, so it still yields a line.
CVoucherLineArray Lines(std::initializer_list<std::pair<const char*, double>> lines) {
    CVoucherLineArray array;
    for (const auto& [account, amount] : lines)
        array.Add({QStringLiteral("摘要"), QString::fromLatin1(account), amount < 0 ? -1 : 1,
                   std::abs(amount), 0, QString()});
    return array;
}

TEST(EntryTypes, PatternsMatchAccountsAndTheirSubAccounts) {
    struct Case {
        const char* list;
        const char* account;
        bool belongs;
    };
    // Sub-accounts start after "-", so "51" takes in "51-1" but not "512". "5?" stands for exactly
    // one more character, yet "51-2" belongs because its parent "51" matches. ";" separates
    // alternatives, and an empty list holds no account.
    const Case cases[] = {
        {"51", "51", true},      {"51", "51-1", true},   {"51", "51-1-3", true},
        {"51", "512", false},    {"5*", "512", true},    {"5*", "5", true},
        {"5?", "51", true},      {"5?", "51-2", true},   {"5?", "5", false},
        {"5?", "512", false},    {"", "51", false},      {"*01", "1001", true},
        {"*01", "6601-2", true}, {"*01", "1002", false}, {"61;51", "51-9", true},
        {"1?0*", "1101", true},
    };
    for (const Case& c : cases) {
        // A line on the debit side belongs when the debit list holds it.
        const CVoucherLineArray lines = Lines({{c.account, 10}, {"9", -10}});
        // The credit side is "9" in both the type and the voucher, so only the debit list decides
        // the outcome.
        EXPECT_EQ(MatchEntryType(c.list, "9", lines) > 0, c.belongs) << c.list << " " << c.account;
    }
    EXPECT_TRUE(WildcardMatch("", ""));
    EXPECT_FALSE(WildcardMatch("1", ""));
}

class EntryTypeStore : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp before a database is created, and gtest then skips the
        // test body, which would dereference a null db.
        ASSERT_TRUE(dir.isValid());
        db = platform::db::Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
        CreateLedgerTables(*db);
        // The tests rely on an empty table: the first free code must be "0001" and the number of
        // loaded types is checked.
        db->Execute(QStringLiteral("Delete From Flxz"));
    }
    // Members are destroyed in reverse order, so db is released before the directory holding its
    // file is removed; keep dir declared first.
    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};

TEST_F(EntryTypeStore, VouchersCheckedAgainstBothDirections) {
    EntryTypeRecord violated;
    // With no entry type stored there is nothing to violate, so the voucher passes.
    EXPECT_EQ(CheckVoucherEntryTypes(Lines({{"51", 10}, {"61", -10}}), *db, violated), 1);
    // The last two fields rule the type's own direction and its reverse: 1 allows and 0 forbids.
    // Here debit 51 with credit 61 is allowed, and debit 61 with credit 51 is refused.
    ASSERT_EQ(InsertEntryType({"0001", "材料入库", "51", "61", 1, 0}, *db), 1);
    struct Case {
        std::initializer_list<std::pair<const char*, double>> lines;
        int passes;
    };
    const Case ownAllowedReverseForbidden[] = {
        {{{"51", 10}, {"61", -10}}, 1},
        {{{"51", 10}, {"52", 5}, {"61", -10}, {"62", -5}}, 0},  // mixed on both sides
        {{{"51", 10}, {"61", -5}, {"62", -5}}, 1},
        {{{"61", 10}, {"51", -10}}, 0},             // the reverse direction
        {{{"61", 10}, {"51", 0}, {"52", -10}}, 1},  // a zero line takes no part
        {{{"71", 10}, {"72", -10}}, 1},
    };
    for (const Case& c : ownAllowedReverseForbidden) {
        // A passing check is expected to leave the code empty, so a "0001" from the previous case
        // must not remain.
        violated.Clear();
        EXPECT_EQ(CheckVoucherEntryTypes(Lines(c.lines), *db, violated), c.passes);
        EXPECT_EQ(violated.code, c.passes ? "" : "0001");
    }
    // Now the own direction is forbidden, while 2 in the reverse field does not refuse a voucher,
    // so the two outcomes swap.
    ASSERT_EQ(ModifyEntryType("0001", {"0001", "材料入库", "51", "61", 0, 2}, *db), 1);
    EXPECT_EQ(CheckVoucherEntryTypes(Lines({{"51", 10}, {"61", -10}}), *db, violated), 0);
    EXPECT_EQ(violated.name, "材料入库");
    EXPECT_EQ(CheckVoucherEntryTypes(Lines({{"61", 10}, {"51", -10}}), *db, violated), 1);
}

TEST_F(EntryTypeStore, CodesStayUnique) {
    EXPECT_EQ(NextEntryTypeCode(*db), "0001");
    // The apostrophe checks that a name survives being written to SQL and read back.
    ASSERT_EQ(InsertEntryType({"0001", "O'Neil", "51", "61", 1, 1}, *db), 1);
    ASSERT_EQ(InsertEntryType({"0002", "二", "52", "62", 1, 2}, *db), 1);
    EXPECT_EQ(NextEntryTypeCode(*db), "0003");
    QString refusal;
    EXPECT_EQ(InsertEntryType({"0001", "重", "", "", 1, 1}, *db, &refusal), 0);
    EXPECT_EQ(refusal, "该顺序码已被使用！");
    // Renumbering 0002 to a code another type holds is refused; the load below shows that both
    // records kept their contents.
    EXPECT_EQ(ModifyEntryType("0002", {"0001", "改", "", "", 1, 1}, *db, &refusal), 0);
    EXPECT_EQ(refusal, "目标顺序码已存在！");
    CEntryTypeArray types;
    ASSERT_EQ(LoadEntryTypes(types, *db), 2);
    EXPECT_EQ(types.GetAt(0), (EntryTypeRecord{"0001", "O'Neil", "51", "61", 1, 1}));
    EXPECT_EQ(types.GetAt(1).name, "二");
    EntryTypeRecord read;
    EXPECT_TRUE(ReadEntryType(read, "0002", *db));
    EXPECT_EQ(read.reverse, 2);
    EXPECT_EQ(DeleteEntryType("0002", *db), 1);
    EXPECT_FALSE(ReadEntryType(read, "0002", *db));
}

TEST(EntryTypes, OverlapIsFoundBetweenAllowedDirections) {
    EXPECT_EQ(PatternListsOverlap("51-1", "61", "51", "6*"), 0);
    EXPECT_EQ(PatternListsOverlap("51;52", "61", "51", "61"), 1);
    CEntryTypeArray types;
    types.Add({"0001", "a", "51", "61", 1, 2});
    types.Add({"0002", "b", "71", "72", 1, 1});
    // The reverse of 0003 is 0001's own direction; only allowed directions take part.
    types.Add({"0003", "c", "61", "51", 0, 2});
    // Starting at -1 makes the index 0 expected below proof that the search wrote it.
    int first = -1, second = -1;
    // The result is 1 while no pair overlaps and 0 once one is found, with the pair's indexes in
    // first and second.
    EXPECT_EQ(FindOverlappingEntryTypes(types, first, second), 1);
    // Allowing the reverse of 0003 gives it debit 51 and credit 61, the same as 0001, so indexes 0
    // and 2 are reported.
    types.ElementAt(2).reverse = 1;
    EXPECT_EQ(FindOverlappingEntryTypes(types, first, second), 0);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 2);
}

}  // namespace
