// The tables of other modules that point to vouchers, as the voucher rules read them from what the
// modules register: the column lists parsed, and review and its cancellation setting the reviewer
// and state columns of the voucher's rows there, in the same transaction as the voucher.

#include "core/session/KeyReferences.h"
#include "core/session/Session.h"
#include "ledger/vouchers/VoucherKeys.h"
#include "ledger/vouchers/VoucherReview.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/model/support/MarchVoucher.h"

namespace {

class VoucherReferencesTest : public LedgerYearFile {
protected:
    void TearDown() override {
        UnregisterKeyReferences(&first);
        UnregisterKeyReferences(&second);
    }
    // Registers the owner's tables under one key: "table:columns" each.
    void Register(const void* owner, const QString& key, const QStringList& tables) {
        RegisterKeyReferences(
            owner, [key, tables](const QString& asked, CTextArray& names, CTextArray& columns) {
                if (asked != key) return;
                for (const QString& table : tables) {
                    names.Add(table.section(u':', 0, 0));
                    columns.Add(table.section(u':', 1));
                }
            });
    }
    Session As(const char* operatorNo) {
        return Session{Db(), 2007, QString::fromLatin1(operatorNo)};
    }
    // A balanced voucher of month 3 prepared by operator 102, with a row about it in GenBack.
    void Store(const char* number) {
        CVoucherLineArray lines;
        lines.Add({"付", "1001", 1, 100, 0, ""});
        lines.Add({"付", "2001", -1, 100, 0, ""});
        ASSERT_EQ(StoreMarchVoucher(As("102"), QString::fromLatin1(number), lines, "102"), 1);
        Db().Execute(QStringLiteral("Insert Into GenBack(YM,PZH,DOC) Values('03','%1','单%1')")
                         .arg(QLatin1String(number)));
    }
    // "month|number|reviewer|state" of each GenBack row.
    QString Back() {
        QStringList rows;
        for (platform::db::Recordset set(
                 Db(), QStringLiteral("Select YM,PZH,SHR,ZT From GenBack Order By PZH"));
             !set.IsEOF(); set.MoveNext()) {
            QStringList values;
            for (int i = 0; i < 4; ++i) values << set.GetText(i);
            rows << values.join(u'|');
        }
        return rows.join(u' ');
    }

    int first = 0, second = 0;  // the registering modules
};

TEST_F(VoucherReferencesTest, TheColumnListsGiveMonthNumberAndTheColumnToSet) {
    Register(&first, QStringLiteral("CERDIR_UPDATE_OPNO"),
             {"GenBack:YM,PZH,SHR", "Spaced: YM , PZH , SHR ", "NoNumber:YM", "Empty:YM,",
              "Plain:YM,PZH"});
    Register(&second, QStringLiteral("CERDIR_UPDATE_OPNO"), {"Later:M,N,R,more"});
    Register(&second, QStringLiteral("CERDIR_UPDATE_OPNO"), {"Replaced:M,N,R"});
    QStringList read;
    for (const KeyReference& ref : VoucherReferences(QStringLiteral("CERDIR_UPDATE_OPNO")))
        read << ref.table + u'=' + ref.monthColumn + u'/' + ref.numberColumn + u'/' + ref.rest;
    EXPECT_EQ(read, (QStringList{"GenBack=YM/PZH/SHR", "Spaced=YM/PZH/SHR", "Plain=YM/PZH/",
                                 "Replaced=M/N/R"}));
    EXPECT_TRUE(VoucherReferences(QStringLiteral("CERDIR_UPDATE_MK")).empty());
}

TEST_F(VoucherReferencesTest, ReviewAndItsCancellationSetTheColumnsOfTheVouchersRows) {
    Db().Execute(QStringLiteral(
        "CREATE TABLE GenBack(YM CHAR(2),PZH CHAR(4),SHR CHAR(3),ZT CHAR(1),DOC CHAR(10))"));
    Register(&first, QStringLiteral("CERDIR_UPDATE_OPNO"), {"GenBack:YM, PZH,SHR"});
    Register(&second, QStringLiteral("CERDIR_UPDATE_MK"), {"GenBack:YM,PZH,ZT"});
    Store("0001");
    Store("0002");
    QString why;
    ASSERT_EQ(ReviewVoucher(why, "03", "0001", As("103")), 1) << why.toStdString();
    EXPECT_EQ(Back(), "03|0001|103|4 03|0002||");
    ASSERT_EQ(CancelVoucherReview(why, "03", "0001", As("103")), 1) << why.toStdString();
    EXPECT_EQ(Back(), "03|0001||0 03|0002||");

    // The module refuses its update: the voucher stays entered, header and lines alike.
    Db().Execute(QStringLiteral(
        "CREATE TRIGGER Refuse BEFORE UPDATE ON GenBack BEGIN SELECT RAISE(ABORT,'no'); END"));
    EXPECT_THROW(ReviewVoucher(why, "03", "0002", As("103")), platform::db::DbException);
    EXPECT_EQ(Text("Select MK+'|'+OPN From CerDir Where CER='0002'"), "0|");
    EXPECT_EQ(Count("Select Count(*) From P0 Where CER='0002' And MK='4'"), 0);
}

}  // namespace
