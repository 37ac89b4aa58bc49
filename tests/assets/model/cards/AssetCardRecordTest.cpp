// The card record over a year data file: loading with the derived names and balances, listing
// below a group account, comparing, and the save that replaces a card whole or not at all.

#include "assets/cards/model/AssetCardRecord.h"
#include "platform/db/DbException.h"
#include "platform/db/PreparedStatement.h"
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
              const char* month = "01", const char* memo = "") {
        platform::db::PreparedStatement insert(
            Db(), QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                 "Values(?,'0001',1,?,?,?,?,0,?,?,'101','0','0')"));
        insert.BindText(1, QStringLiteral("2007%101").arg(QLatin1String(month)));
        insert.BindText(2, QString::fromUtf8(memo));
        insert.BindText(3, QLatin1String(code));
        insert.BindLong(4, side);
        insert.BindDouble(5, amount);
        insert.BindText(6, QLatin1String(mark));
        insert.BindText(7, QLatin1String(month));
        insert.Execute();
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

// Each card shows its own accumulated depreciation from every posted line of the file, whatever
// today's date: on a shared account its opening and the lines whose memo names it, and a share of
// what the account holds beyond what the records tell; alone on its account, what the account
// holds. A line naming a code that is no card on the account counts for none.
TEST_F(AssetCardRecordTest, LoadsDetailsAndEachCardsOwnAccumulatedDepreciation) {
    Card("161-01", "165-1");
    Card("161-01-02", "165-1");
    // Straight line over five years from January: 100 and 200 a month; the first opened the
    // year with 150.
    Db().Execute(QStringLiteral("Update AST Set BT='200612',uy=5,zt=1,zy=0"));
    Db().Execute(QStringLiteral("Update AST Set my=150 Where KNO='161-01'"));
    Post("161-01", 1, 6000);
    Post("161-01", 1, 500, "0");  // not posted
    Post("161-01-02", 1, 12000);
    Post("165-1", -1, 150);
    Post("165-1", -1, 100, "4", "01", "计提01月折旧(161-01)");
    Post("165-1", -1, 200, "4", "01", "计提01月折旧(161-01-02)");
    Post("165-1", -1, 100, "0", "02", "计提02月折旧(161-01)");  // not posted
    Post("165-1", 1, 30, "4", "03", "调整（161-01-02） ");
    Post("165-1", -1, 50, "4", "03", "出售转销(161-09)");  // no card of this account
    AssetCardRecord first, second;
    for (const QDate today : {QDate(2007, 1, 5), QDate(2009, 12, 31)}) {
        SCOPED_TRACE(today.toString().toStdString());
        platform::io::SetNowForTests(QDateTime(today, QTime(8, 0)));
        ASSERT_TRUE(first.Load(true, "161-01", Db()));
        ASSERT_TRUE(second.Load(true, "161-01-02", Db()));
        EXPECT_DOUBLE_EQ(first.depreciated, 250);
        EXPECT_DOUBLE_EQ(second.depreciated, 170);
    }
    EXPECT_DOUBLE_EQ(first.cost, 6000);
    EXPECT_DOUBLE_EQ(second.cost, 12000);
    EXPECT_EQ(first.name, "固定资产/房屋");
    EXPECT_EQ(second.moName, "累计折旧/房屋折旧");
    EXPECT_EQ(second.zoName, "");

    // An opening typed and not yet saved counts as the card stands.
    second.my = 20;
    second.LoadDepreciation(Db());
    EXPECT_DOUBLE_EQ(second.depreciated, 190);

    // 60 credited without a card's name: shared by what the records lack of what the method
    // gave each card through March (300 and 600): 50 and 430, an eighth of each.
    Post("165-1", -1, 60, "4", "03");
    ASSERT_TRUE(first.Load(true, "161-01", Db()));
    ASSERT_TRUE(second.Load(true, "161-01-02", Db()));
    EXPECT_DOUBLE_EQ(first.depreciated, 256.25);
    EXPECT_DOUBLE_EQ(second.depreciated, 223.75);

    // A stored method text "2" loads as code 2, an empty one as 0.
    Db().Execute(QStringLiteral("Update AST Set K='2' Where KNO='161-01'"));
    Db().Execute(QStringLiteral("Update AST Set K='' Where KNO='161-01-02'"));
    ASSERT_TRUE(first.Load(true, "161-01", Db()));
    ASSERT_TRUE(second.Load(true, "161-01-02", Db()));
    EXPECT_EQ(first.K, 2);
    EXPECT_EQ(second.K, 0);

    // Alone on 165, a card shows what the account holds, a correction by hand included, but not
    // what a line naming another card holds.
    Card("161-09", "165");
    Db().Execute(QStringLiteral("Update AST Set my=999 Where KNO='161-09'"));
    Post("165", -1, 77.5);
    Post("165", -1, 10, "4", "02", "计提02月折旧(161-01)");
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
