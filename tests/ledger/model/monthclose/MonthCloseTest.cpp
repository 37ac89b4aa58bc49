// The month-end close's rules over vouchers saved and reviewed directly: review first, each series
// without a gap (with and without categories), the balance margin, and the close adding one month
// and gathering the statistics the books' queries are planned on; in a year data file made without
// an application.

#include <sqlite3.h>

#include <utility>
#include <vector>

#include "core/system/LogSink.h"
#include "ledger/monthclose/MonthClose.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

class MonthCloseTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        previous = SetLogWriter(
            [this](int code, const QString& note) { logged.emplace_back(code, note); });
    }
    void TearDown() override { SetLogWriter(previous); }
    LogWriter previous;
    std::vector<std::pair<int, QString>> logged;
    void Voucher(const QString& number, double amount = 100, const QString& mark = "4") {
        Db().Execute("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values('20070310','03','" +
                     number + "','102','101',0,'0','" + mark + "','0')");
        Db().Execute("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,F,MY,NU) Values('20070310','03','" +
                     number + "','" + mark + "',1,'借','1001',1," +
                     QString::number(amount, 'f', 5) + ",0)");
        Db().Execute("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,F,MY,NU) Values('20070310','03','" +
                     number + "','" + mark + "',2,'贷','2001',-1,100,0)");
    }
    QString Check() {
        QString message;
        return CheckMonthClose("03", Db(), message) ? QStringLiteral("ok") : message;
    }
};

TEST_F(MonthCloseTest, SeriesWithoutGapsAndReviewFirst) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    EXPECT_EQ(MonthToClose(Db()), "03");
    EXPECT_EQ(MonthVoucherCount("03", Db()), 0);
    for (const char* number : {"0001", "0002", "0004"}) Voucher(number);
    EXPECT_EQ(Check(), "本月凭证号不连续，不能结账!");
    Voucher("0003", 100, "0");
    EXPECT_EQ(Check(), "本月尚有未复核的凭证，不能结账!");
    Db().Execute(QStringLiteral("Update CerDir Set MK='4'"));
    EXPECT_EQ(Check(), "ok");

    Db().Execute(QStringLiteral("Delete From CerDir"));
    Db().Execute(QStringLiteral("Delete From P0 Where CER<>''"));
    Db().Execute(QStringLiteral("Insert Into CerCls(CNO,NA) Values('A','收')"));
    for (const char* number : {"A002", "A003", "B001"}) Voucher(number);
    EXPECT_EQ(Check(), "本月“A”类凭证号不连续，不能结账!");
    Voucher("A001");
    EXPECT_EQ(Check(), "ok");
}

TEST_F(MonthCloseTest, BalanceMarginAndTheClose) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    Voucher("0001", 100.00002);
    EXPECT_EQ(Check(), "本月账务未平衡，不能结账!");
    Db().Execute(QStringLiteral("Update P0 Set MY=100.00001 Where RN=1 And CER='0001'"));
    EXPECT_EQ(Check(), "ok");
    QString why;
    EXPECT_EQ(CloseMonthChecked("03", Db(), why), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Max(MM) From SysTab")), 3);
    EXPECT_EQ(MonthToClose(Db()), "04");
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), std::make_pair(104, QStringLiteral("03 月份结账")));
    Db().Execute(QStringLiteral("Update SysTab Set MM=12"));
    EXPECT_EQ(MonthToClose(Db()), "13");
}

TEST_F(MonthCloseTest, TheCloseGathersTheStatisticsOfTheEntryLines) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    for (const char* number : {"0001", "0002", "0003"}) Voucher(number);
    // The first number of an index's statistics is the number of rows the planner counts on.
    const auto lines = [this] {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(Db().Handle(), "SELECT stat FROM sqlite_stat1 WHERE idx='P03'", -1,
                           &query, nullptr);
        const int n = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : -1;
        sqlite3_finalize(query);
        return n;
    };
    const int count = Count(QStringLiteral("Select Count(*) From P0"));
    ASSERT_GE(count, 6);
    EXPECT_NE(lines(), count);
    CloseMonth(Db());
    EXPECT_EQ(lines(), count);
}

TEST_F(MonthCloseTest, BalanceIsSummedInWholeCents) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    Voucher("0001");
    // 1e20 + 1e20 + 100 against 1e20 + 1e20: a double sum loses the 100.
    int row = 3;
    for (const char* line : {"1,1e20", "1,1e20", "1,100", "-1,1e20", "-1,1e20"})
        Db().Execute(QStringLiteral("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,F,MY,NU) Values("
                                    "'20070310','03','0001','4',%1,'借','1001',%2,0)")
                         .arg(row++)
                         .arg(QLatin1String(line)));
    EXPECT_EQ(Check(), "本月账务未平衡，不能结账!");
    Db().Execute(QStringLiteral("Delete From P0 Where RN>2"));
    EXPECT_EQ(Check(), "ok");
    Db().Execute(QStringLiteral("Update P0 Set MY=1e308 Where RN<=2"));
    EXPECT_EQ(Check(), "本月账务未平衡，不能结账!");
}

// The close after the question checks again under the write lock what may have changed while the
// question was shown: another program closed the month, or saved a voucher that keeps it open. An
// empty month closes.
TEST_F(MonthCloseTest, TheCheckedCloseLooksAgainBeforeItCloses) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    QString why;
    const struct {
        const char* what;
        const char* month;
        const char* unreviewed;  // a voucher of month 3 left unreviewed, or none
        const char* refusal;     // empty: closed
    } cases[] = {
        {"a month closed meanwhile", "02", nullptr, "02 月份已被其他程序结账！"},
        {"a month not next", "04", nullptr, "04 月份已被其他程序结账！"},
        {"a voucher saved meanwhile", "03", "0001", "本月尚有未复核的凭证，不能结账!"},
        {"an empty month", "03", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Db().Execute(QStringLiteral("Delete From CerDir"));
        Db().Execute(QStringLiteral("Delete From P0 Where CER<>''"));
        if (c.unreviewed) Voucher(QString::fromLatin1(c.unreviewed), 100, QStringLiteral("0"));
        const QString refusal = QString::fromUtf8(c.refusal);
        why.clear();
        EXPECT_EQ(CloseMonthChecked(QString::fromLatin1(c.month), Db(), why), refusal.isEmpty());
        EXPECT_EQ(why, refusal);
        EXPECT_EQ(MonthToClose(Db()), refusal.isEmpty() ? "04" : "03");
    }
}

}  // namespace
