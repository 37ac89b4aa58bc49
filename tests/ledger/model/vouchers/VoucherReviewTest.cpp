// Review and its cancellation on vouchers saved through the store, in a year data file made
// without an application, operator 101 reviewing the vouchers prepared by 102: every refusal in its
// order, the balance margin, the entry types, the closed month, and header and lines marked
// together.

#include <sqlite3.h>

#include <QDateTime>
#include <QStringList>

#include "core/session/Session.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/model/support/MarchVoucher.h"
#include "tests/support/StatementHook.h"

namespace {

class VoucherReviewTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"1001", "1002", "1002-1", "2001", "51", "52", "61", "62"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                             .arg(QLatin1String(code)));
        Db().Execute(QStringLiteral("Delete From Flxz"));
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }
    Session Operator101() { return Session{Db(), 2007, QStringLiteral("101")}; }
    QString YearPath() const { return dir.path() + QStringLiteral("/2007.kvd"); }
    void Save(const QString& number, std::initializer_list<VoucherLineRecord> lines,
              const QString& preparer = QStringLiteral("102")) {
        CVoucherLineArray array;
        for (const VoucherLineRecord& line : lines) array.Add(line);
        ASSERT_EQ(StoreMarchVoucher(Operator101(), number, array, preparer), 1);
    }
    QString Review(const QString& number) {
        QString message;
        return ReviewVoucher(message, "03", number, Operator101()) ? QStringLiteral("ok") : message;
    }
    QString Cancel(const QString& number) {
        QString message;
        return CancelVoucherReview(message, "03", number, Operator101()) ? QStringLiteral("ok")
                                                                         : message;
    }
    QString State(const QString& number) {
        return Text("Select MK+'|'+OPN From CerDir Where TT='03' And CER='" + number + "'") + "/" +
               Text("Select Count(*) From P0 Where TT='03' And CER='" + number + "' And MK='4'");
    }
    const VoucherLineRecord debit{"付款", "1001", 1, 100, 0, ""};
    const VoucherLineRecord credit{"付款", "2001", -1, 100, 0, ""};
};

TEST_F(VoucherReviewTest, RefusalsInTheirOrder) {
    const QString p = QStringLiteral("凭证：03_%1\n\t");
    Save("0001", {debit, credit}, "101");
    Save("0002", {{"", "9999", 1, 100, 0, ""}, credit});
    Save("0003", {{"付款", "9999", 1, 100, 0, ""}, credit});
    Save("0004", {{"付款", "1002", 1, 100, 0, ""}, credit});
    Save("0005", {debit, {"付款", "2001", -1, 99, 0, ""}});
    Save("0006", {{"借", "1001", 1, 100, 0, ""}, {"借", "1001", 1, -100, 0, ""}});
    Save("0007", {{"贷", "1001", -1, 100, 0, ""}, {"贷", "2001", -1, -100, 0, ""}});
    // A line with F 0 is a credit line (its amount counts 0 towards the balance).
    Save("0008", {{"借", "1001", 1, 100, 0, ""},
                  {"借", "1001", 1, -100, 0, ""},
                  {"零", "1002-1", 0, 50, 0, ""}});
    struct Case {
        const char* number;
        QString refusal;
    };
    const Case cases[] = {
        {"0001", "操作员与复核员相同，不能复核！"}, {"0009", "不存在！"},
        {"0002", "有空摘要的分录行，不能复核！"},   {"0003", "科目：9999不存在，不能复核！"},
        {"0004", "科目：1002非最低级，不能复核！"}, {"0005", "借贷不平，不能复核！"},
        {"0006", "此凭证没有贷方分录，不能复核！"}, {"0007", "此凭证没有借方分录，不能复核！"},
    };
    for (const Case& c : cases) {
        const QString before = State(c.number);
        EXPECT_EQ(Review(c.number), p.arg(c.number) + c.refusal) << c.number;
        EXPECT_EQ(State(c.number), before);
    }
    EXPECT_EQ(Review("0008"), "ok");
    EXPECT_EQ(Review("0008"), p.arg("0008") + "已经被复核！");
    // The preparer check comes first, also on a reviewed voucher.
    Db().Execute(QStringLiteral("Update CerDir Set OPN='103' Where CER='0001'"));
    EXPECT_EQ(Review("0001"), p.arg("0001") + "操作员与复核员相同，不能复核！");
}

TEST_F(VoucherReviewTest, BalanceMarginAndEntryTypes) {
    Save("0001", {debit, credit});
    Db().Execute(QStringLiteral("Update P0 Set MY=100.0009 Where CER='0001' And RN=1"));
    Save("0002", {debit, credit});
    Db().Execute(QStringLiteral("Update P0 Set MY=100.0011 Where CER='0002' And RN=1"));
    EXPECT_EQ(Review("0001"), "ok");
    EXPECT_EQ(Review("0002"), QStringLiteral("凭证：03_0002\n\t借贷不平，不能复核！"));

    ASSERT_EQ(InsertEntryType({"0001", "材料", "51", "61", 1, 0}, Db()), 1);
    Save("0003", {{"入", "51", 1, 10, 0, ""},
                  {"入", "52", 1, 5, 0, ""},
                  {"入", "61", -1, 10, 0, ""},
                  {"入", "62", -1, 5, 0, ""}});
    EXPECT_EQ(Review("0003"),
              QStringLiteral("凭证：03_0003不符合：\n(0001)材料\n对分录的限制！\n\t不能复核！"));
    EXPECT_EQ(State("0003"), "0|/0");
    Save("0004",
         {{"入", "51", 1, 15, 0, ""}, {"入", "61", -1, 10, 0, ""}, {"入", "62", -1, 5, 0, ""}});
    EXPECT_EQ(Review("0004"), "ok");
    EXPECT_EQ(State("0004"), "4|101/3");
}

