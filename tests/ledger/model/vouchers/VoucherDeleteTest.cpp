// The one voucher deletion in a year data file made without an application: the voucher goes with
// its lines, the rows other modules keep about it and the links of its documents; what another
// program changed after the window showed the voucher (a month closed, a review, posted lines)
// refuses it with the voucher list's words and changes nothing in either file; a save that empties
// a voucher deletes it the same way and says the save's words.

#include "core/months/ClosedMonths.h"
#include "core/session/KeyReferences.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/DbException.h"
#include "tests/ledger/model/support/GeneratedVoucherFile.h"

namespace {

class VoucherDeleteTest : public GeneratedVoucherFile {
protected:
    void SetUp() override {
        GeneratedVoucherFile::SetUp();
        // A module's rows that go with a voucher, and its back-links emptied when the user
        // deletes one.
        Db().Execute(QStringLiteral("CREATE TABLE GenLink(YM CHAR(2),PZH CHAR(4),DOC CHAR(10))"));
        Db().Execute(QStringLiteral("CREATE TABLE GenBack(YM CHAR(2),PZH CHAR(4),DOC CHAR(10))"));
        RegisterKeyReferences(this,
                              [](const QString& key, CTextArray& tables, CTextArray& columns) {
                                  if (key != u"CERDIR_DELETE" && key != u"CERDIR_UPDATE_CER")
                                      return;
                                  tables.Add(key == u"CERDIR_DELETE" ? QStringLiteral("GenLink")
                                                                     : QStringLiteral("GenBack"));
                                  columns.Add(QStringLiteral("YM,PZH"));
                              });
        VoucherSave generated;
        generated.header = Header(QStringLiteral("0001"));
        generated.lines = Lines(50);
        generated.source = GeneratedVoucherSource{2, QStringLiteral("000007")};
        ASSERT_FALSE(SaveVoucher(generated, Operator101()));
        ASSERT_EQ(SaveVoucher(Header(QStringLiteral("0002")), Lines(20), Operator101()), 1);
        for (const char* number : {"0001", "0002"})
            for (const char* table : {"GenLink", "GenBack"})
                Db().Execute(QStringLiteral("Insert Into %1(YM,PZH,DOC) Values('03','%2','单%2')")
                                 .arg(QLatin1String(table), QLatin1String(number)));
    }
    void TearDown() override {
        UnregisterKeyReferences(this);
        GeneratedVoucherFile::TearDown();
    }

