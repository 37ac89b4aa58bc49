// The voucher-key cascade with a module that keeps rows about vouchers: deleting a voucher takes
// its rows along (and empties the back-links when asked), review and its cancellation set the
// reviewer and state columns, and a refused reference update leaves the voucher as it was.

#include "ledger/vouchers/VoucherDelete.h"
#include "ledger/vouchers/VoucherKeys.h"
#include "ledger/vouchers/VoucherReview.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "shell/app/CurrentSession.h"
#include "tests/ledger/support/LedgerFixture.h"

namespace {

// A later module: GenLink rows die with their voucher, GenBack rows point back to it.
class VoucherLinkModule : public TestDataType {
public:
    VoucherLinkModule() : TestDataType(2) {}
    void GetKeyReferences(const QString& kind, CTextArray& tables, CTextArray& columns) override {
        const auto add = [&](const char* table, const char* list) {
            tables.Add(QString::fromLatin1(table));
            columns.Add(QString::fromLatin1(list));
        };
        if (kind == u"CERDIR_DELETE") {
            add("GenLink", "YM,PZH");
            add("GenLink", "YM");  // no number column: left out
        } else if (kind == u"CERDIR_UPDATE_CER") {
            add("GenBack", "YM, PZH");
        } else if (kind == u"CERDIR_UPDATE_OPNO") {
            add("GenBack", "YM,PZH,SHR");
        } else if (kind == u"CERDIR_UPDATE_MK") {
            add("GenBack", "YM,PZH,ZT");
        }
    }
};

class VoucherKeysTest : public LedgerFixture {
protected:
    VoucherKeysTest() : LedgerFixture([] { return std::make_unique<VoucherLinkModule>(); }) {}
    void SetUp() override {
        LedgerFixture::SetUp();
        Db().Execute(QStringLiteral("CREATE TABLE GenLink(YM CHAR(2),PZH CHAR(4),DOC CHAR(10))"));
        Db().Execute(QStringLiteral(
            "CREATE TABLE GenBack(YM CHAR(2),PZH CHAR(4),SHR CHAR(3),ZT CHAR(1),DOC CHAR(10))"));
        Db().Execute(QStringLiteral("Delete From SUBT"));
        for (const char* code : {"1001", "2001"})
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                             .arg(QLatin1String(code)));
        Db().Execute(QStringLiteral("Delete From Flxz"));
        for (const char* number : {"0001", "0002"}) {
            VoucherHeaderRecord header;
            header.T = "20070310";
            header.TT = "03";
            header.CER = QString::fromLatin1(number);
            header.OPP = "102";
            CVoucherLineArray lines;
            lines.Add({"付", "1001", 1, 100, 0, ""});
            lines.Add({"付", "2001", -1, 100, 0, ""});
            ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1);
            for (const char* table : {"GenLink", "GenBack"})
                Db().Execute(QStringLiteral("Insert Into %1(YM,PZH,DOC) Values('03','%2','单%2')")
                                 .arg(QLatin1String(table), QLatin1String(number)));
        }
    }
    QString Rows(const char* table) {
        QStringList rows;
        for (platform::db::Recordset set(
                 Db(), QStringLiteral("Select * From %1 Order By DOC").arg(QLatin1String(table)));
             !set.IsEOF(); set.MoveNext()) {
            QStringList values;
            for (int i = 0; i < set.ColumnCount(); ++i) values << set.GetText(i);
            rows << values.join(u'|');
        }
        return rows.join(u' ');
    }
};

TEST_F(VoucherKeysTest, ModulesAnnounceTheirTablesUnderEachKey) {
    const std::vector<KeyReference> deleted = VoucherReferences(QStringLiteral("CERDIR_DELETE"));
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].table, "GenLink");
    const std::vector<KeyReference> cleared =
        VoucherReferences(QStringLiteral("CERDIR_UPDATE_CER"));
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_EQ(cleared[0].numberColumn, "PZH");
    EXPECT_EQ(VoucherReferences(QStringLiteral("CERDIR_UPDATE_MK"))[0].rest, "ZT");
}

TEST_F(VoucherKeysTest, ReviewAndCancelCarryTheReferences) {
    QString message;
    ASSERT_EQ(ReviewVoucher(message, "03", "0001", SessionOf(Db())), 1) << message.toStdString();
    EXPECT_EQ(Rows("GenBack"), "03|0001|101|4|单0001 03|0002|||单0002");
    ASSERT_EQ(CancelVoucherReview(message, "03", "0001", SessionOf(Db())), 1)
        << message.toStdString();
    EXPECT_EQ(Rows("GenBack"), "03|0001||0|单0001 03|0002|||单0002");

    // The module refuses its update: the voucher stays entered, header and lines alike.
    Db().Execute(QStringLiteral(
        "CREATE TRIGGER Refuse BEFORE UPDATE ON GenBack BEGIN SELECT RAISE(ABORT,'no'); END"));
    EXPECT_THROW(ReviewVoucher(message, "03", "0002", SessionOf(Db())), platform::db::DbException);
    EXPECT_EQ(Text("Select MK+'|'+OPN From CerDir Where CER='0002'"), "0|");
    EXPECT_EQ(Count("Select Count(*) From P0 Where CER='0002' And MK='4'"), 0);
}

TEST_F(VoucherKeysTest, DeletingTakesTheRowsAlongAndClearsBackLinksWhenAsked) {
    app.GetSession().SetPathAndOperator(app.GetSession().GetFilePath(), "102");
    // A save that empties a voucher deletes it and keeps the back-links for the voucher saved
    // again under its number; the user's deletion empties them.
    VoucherHeaderRecord emptied;
    ASSERT_EQ(ReadVoucherHeader("03", "0001", emptied, Db()), 1);
    ASSERT_EQ(SaveVoucher(emptied, CVoucherLineArray(), SessionOf(Db()), "03", "0001"), 1);
    EXPECT_EQ(Rows("GenLink"), "03|0002|单0002");
    EXPECT_EQ(Rows("GenBack"), "03|0001|||单0001 03|0002|||单0002");
    ASSERT_FALSE(DeleteStoredVoucher({"03", "0002", {}}, SessionOf(Db())));
    EXPECT_EQ(Rows("GenLink"), "");
    EXPECT_EQ(Rows("GenBack"), "03|0001|||单0001 ||||单0002");

    // A refused delete of the module's rows keeps the voucher whole.
    VoucherHeaderRecord header;
    header.T = "20070310";
    header.TT = "03";
    header.CER = "0003";
    header.OPP = "102";
    CVoucherLineArray lines;
    lines.Add({"付", "1001", 1, 5, 0, ""});
    ASSERT_EQ(SaveVoucher(header, lines, SessionOf(Db())), 1);
    Db().Execute(QStringLiteral(
        "CREATE TRIGGER Refuse BEFORE DELETE ON GenLink BEGIN SELECT RAISE(ABORT,'no'); END"));
    Db().Execute(QStringLiteral("Insert Into GenLink(YM,PZH,DOC) Values('03','0003','单0003')"));
    EXPECT_THROW(DeleteStoredVoucher({"03", "0003", {}}, SessionOf(Db())),
                 platform::db::DbException);
    EXPECT_EQ(Count("Select Count(*) From CerDir Where CER='0003'"), 1);
    EXPECT_EQ(Count("Select Count(*) From P0 Where CER='0003'"), 1);
}

}  // namespace
