// The one voucher save in a year data file made without an application, with a generator whose
// business data file is a list of link changes made under its lock and kept only when committed:
// a generated voucher saved, moved to another number and emptied changes its links with it, and a
// refused save changes neither the voucher, its lines, the links nor the recorded changes.

#include "ledger/vouchers/VoucherSave.h"
#include "ledger/vouchers/VoucherStore.h"
#include "tests/ledger/model/support/GeneratedVoucherFile.h"

namespace {

using VoucherSaveTest = GeneratedVoucherFile;

TEST_F(VoucherSaveTest, GeneratedVoucherCarriesItsLinksThroughSaveMoveAndDelete) {
    VoucherSave save;
    save.header = Header(QStringLiteral("0001"));
    save.lines = Lines(50);
    save.source = GeneratedVoucherSource{2, QStringLiteral("000007000008")};
    EXPECT_FALSE(SaveVoucher(save, Operator101()));
    EXPECT_EQ(save.header.LY, "1");
    EXPECT_EQ(State(), QStringList({"03|0001|101||1", "03|0001|1|1001|1|50|1",
                                    "03|0001|2|2001|-1|50|1", "0"}));
    EXPECT_EQ(business.committed, QStringList({"write 2 000007000008 03 0001"}));

    // The stored version replaced under another number: its links follow.
    VoucherSave moved;
    moved.replaced = save.header;
    moved.header = save.header;
    moved.header.CER = QStringLiteral("0002");
    moved.lines = Lines(70);
    EXPECT_FALSE(SaveVoucher(moved, Operator101()));
    EXPECT_EQ(State(), QStringList({"03|0002|101||1", "03|0002|1|1001|1|70|1",
                                    "03|0002|2|2001|-1|70|1", "0"}));
    EXPECT_EQ(business.committed.last(), "move 1 03 0001 03 0002");

    // Saved without lines: the voucher goes and its documents are freed.
    VoucherSave emptied;
    emptied.replaced = moved.header;
    emptied.header = moved.header;
    EXPECT_FALSE(SaveVoucher(emptied, Operator101()));
    EXPECT_EQ(State(), QStringList({"0"}));
    EXPECT_EQ(business.committed.last(), "clear 1 03 0002");
    EXPECT_EQ(business.committed.size(), 3);
}

TEST_F(VoucherSaveTest, RefusedSaveChangesNothingInEitherFile) {
    VoucherSave first;
    first.header = Header(QStringLiteral("0001"));
    first.lines = Lines(50);
    first.source = GeneratedVoucherSource{2, QStringLiteral("000007")};
    ASSERT_FALSE(SaveVoucher(first, Operator101()));
    ASSERT_EQ(SaveVoucher(Header(QStringLiteral("0002")), Lines(10), Operator101()), 1);
    VoucherHeaderRecord april = Header(QStringLiteral("0001"));
    april.T = QStringLiteral("20070410");
    april.TT = QStringLiteral("04");
    ASSERT_EQ(SaveVoucher(april, Lines(20), Operator101()), 1);
    const QStringList before = State();
    const QStringList links = business.committed;
    // Another program on the same year file, closing months as month-end close does.
    auto other = platform::db::Database::Open(dir.path() + QStringLiteral("/2007.kvd"));

    const QString closedText = QStringLiteral("本月已作月结，不能再作凭证！");
    struct Case {
        const char* name;
        QString replaced;  // the stored version replaced (month, number), empty for a new one
        QString month;     // the new version's month and number
        QString number;
        bool reviewFirst;  // another operator reviews the stored version before the save
        bool allow;        // the generator accepts the documents
        double amount;
        int closedMeanwhile;  // months the other program closed after the caller's own check
        QString text;
        bool whole;
    };
    const Case cases[] = {
        {"number taken", "03 0001", "03", "0002", false, true, 60, 0, "该凭证号已存在，不能存盘！",
         true},
        {"reviewed meanwhile", "03 0001", "03", "0003", true, true, 60, 0,
         "原凭证已被复核，不能存盘！", true},
        {"documents refused", "03 0001", "03", "0003", false, false, 60, 0, "", true},
        {"amount too large", "03 0001", "03", "0003", false, true, 1e14, 0,
         "金额超过13位整数，不能接受！", false},
        {"new voucher into a month closed meanwhile", "", "03", "0003", false, true, 60, 3,
         closedText, false},
        {"moved from an open month into one closed meanwhile", "04 0001", "03", "0003", false, true,
         60, 3, closedText, false},
        {"stored voucher of a month closed meanwhile", "03 0001", "04", "0002", false, true, 60, 3,
         closedText, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reviewFirst)
            Db().Execute(
                QStringLiteral("Update CerDir Set OPN='102' Where TT='03' And CER='0001'"));
        if (c.closedMeanwhile)
            other->Execute(QStringLiteral("Update SysTab Set MM=%1").arg(c.closedMeanwhile));
        business.allow = c.allow;
        VoucherSave save;
        if (!c.replaced.isEmpty()) {
            ASSERT_TRUE(ReadVoucherHeader(c.replaced.section(u' ', 0, 0),
                                          c.replaced.section(u' ', 1), save.replaced, Db()));
        }
        save.header = save.replaced.CER.isEmpty() ? Header(c.number) : save.replaced;
        save.header.TT = c.month;
        save.header.T = QStringLiteral("2007") + c.month + QStringLiteral("10");
        save.header.CER = c.number;
        save.lines = Lines(c.amount);
        save.source = GeneratedVoucherSource{2, QStringLiteral("000009")};
        const VoucherRefusal refusal = SaveVoucher(save, Operator101());
        EXPECT_TRUE(refusal);
        EXPECT_EQ(refusal.text, c.text);
        EXPECT_EQ(refusal.whole, c.whole);
        if (c.reviewFirst)
            Db().Execute(QStringLiteral("Update CerDir Set OPN='' Where TT='03' And CER='0001'"));
        if (c.closedMeanwhile) other->Execute(QStringLiteral("Update SysTab Set MM=0"));
        EXPECT_EQ(State(), before);
        EXPECT_EQ(business.committed, links);
        EXPECT_TRUE(business.open.isEmpty());
        EXPECT_EQ(Db().TransDepth(), 0);
    }
}

TEST_F(VoucherSaveTest, KeyIsCheckedAgainstTheStoredVouchers) {
    ASSERT_EQ(SaveVoucher(Header(QStringLiteral("0001")), Lines(50), Operator101()), 1);
    VoucherHeaderRecord reviewed = Header(QStringLiteral("0002"));
    reviewed.OPN = QStringLiteral("102");
    ASSERT_EQ(SaveVoucher(reviewed, Lines(50), Operator101()), 1);
    const VoucherHeaderRecord none;
    EXPECT_EQ(VoucherKeyRefusal(Header("0001"), none, Operator101()), "该凭证号已存在，不能存盘！");
    EXPECT_EQ(VoucherKeyRefusal(Header("0003"), none, Operator101()), "");
    // Rewriting a voucher under its own number is no clash; moving it onto another one is.
    EXPECT_EQ(VoucherKeyRefusal(Header("0001"), Header("0001"), Operator101()), "");
    EXPECT_EQ(VoucherKeyRefusal(Header("0002"), Header("0001"), Operator101()),
              "该凭证号已存在，不能存盘！");
    EXPECT_EQ(VoucherKeyRefusal(Header("0002"), Header("0002"), Operator101()),
              "原凭证已被复核，不能存盘！");
    EXPECT_EQ(VoucherKeyRefusal(Header("0001"), Header("0001"),
                                Session{Db(), 2007, QStringLiteral("103")}),
              "原凭证已被复核，不能存盘！");
}

}  // namespace
