// A row change, the moves of its descendants and the moves of the references in other tables
// succeed or fail together: when the engine refuses any of the statements, catalogue and
// references are as they were and the error reaches the caller.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <ostream>

#include "platform/db/DbException.h"
#include "tests/core/catalog/CatalogFixture.h"

namespace {

struct FailureCase {
    const char* operation;
    const char* refusingTable;  // every update of this table fails
    std::function<void(platform::db::Database&)> run;
};

void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.operation;
}

class QvDataAtomicityTest : public ::testing::TestWithParam<FailureCase>, protected CatalogFixture {
protected:
    void SetUp() override {
        AddAccounts({"1001", "1001-1", "1001-1-1", "1002"});
        AddEntries({"1001-1", "1001-1-1", "1002"});
    }

    void RefuseUpdatesOf(const QString& table) {
        const QByteArray sql = "CREATE TRIGGER refuse_" + table.toLatin1() + " BEFORE UPDATE ON " +
                               table.toLatin1() + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
        ASSERT_EQ(sqlite3_exec(db->Handle(), sql.constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
};

TEST_P(QvDataAtomicityTest, AFailingStatementUndoesTheWholeChange) {
    const QStringList accounts = Accounts();
    const QStringList entries = Entries();
    RefuseUpdatesOf(GetParam().refusingTable);
    EXPECT_THROW(GetParam().run(*db), platform::db::DbException);
    EXPECT_EQ(db->TransDepth(), 0);
    EXPECT_EQ(Accounts(), accounts);
    EXPECT_EQ(Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, QvDataAtomicityTest,
    ::testing::Values(
        // The first child of a referenced parent: the references cannot move to it.
        FailureCase{
            "InsertFirstChild", "P0",
            [](platform::db::Database& db) { TestAccount("1002-1", "子").Insert(db, true); }},
        FailureCase{"ModifyCodeReferences", "P0",
                    [](platform::db::Database& db) {
                        TestAccount("1003", "新").Modify(db, TestAccount("1001"), true);
                    }},
        FailureCase{"ModifyCodeDescendants", "SUBT",
                    [](platform::db::Database& db) {
                        TestAccount("1003", "新").Modify(db, TestAccount("1001"), true);
                    }},
        FailureCase{"DeleteOnlyChildReferences", "P0",
                    [](platform::db::Database& db) { TestAccount("1001-1").Delete(db, true); }},
        FailureCase{"DeleteOnlyChildDescendants", "SUBT",
                    [](platform::db::Database& db) { TestAccount("1001-1").Delete(db, true); }}),
    [](const ::testing::TestParamInfo<FailureCase>& failure) { return failure.param.operation; });

}  // namespace
