// The monthly depreciation run over the cards of a year data file made without an application:
// the lines of the cards due in the year the caller states, the reason of each card that gives
// none, and the month's run known by the memo of its lines.

#include <gtest/gtest.h>

#include "assets/depreciation/DepreciationRun.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

class DepreciationRunModel : public LedgerYearFile {
protected:
    // Cost or accumulated depreciation booked on the account in January, posted or only entered.
    void Book(const char* code, int side, double amount, const char* state = "4") {
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                                    "Values('20070110','0009',1,'','%1',%2,%3,0,'%4','01','101',"
                                    "'0','0')")
                         .arg(QLatin1String(code))
                         .arg(side)
                         .arg(amount)
                         .arg(QLatin1String(state)));
    }
    // A straight-line card of life 5 years, period 1, residual value 100, bought in `bought`.
    void Card(const char* code, const char* bought = "200612") {
        Db().Execute(QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,nu) "
                                    "Values('%1','165','521','0','%2',5,1,100,1)")
                         .arg(QLatin1String(code), QLatin1String(bought)));
    }
    QStringList Run(int year, QStringList& reasons) {
        CVoucherLineArray lines;
        CollectDepreciationLines(QStringLiteral("03"), year, Db(), lines, reasons);
        QStringList shown;
        for (int i = 0; i < lines.GetSize(); ++i)
            shown << QStringLiteral("%1:%2:%3:%4")
                         .arg(lines[i].MRY, lines[i].KNO)
                         .arg(lines[i].F)
                         .arg(lines[i].MY);
        return shown;
    }
};

TEST_F(DepreciationRunModel, CardsDueGiveLinesAndTheOthersTheirReasons) {
    QStringList reasons;
    EXPECT_EQ(Run(2007, reasons), QStringList());
    EXPECT_EQ(reasons, QStringList{"没有固定资产卡片。"});

    Card("161-1");
    Card("161-2");
    Card("161-3", "200703");  // starts in April
    Book("161-1", 1, 6100);
    Book("161-2", 1, 6100, "0");  // its cost is not posted yet
    Book("161-3", 1, 6100);
    reasons.clear();
    EXPECT_EQ(Run(2007, reasons),
              QStringList({"计提03月折旧:521:1:100", "计提03月折旧(161-1):165:-1:100"}));
    EXPECT_EQ(reasons, QStringList({"卡片161-2：科目161-2到03月没有已记账的原值。",
                                    "卡片161-3：购建年月200703之后才开始计提折旧。"}));

    // The year is the caller's: in the file of 2006 no card has started.
    reasons.clear();
    EXPECT_EQ(Run(2006, reasons), QStringList());
    EXPECT_EQ(reasons.size(), 3);
    EXPECT_EQ(reasons[0], QStringLiteral("卡片161-1：购建年月200612之后才开始计提折旧。"));
}

TEST_F(DepreciationRunModel, AMonthIsChargedOnceItHasLinesOfItsRun) {
    // A run's lines as this program writes them, and as a file kept before the credits named
    // their cards holds them.
    for (const char* memo : {"计提03月折旧(161-1)", "计提03月折旧"}) {
        SCOPED_TRACE(memo);
        Db().Execute(QStringLiteral("Delete From P0"));
        EXPECT_FALSE(DepreciationCharged(QStringLiteral("03"), Db()));
        Db().Execute(QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT) "
                                    "Values('20070331','0001',1,'%1','165',-1,5,0,'0','03')")
                         .arg(QString::fromUtf8(memo)));
        // An entered voucher counts as well as a posted one; another month's run does not.
        EXPECT_TRUE(DepreciationCharged(QStringLiteral("03"), Db()));
        EXPECT_FALSE(DepreciationCharged(QStringLiteral("04"), Db()));
        Db().Execute(QStringLiteral("Update P0 Set TT='04'"));
        EXPECT_FALSE(DepreciationCharged(QStringLiteral("03"), Db()));
    }
}

}  // namespace
