// What counts: the SQL conditions of posted lines and opening rows select the rows their
// predicates pick from the same rows read back, blank and NULL voucher numbers included.
#include <gtest/gtest.h>

#include "core/data/LineStatus.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

class LineStatus : public LedgerYearFile {
protected:
    void SetUp() override {
        LedgerYearFile::SetUp();
        // Each row's amount is a power of two, so that a sum names the rows it took.
        const char* numbers[] = {"", "    ", nullptr, "0001", " 2"};
        const char* marks[] = {"4", "0", nullptr};
        double amount = 1;
        for (const char* number : numbers) {
            for (const char* mark : marks) {
                platform::db::PreparedStatement insert(
                    Db(), QStringLiteral("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) "
                                         "Values('20070105',?,1,'1001',1,?,0,?,'01')"));
                if (number)
                    insert.BindText(1, QString::fromLatin1(number));
                else
                    insert.BindNull(1);
                insert.BindDouble(2, amount);
                if (mark)
                    insert.BindText(3, QString::fromLatin1(mark));
                else
                    insert.BindNull(3);
                insert.Execute();
                amount *= 2;
            }
        }
    }

    double Sql(const QString& condition) {
        return QuerySingleDouble(
            Db(), QStringLiteral("Select iif(Count(*)>0,Sum(MY),0) From P0 l Where ") + condition);
    }

    template <typename Pick>
    double Read(Pick pick) {
        double sum = 0;
        platform::db::Recordset rows(Db(), QStringLiteral("Select MK,CER,MY From P0"));
        for (; !rows.IsEOF(); rows.MoveNext())
            if (pick(rows.GetText(0), rows.GetText(1))) sum += rows.GetDouble(2);
        return sum;
    }
};

TEST_F(LineStatus, TheConditionsAndThePredicatesPickTheSameRows) {
    const double posted = Read([](const QString& mk, const QString&) { return IsPosted(mk); });
    const double opening =
        Read([](const QString&, const QString& cer) { return IsOpeningRow(cer); });
    const double voucher =
        Read([](const QString&, const QString& cer) { return !IsOpeningRow(cer); });
    const double postedVoucher = Read(
        [](const QString& mk, const QString& cer) { return IsPosted(mk) && !IsOpeningRow(cer); });
    // Three opening numbers ("", blanks, NULL) and two voucher numbers, each posted once.
    EXPECT_EQ(posted, 1 + 8 + 64 + 512 + 4096);
    EXPECT_EQ(opening, 511);
    EXPECT_EQ(voucher, 32767 - 511);
    EXPECT_EQ(postedVoucher, 512 + 4096);

    EXPECT_EQ(Sql(PostedSql()), posted);
    EXPECT_EQ(Sql(PostedSql(QStringLiteral("l"))), posted);
    EXPECT_EQ(Sql(OpeningRowSql()), opening);
    EXPECT_EQ(Sql(QStringLiteral("Not ") + OpeningRowSql(QStringLiteral("l"))), voucher);
    EXPECT_EQ(Sql(VoucherLineSql()), voucher);
    EXPECT_EQ(Sql(PostedSql() + QStringLiteral(" And ") + VoucherLineSql()), postedVoucher);
    // Waiting for review: every line with a mark other than "4" (a NULL mark is no mark).
    EXPECT_EQ(Sql(UnpostedSql()), 2 + 16 + 128 + 1024 + 8192);
    EXPECT_EQ(QuerySingleDouble(
                  Db(), QStringLiteral("Select Sum(MY*iif(%1,1,0)) From P0").arg(OpeningRowSql())),
              opening);
}

}  // namespace