TEST_F(VoucherReviewTest, CancelOnlyByReviewerWhileMonthOpen) {
    Save("0001", {debit, credit});
    Save("0002", {debit, credit});
    const QString p = QStringLiteral("凭证：03_%1\n\t");
    EXPECT_EQ(Cancel("0001"), p.arg("0001") + "没有被复核！不必取消它的复核！");
    ASSERT_EQ(Review("0001"), "ok");
    ASSERT_EQ(Review("0002"), "ok");
    Db().Execute(QStringLiteral("Update CerDir Set OPN='103' Where CER='0002'"));
    EXPECT_EQ(Cancel("0002"), p.arg("0002") + "非您复核的凭证，不能取消它的复核！");

    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    EXPECT_EQ(Cancel("0001"), p.arg("0001") + "已被月结，不能取消它的复核！");
    EXPECT_EQ(State("0001"), "4|101/2");
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    EXPECT_EQ(Cancel("0001"), "ok");
    EXPECT_EQ(State("0001"), "0|/0");
    // Back to entered: its preparer may delete it again.
    EXPECT_EQ(Cancel("0009"), p.arg("0009") + "不存在！");
}

TEST_F(VoucherReviewTest, AmountsBeyondThirteenDigitsNeverBalance) {
    // Written by an older program or another tool: the store itself refuses such amounts.
    const auto line = [&](const char* number, int row, int side, const char* amount) {
        Db().Execute(QStringLiteral("Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,F,MY,NU) Values("
                                    "'20070310','03','%1','0',%2,'付款','%3',%4,%5,0)")
                         .arg(QLatin1String(number))
                         .arg(row)
                         .arg(side > 0 ? "1001" : "2001")
                         .arg(side)
                         .arg(QLatin1String(amount)));
    };
    for (const char* number : {"0001", "0002", "0003"})
        Db().Execute(QStringLiteral("Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) Values("
                                    "'20070310','03','%1','102','',0,'0','0','0')")
                         .arg(QLatin1String(number)));
    // 1e20 + 1e20 + 100 against 1e20 + 1e20: a double sum loses the 100.
    line("0001", 1, 1, "1e20");
    line("0001", 2, 1, "1e20");
    line("0001", 3, 1, "100");
    line("0001", 4, -1, "1e20");
    line("0001", 5, -1, "1e20");
    line("0002", 1, 1, "1e308");
    line("0002", 2, -1, "1e308");
    // The largest amount the books hold, to the cent.
    line("0003", 1, 1, "9999999999999.99");
    line("0003", 2, -1, "9999999999999.98");
    line("0003", 3, -1, "0.01");
    const QString p = QStringLiteral("凭证：03_%1\n\t借贷不平，不能复核！");
    EXPECT_EQ(Review("0001"), p.arg("0001"));
    EXPECT_EQ(Review("0002"), p.arg("0002"));
    EXPECT_EQ(Review("0003"), "ok");
}

// Another program on the same year file works exactly between the review's checks and its first
// write: whatever it tries there waits for the review, so the review marks the voucher it checked.
TEST_F(VoucherReviewTest, AnotherProgramCannotChangeTheVoucherBetweenCheckAndMark) {
    auto other = platform::db::Database::Open(YearPath());
    sqlite3_busy_timeout(other->Handle(), 0);
    const struct {
        const char* change;  // by the other program
        bool cancel;         // cancel a review instead of reviewing
        const char* state;   // of voucher 0001 afterwards
    } cases[] = {
        // The preparer rewrites the debit to 999999: review would post it unbalanced.
        {"Update P0 Set MY=999999 Where TT='03' And CER='0001' And RN=1", false, "4|101/2"},
        // The preparer deletes it: review would report a voucher that no longer exists.
        {"Delete From CerDir Where TT='03' And CER='0001'", false, "4|101/2"},
        // Another program closes March: the cancelled review would reopen a closed month.
        {"Update SysTab Set MM=3", true, "0|/0"},
    };
    for (const auto& c : cases) {
        Db().Execute(QStringLiteral("Delete From CerDir"));
        Db().Execute(QStringLiteral("Delete From P0"));
        Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
        Save("0001", {debit, credit});
        if (c.cancel) {
            ASSERT_EQ(Review("0001"), "ok");
        }
        StatementHook hook(Db(), QStringLiteral("CerDir Set MK"),
                           [&] { other->Execute(QString::fromUtf8(c.change)); });
        EXPECT_EQ(c.cancel ? Cancel("0001") : Review("0001"), "ok") << c.change;
        EXPECT_TRUE(hook.Ran());
        EXPECT_TRUE(hook.ActionRefused()) << c.change;
        EXPECT_EQ(State("0001"), c.state) << c.change;
        EXPECT_EQ(Count("Select Sum(F*MY) From P0 Where CER='0001'"), 0) << c.change;
        EXPECT_EQ(Count("Select Max(MM) From SysTab"), 2) << c.change;
    }
}

TEST_F(VoucherReviewTest, FileKeptBusyByAnotherProgramIsRefusedWithAMessage) {
    Save("0001", {debit, credit});
    auto other = platform::db::Database::Open(YearPath());
    other->BeginImmediateTrans(0);
    // Waits the busy timeout, then tells the user instead of throwing out of the command.
    const QString refusal = Review("0001");
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("凭证：03_0001\n\t数据文件正被其他程序使用")))
        << refusal.toStdString();
    other->Rollback();
    EXPECT_EQ(State("0001"), "0|/0");
    EXPECT_EQ(Review("0001"), "ok");
}

}  // namespace
