// The catalogues' writes are whole or nothing: a code that would belong to two rows leaves the
// catalogue and the rows that follow a renamed code as they were.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "business/cash/CashAccounts.h"
#include "business/warehouses/Warehouses.h"
#include "core/data/SingleQueries.h"
#include "tests/business/support/BusinessScript.h"

namespace {

// Calls the cash account and warehouse writes directly on a data file in a temporary directory and
// counts rows afterwards. SetUp builds the file and empties the tables involved, so the counts
// cover just what a test has inserted. Both tests follow one path: rename onto a taken code, check
// that the catalogue and its dependent rows are unchanged, then rename to a free code and check
// that the dependent rows followed.
class CatalogWritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.path() + QStringLiteral("/2007.CHD");
        ASSERT_TRUE(MakeBusinessDataFile(path));
        db = platform::db::Database::Open(path);
        for (const char* table : {"MoneyDir", "MoneySheet", "GdLib", "P3", "BenToZw"})
            db->Execute(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
    }
    qint32 Count(const QString& sql) { return QuerySingleLong(*db, sql); }

    // Declared before db, so it is destroyed after it: the file is closed before its directory is
    // removed.
    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};

TEST_F(CatalogWritesTest, CashAccountCodesStayUniqueAndSettlementLinesFollowARename) {
    ASSERT_TRUE(InsertCashAccount("1", "现金", "", *db));
    ASSERT_TRUE(InsertCashAccount("2", "银行", "", *db));
    EXPECT_FALSE(InsertCashAccount("2", "重复", "", *db));
    EXPECT_EQ(Count("Select Count(*) From MoneyDir"), 2);
    db->Execute(QStringLiteral("Insert Into MoneySheet(KNo,JNo,My) Values('1','000001',5)"));

    // Renamed onto another account's code: the account and its settlement line stay.
    EXPECT_FALSE(UpdateCashAccount("1", "2", "现金", "", *db));
    EXPECT_EQ(Count("Select Count(*) From MoneyDir Where KNO='1' And NA='现金'"), 1);
    EXPECT_EQ(Count("Select Count(*) From MoneySheet Where KNO='1'"), 1);
    // A refused rename must also end its transaction; one left open would take in the writes that
    // come after it.
    EXPECT_EQ(db->TransDepth(), 0);

    ASSERT_TRUE(UpdateCashAccount("1", "3", "库存现金", "", *db));
    EXPECT_EQ(Count("Select Count(*) From MoneyDir Where KNO='3' And NA='库存现金'"), 1);
    EXPECT_EQ(Count("Select Count(*) From MoneySheet Where KNO='3'"), 1);
}

TEST_F(CatalogWritesTest, AWarehouseRenamedOntoAnotherKeepsItsDocumentsAndCosts) {
    for (const char* code : {"01", "02"}) {
        WarehouseRecord record;
        record.m_sCode = QString::fromLatin1(code);
        record.m_sName = QStringLiteral("库%1").arg(QLatin1String(code));
        ASSERT_EQ(InsertWarehouse(record, *db), 1);
    }
    // One goods line and one cost row under 01 are the rows that have to follow the warehouse's
    // code.
    db->Execute(QStringLiteral("Insert Into P3(CNO,KNO,RN) Values('01','A',1)"));
    db->Execute(QStringLiteral("Insert Into BenToZw(CNO,KNO,MY) Values('01','A',3)"));

    WarehouseRecord old;
    old.m_sCode = QStringLiteral("01");
    old.m_sName = QStringLiteral("库01");
    WarehouseRecord renamed = old;
    renamed.m_sCode = QStringLiteral("02");
    // The return value counts changed rows: 0 for a refusal, 1 for a rename.
    EXPECT_EQ(ModifyWarehouse(old, renamed, *db), 0);
    EXPECT_EQ(Count("Select Count(*) From GdLib Where KNO='01'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P3 Where CNO='01'"), 1);
    EXPECT_EQ(Count("Select Count(*) From BenToZw Where CNO='01'"), 1);
    EXPECT_EQ(db->TransDepth(), 0);

    // The refusal changed nothing, so old still describes the stored row and can be used again.
    renamed.m_sCode = QStringLiteral("03");
    ASSERT_EQ(ModifyWarehouse(old, renamed, *db), 1);
    EXPECT_EQ(Count("Select Count(*) From P3 Where CNO='03'"), 1);
    EXPECT_EQ(Count("Select Count(*) From BenToZw Where CNO='03'"), 1);
}

}  // namespace