    // The vouchers, the modules' rows and the link changes still recorded.
    QStringList Everything() {
        return State() + Rows(QStringLiteral("Select YM,PZH,DOC From GenLink Order By DOC")) +
               Rows(QStringLiteral("Select YM,PZH,DOC From GenBack Order By DOC"));
    }
    VoucherRefusal Delete(const char* number, const Session& session) {
        return DeleteStoredVoucher(
            {QStringLiteral("03"), QString::fromLatin1(number), QStringLiteral("李四")}, session);
    }
};

TEST_F(VoucherDeleteTest, TheVoucherGoesWithItsModulesRowsAndItsDocumentsLinks) {
    EXPECT_FALSE(Delete("0001", Operator101()));
    EXPECT_EQ(Everything(),
              QStringList({"03|0002|101||0", "03|0002|1|1001|1|20|0", "03|0002|2|2001|-1|20|0", "0",
                           "03|0002|单0002", "||单0001", "03|0002|单0002"}));
    EXPECT_EQ(business.committed, QStringList({"write 2 000007 03 0001", "clear 1 03 0001"}));

    // An ordinary voucher leaves the generator's file alone.
    EXPECT_FALSE(Delete("0002", Operator101()));
    EXPECT_EQ(Everything(), QStringList({"0", "||单0001", "||单0002"}));
    EXPECT_EQ(business.committed.size(), 2);
    EXPECT_EQ(Db().TransDepth(), 0);
}

TEST_F(VoucherDeleteTest, WhatChangedSinceTheWindowShowedTheVoucherRefusesItWhole) {
    // Another program on the same year file, closing months and reviewing vouchers.
    auto other = platform::db::Database::Open(dir.path() + QStringLiteral("/2007.kvd"));
    const QStringList before = Everything();
    const QStringList links = business.committed;
    const QString reviewed =
        QStringLiteral("已被复核登账，不能删除！\n\t若真的要删除，请先取消复核。");
    struct Case {
        const char* name;
        const char* number;
        const char* operatorNo;
        QString meanwhile;  // what the other program does after the voucher was shown
        QString undo;
        QString text;
    };
    const Case cases[] = {
        {"no such voucher", "0003", "101", "", "", "03月份 0003号凭证不存在！"},
        {"month closed meanwhile", "0001", "101", "Update SysTab Set MM=3",
         "Update SysTab Set MM=0", "03月份 0001号凭证已被月结，不能删除！"},
        {"reviewed meanwhile", "0001", "101", "Update CerDir Set OPN='102',MK='4' Where CER='0001'",
         "Update CerDir Set OPN='',MK='0' Where CER='0001'", "03月份 0001号凭证" + reviewed},
        {"another operator's voucher", "0002", "103", "", "",
         "03月份 0002号凭证不能被103(李四)操作员删除！"},
        // Posted lines stay in the books whatever the header says of them.
        {"posted without a reviewer", "0001", "101", "Update CerDir Set MK='4' Where CER='0001'",
         "Update CerDir Set MK='0' Where CER='0001'", "03月份 0001号凭证" + reviewed},
        {"its lines posted under an entered header", "0002", "101",
         "Update P0 Set MK='4' Where CER='0002' And RN=2",
         "Update P0 Set MK='0' Where CER='0002' And RN=2", "03月份 0002号凭证" + reviewed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoucherHeaderRecord shown;
        ReadVoucherHeader(QStringLiteral("03"), QString::fromLatin1(c.number), shown, Db());
        if (!c.meanwhile.isEmpty()) other->Execute(c.meanwhile);
        const VoucherRefusal refusal =
            Delete(c.number, Session{Db(), 2007, QString::fromLatin1(c.operatorNo)});
        EXPECT_TRUE(refusal);
        EXPECT_EQ(refusal.text, c.text);
        if (!c.undo.isEmpty()) other->Execute(c.undo);
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(business.committed, links);
        EXPECT_TRUE(business.open.isEmpty());
        EXPECT_EQ(Db().TransDepth(), 0);
    }
}

TEST_F(VoucherDeleteTest, AModuleThatRefusesItsRowsKeepsTheVoucherAndItsDocuments) {
    Db().Execute(QStringLiteral(
        "CREATE TRIGGER Refuse BEFORE DELETE ON GenLink BEGIN SELECT RAISE(ABORT,'no'); END"));
    const QStringList before = Everything();
    EXPECT_THROW(Delete("0001", Operator101()), platform::db::DbException);
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(business.committed, QStringList{"write 2 000007 03 0001"});
    EXPECT_TRUE(business.open.isEmpty());
    EXPECT_EQ(Db().TransDepth(), 0);
}

TEST_F(VoucherDeleteTest, ASaveThatEmptiesAVoucherDeletesItAndSaysTheSavesWords) {
    auto other = platform::db::Database::Open(dir.path() + QStringLiteral("/2007.kvd"));
    VoucherSave emptied;
    ASSERT_TRUE(
        ReadVoucherHeader(QStringLiteral("03"), QStringLiteral("0001"), emptied.replaced, Db()));
    emptied.header = emptied.replaced;
    const QStringList before = Everything();
    const struct {
        const char* name;
        const char* meanwhile;
        const char* undo;
        const char* operatorNo;
        QString text;
        bool whole;
    } cases[] = {
        {"reviewed meanwhile", "Update CerDir Set OPN='102' Where CER='0001'",
         "Update CerDir Set OPN='' Where CER='0001'", "101", "原凭证已被复核，不能存盘！", true},
        {"month closed meanwhile", "Update SysTab Set MM=3", "Update SysTab Set MM=0", "101",
         QString::fromUtf16(kClosedMonthText), false},
        {"another operator's voucher", "", "", "103", "原凭证已被复核，不能存盘！", true},
        {"its lines posted under an entered header", "Update P0 Set MK='4' Where CER='0001'",
         "Update P0 Set MK='0' Where CER='0001'", "101", "原凭证已被复核，不能存盘！", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.meanwhile) other->Execute(QString::fromUtf8(c.meanwhile));
        VoucherSave save = emptied;
        const VoucherRefusal refusal =
            SaveVoucher(save, Session{Db(), 2007, QString::fromLatin1(c.operatorNo)});
        EXPECT_TRUE(refusal);
        EXPECT_EQ(refusal.text, c.text);
        EXPECT_EQ(refusal.whole, c.whole);
        if (*c.undo) other->Execute(QString::fromUtf8(c.undo));
        EXPECT_EQ(Everything(), before);
        EXPECT_EQ(business.committed.size(), 1);
    }

    // Saved empty, the voucher goes and frees its documents; the back-links the user's deletion
    // empties stay for the voucher the window may save again under its number.
    VoucherSave save = emptied;
    EXPECT_FALSE(SaveVoucher(save, Operator101()));
    EXPECT_EQ(Everything(),
              QStringList({"03|0002|101||0", "03|0002|1|1001|1|20|0", "03|0002|2|2001|-1|20|0", "0",
                           "03|0002|单0002", "03|0001|单0001", "03|0002|单0002"}));
    EXPECT_EQ(business.committed.last(), "clear 1 03 0001");
}

}  // namespace
