// The card record over a year data file: loading with the derived names and balances, listing
// below a group account, comparing, and the save that replaces a card whole or not at all.

#include "assets/cards/model/AssetCardRecord.h"
#include "platform/db/DbException.h"
#include "platform/io/Clock.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

class AssetCardRecordTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* row : {"161,固定资产", "161-01,房屋", "161-01-02,仓库", "1610,其他",
                                "165,累计折旧", "165-1,房屋折旧", "521,管理费用"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','%2',1)")
                             .arg(QString::fromUtf8(row).section(u',', 0, 0),
                                  QString::fromUtf8(row).section(u',', 1, 1)));
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }
    void Post(const char* code, int side, double amount, const char* mark = "4",
              const char* month = "01") {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('2007%5','0001',1,'','%1',%2,%3,0,'%4','%5','101',"
                                    "'0','0')")
                         .arg(QLatin1String(code))
                         .arg(side)
                         .arg(amount)
                         .arg(QLatin1String(mark), QLatin1String(month)));
    }
    void Card(const char* code, const char* mo = "", const char* k = "0") {
        Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,K,nu) Values('%1','%2','%3',1)")
                         .arg(QLatin1String(code), QLatin1String(mo), QLatin1String(k)));
    }
};

TEST_F(AssetCardRecordTest, ListsTheSubtreeOfTheGroupAccountWithNames) {
    for (const char* code : {"161-01-02", "1610", "161", "161-01", "161-09"}) Card(code);
    AssetCardRecord record;
    CTextArray codes, names;
    ASSERT_EQ(record.ListCodes("161", codes, names, Db()), 3);
    EXPECT_EQ(codes.GetAt(0), "161-01");
    EXPECT_EQ(codes.GetAt(1), "161-01-02");
    EXPECT_EQ(codes.GetAt(2), "161-09");
    EXPECT_EQ(names.GetAt(0), "房屋");
    EXPECT_EQ(names.GetAt(1), "仓库");
    EXPECT_EQ(names.GetAt(2), "");  // not in the chart
    ASSERT_EQ(record.ListCodes("", codes, names, Db()), 5);
    EXPECT_EQ(codes.GetAt(0), "161");
    EXPECT_EQ(codes.GetAt(4), "1610");
    EXPECT_EQ(names.GetAt(4), "其他");
    // A quote in the group code is a text, not SQL.
    EXPECT_EQ(record.ListCodes("16'1", codes, names, Db()), 0);
}

// Each card shows its own accumulated depreciation in the month a run proposes today (March):
// cards sharing an account what their method gave them in January and February, never more
// together than the account holds; a card alone on its account the account's balance.
TEST_F(AssetCardRecordTest, LoadsDetailsAndEachCardsOwnAccumulatedDepreciation) {
    platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
    Card("161-01", "165-1");
    Card("161-01-02", "165-1");
    // Straight line over five years from January: 100 and 200 a month.
    Db().Execute(QStringLiteral("Update AST Set BT='200612',uy=5,zt=1,zy=0"));
    Post("161-01", 1, 6000);
    Post("161-01", 1, 500, "0");  // not posted
    Post("161-01-02", 1, 12000);
    Post("165-1", -1, 120);
    Post("165-1", 1, 20);
    const struct {
        const char* posted;  // credited to 165-1 beside its 100, in the month given
        const char* month;
        double first, second;
    } cases[] = {
        {"0", "01", 33.33, 66.66},  // 100 shared as 200 to 400, in cents down
        {"500", "02", 200, 400},    // 600 holds what both were given
        {"300", "04", 200, 400},    // April is after the month shown
    };
    AssetCardRecord first, second;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.posted);
        Post("165-1", -1, QString::fromLatin1(c.posted).toDouble(), "4", c.month);
        ASSERT_TRUE(first.Load(true, "161-01", Db()));
        ASSERT_TRUE(second.Load(true, "161-01-02", Db()));
        EXPECT_NEAR(first.depreciated, c.first, 0.000001);
        EXPECT_NEAR(second.depreciated, c.second, 0.000001);
    }
    EXPECT_DOUBLE_EQ(first.cost, 6000);
    EXPECT_DOUBLE_EQ(second.cost, 12000);
    EXPECT_EQ(first.name, "固定资产/房屋");
    EXPECT_EQ(second.moName, "累计折旧/房屋折旧");
    EXPECT_EQ(second.zoName, "");

    // A stored method text "2" loads as code 2, an empty one as 0.
    Db().Execute(QStringLiteral("Update AST Set K='2' Where KNO='161-01'"));
    Db().Execute(QStringLiteral("Update AST Set K='' Where KNO='161-01-02'"));
    ASSERT_TRUE(first.Load(true, "161-01", Db()));
    ASSERT_TRUE(second.Load(true, "161-01-02", Db()));
    EXPECT_EQ(first.K, 2);
    EXPECT_EQ(second.K, 0);

    // Alone on 165, a card shows what the account holds, a correction by hand included.
    Card("161-09", "165");
    Post("165", -1, 77.5);
    AssetCardRecord alone;
    ASSERT_TRUE(alone.Load(true, "161-09", Db()));
    EXPECT_DOUBLE_EQ(alone.depreciated, 77.5);

    Card("161-08");
    AssetCardRecord orphan;
    ASSERT_TRUE(orphan.Load(true, "161-08", Db()));
    EXPECT_EQ(orphan.name, "");
    EXPECT_DOUBLE_EQ(orphan.depreciated, 0);
    EXPECT_FALSE(orphan.Load(true, "161-77", Db()));
    EXPECT_TRUE(orphan.KNO.isEmpty());
}

TEST_F(AssetCardRecordTest, IsSameComparesNumbersWithinAMillionthAndTextsExactly) {
    AssetCardRecord a, b;
    a.mmy = 100.0000001;
    b.mmy = 100.0;
    a.bz = b.bz = "a";
    EXPECT_TRUE(a.IsSame(b));
    b.bz = "a ";
    EXPECT_TRUE(a.IsDifferent(b));
    b = a;
    b.depreciated = 0.00001;
    EXPECT_TRUE(a.IsDifferent(b));
    b = a;
    b.zoName = "x";
    EXPECT_TRUE(a.IsDifferent(b));
}

TEST_F(AssetCardRecordTest, SaveReplacesTheRowInOneTransaction) {
    Card("161-01");
    Card("161-01");
    AssetCardRecord card;
    card.KNO = "161-01";
    card.K = 3;
    card.nu = 2;
    card.my = 7.25;
    card.bz = "O'Neil's desk";
    card.Save(Db());
    EXPECT_EQ(Count("Select Count(*) From AST Where KNO='161-01'"), 1);
    AssetCardRecord loaded;
    ASSERT_TRUE(loaded.Load(true, "161-01", Db()));
    EXPECT_EQ(loaded.bz, "O'Neil's desk");
    EXPECT_EQ(loaded.K, 3);
    EXPECT_DOUBLE_EQ(loaded.my, 7.25);

    // A refused insert (remark over 250 bytes) leaves the old row.
    card.bz = QString(251, u'x');
    EXPECT_THROW(card.Save(Db()), platform::db::DbException);
    ASSERT_TRUE(loaded.Load(true, "161-01", Db()));
    EXPECT_EQ(loaded.bz, "O'Neil's desk");
    AssetCardRecord::Delete("161-01", Db());
    EXPECT_EQ(Count("Select Count(*) From AST"), 0);
}

}  // namespace
