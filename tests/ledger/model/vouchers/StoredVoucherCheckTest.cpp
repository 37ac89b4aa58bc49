// The check a year file rebuilt from a backup passes before it takes the open file's place, run
// on a year file made without an application: every damage of the vouchers an archive without a
// checksum can carry is named by voucher, and what sound files hold, older ones included, passes.

#include <gtest/gtest.h>

#include "ledger/vouchers/StoredVoucherCheck.h"
#include "platform/db/Transaction.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"

namespace {

class StoredVoucherCheckTest : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        // A posted voucher of four lines, reviewed by 103, and an entered one of two.
        AddVoucherRow(Db(), "03", "0001", "4");
        for (int rn = 1; rn <= 3; ++rn)
            AddLineRow(Db(), "03", "0001", rn, "收款", "1001", 1, 100.1, 0, "4");
        AddLineRow(Db(), "03", "0001", 4, "收款", "2001", -1, 300.3, 0, "4");
        AddVoucherRow(Db(), "04", "0001", "0");
        AddLineRow(Db(), "04", "0001", 1, "付款", "1001", 1, 1234.57, 0, "0");
        AddLineRow(Db(), "04", "0001", 2, "付款", "2001", -1, 1234.57, 0, "0");
    }

    // What the check says of the year file once the statements of `sql` (separated by "; ") have
    // run; the file is left as it was.
    QString FoundAfter(const char* sql) {
        const platform::db::Transaction undone(Db());
        for (const QString& statement :
             QString::fromUtf8(sql).split(QStringLiteral("; "), Qt::SkipEmptyParts))
            Db().Execute(statement);
        return FindBrokenVoucher(Db());
    }
};

TEST_F(StoredVoucherCheckTest, EveryDamageIsNamedByItsVoucher) {
    const struct {
        const char* damage;
        const char* sql;
        const char* found;
    } cases[] = {
        // Headers and lines that do not belong together.
        {"a line without its voucher", "Delete From CerDir Where TT='04'",
         "04月的0001号凭证有分录而无凭证头"},
        {"a voucher without lines", "Delete From P0 Where TT='04'", "04月的0001号凭证没有分录"},
        {"a voucher that lost its first line", "Delete From P0 Where TT='04' And RN=1",
         "04月的0001号凭证的分录不全（1行分录的行号不是1至1）"},
        {"a voucher's header held twice",
         "Insert Into CerDir Select * From CerDir Where TT='04' And CER='0001'",
         "04月的0001号凭证有2个凭证头"},
        {"a posted voucher's header held twice",
         "Insert Into CerDir Select * From CerDir Where TT='03'", "03月的0001号凭证有2个凭证头"},
        {"a third header that says otherwise",
         "Insert Into CerDir Select * From CerDir Where TT='04'; "
         "Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz) "
         "Values('20070410','0001','101','','0','0','0','04','0')",
         "04月的0001号凭证有3个凭证头"},
        // Lines that disagree with their header.
        {"a line posted in an entered voucher", "Update P0 Set MK='4' Where TT='04' And RN=2",
         "04月的0001号凭证第2行的状态“4”与凭证头的“0”不符"},
        {"an entered header over posted lines", "Update CerDir Set MK='0',OPN='' Where TT='03'",
         "03月的0001号凭证第1行的状态“4”与凭证头的“0”不符"},
        {"a line of another date", "Update P0 Set T='20070411' Where TT='04' And RN=1",
         "04月的0001号凭证第1行的日期“20070411”与凭证头的“20070410”不符"},
        // A posted voucher that nobody reviewed.
        {"a posted header whose reviewer is empty", "Update CerDir Set OPN='' Where TT='03'",
         "03月的0001号凭证已过账而没有复核人"},
        {"a posted header whose reviewer is blank", "Update CerDir Set OPN='  ' Where TT='03'",
         "03月的0001号凭证已过账而没有复核人"},
        {"a posted header whose reviewer is NULL", "Update CerDir Set OPN=Null Where TT='03'",
         "03月的0001号凭证已过账而没有复核人"},
        {"an entered voucher posted whole without a reviewer",
         "Update CerDir Set MK='4' Where TT='04'; Update P0 Set MK='4' Where TT='04'",
         "04月的0001号凭证已过账而没有复核人"},
        // Posted and unbalanced.
        {"an unbalanced posted voucher", "Update P0 Set MY=400.3 Where TT='03' And RN=4",
         "03月的0001号凭证已过账而借贷不平衡（借方合计300.30，贷方合计400.30）"},
    };
    ASSERT_EQ(FindBrokenVoucher(Db()), QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        EXPECT_EQ(FoundAfter(c.sql), QString::fromUtf8(c.found));
    }
}

TEST_F(StoredVoucherCheckTest, WhatSoundAndOlderFilesHoldPasses) {
    for (const char* sql : {
             "",
             // An entered voucher that names a reviewer, as the standard interface's import
             // makes it.
             "Update CerDir Set OPN='103' Where TT='04'",
             // Columns older files lacked, NULL where their archive is rebuilt, and lines'
             // operators they left empty.
             "Update P0 Set OPNO=Null",
             "Update P0 Set OPNO=''",
             "Update P0 Set LY=Null,bz=Null",
             "Update CerDir Set bz=Null",
             // Opening rows belong to no voucher.
             "Insert Into P0(T,TT,CER,RN,MRY,KNO,F,MY,NU,MK,OPNO,LY,bz) "
             "Values('20070101','01','',0,'期初','1001',1,5,0,'4','101','0','0')",
         }) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(FoundAfter(sql), QString());
    }
}

}  // namespace
