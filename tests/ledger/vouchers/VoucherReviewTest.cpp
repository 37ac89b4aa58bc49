// Review and its cancellation on vouchers saved through the store, operator 101 logged in and the
// vouchers prepared by 102: every refusal in its order, the balance margin, the entry types, the
// closed month, and header and lines marked together.

#include <QStringList>

#include "ledger/vouchers/EntryTypes.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "tests/ledger/support/LedgerFixture.h"

namespace {

// Runs review and cancellation against vouchers that each test saves first, and compares the exact
// refusal text. Save writes a voucher for month 03, Review and Cancel turn the result into "ok" or
// the message, and State reads header and lines back from the tables, so a test can tell whether a
// refusal wrote anything. Where the store would not produce a wanted state, the tests set it with
// a direct update between those calls.
class VoucherReviewTest : public LedgerFixture {
protected:
    void SetUp() override {
        LedgerFixture::SetUp();
        Db().Execute(QStringLiteral("Delete From SUBT"));
        // 1002-1 makes 1002 a parent account, which a voucher line may not use at review, and 9999
        // is left out so that it counts as missing.
        for (const char* code : {"1001", "1002", "1002-1", "2001", "51", "52", "61", "62"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                             .arg(QLatin1String(code)));
        Db().Execute(QStringLiteral("Delete From Flxz"));
    }
    // The save must succeed even for a blank memo, an unknown account or unequal sums, because
    // those are left for review to refuse. The default preparer 102 differs from the operator 101,
    // who could not review a voucher of their own.
    void Save(const QString& number, std::initializer_list<VoucherLineRecord> lines,
              const QString& preparer = QStringLiteral("102")) {
        VoucherHeaderRecord header;
        header.T = "20070310";
        header.TT = "03";
        header.CER = number;
        header.OPP = preparer;
        CVoucherLineArray array;
        for (const VoucherLineRecord& line : lines) array.Add(line);
        ASSERT_EQ(SaveVoucher(header, array, Db()), 1);
    }
    QString Review(const QString& number) {
        QString message;
        return ReviewVoucher(message, "03", number, Db()) ? QStringLiteral("ok") : message;
    }
    QString Cancel(const QString& number) {
        QString message;
        return CancelVoucherReview(message, "03", number, Db()) ? QStringLiteral("ok") : message;
    }
    // Gives state, reviewer and the number of lines marked reviewed: "4|101/3" is a voucher
    // reviewed by 101 with three marked lines, "0|/0" one that is only entered.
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
    // This voucher has both a blank memo and an unknown account, and the refusal names the memo,
    // which shows that the memo is checked first.
    Save("0002", {{"", "9999", 1, 100, 0, ""}, credit});
    Save("0003", {{"付款", "9999", 1, 100, 0, ""}, credit});
    Save("0004", {{"付款", "1002", 1, 100, 0, ""}, credit});
    Save("0005", {debit, {"付款", "2001", -1, 99, 0, ""}});
    // The amounts 100 and -100 on the same side add up to 0, so the voucher passes the balance
    // check and reaches the check for a missing side. The next one does the same with credit
    // lines.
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
    // 0009 is never saved, so it stands for a voucher that does not exist.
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
    // Changing the stored debit directly gives differences on both sides of the margin of 0.001:
    // 0.0009 passes here, and 0.0011 in voucher 0002 is refused.
    Db().Execute(QStringLiteral("Update P0 Set MY=100.0009 Where CER='0001' And RN=1"));
    Save("0002", {debit, credit});
    Db().Execute(QStringLiteral("Update P0 Set MY=100.0011 Where CER='0002' And RN=1"));
    EXPECT_EQ(Review("0001"), "ok");
    EXPECT_EQ(Review("0002"), QStringLiteral("凭证：03_0002\n\t借贷不平，不能复核！"));

    ASSERT_EQ(InsertEntryType({"0001", "材料", "51", "61", 1, 0}, Db()), 1);
    // Debits and credits both come to 15, so only the entry type can refuse this voucher. 0004 has
    // the same two credits but a single debit on 51, and it passes.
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

    // The vouchers belong to month 3, so MM=3 counts their month as closed, and MM=2 further down
    // opens it again.
    Db().Execute(QStringLiteral("Update SysTab Set MM=3"));
    EXPECT_EQ(Cancel("0001"), p.arg("0001") + "已被月结，不能取消它的复核！");
    EXPECT_EQ(State("0001"), "4|101/2");
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    EXPECT_EQ(Cancel("0001"), "ok");
    EXPECT_EQ(State("0001"), "0|/0");
    // Back to entered: its preparer may delete it again.
    EXPECT_EQ(Cancel("0009"), p.arg("0009") + "不存在！");
}

}  // namespace
