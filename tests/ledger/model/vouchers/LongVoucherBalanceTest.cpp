// A long voucher whose first fifty lines balance and whose whole does not, one cent off in its
// last line, is refused by every check that sums a voucher's lines: the review that posts it, the
// month-end close, the check of a year file rebuilt from a backup and the standard interface's
// import of a posted voucher. Put right, the same voucher passes each, so the refusal is its
// balance and not its length.

#include <QDateTime>

#include "core/session/Session.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "ledger/monthclose/MonthClose.h"
#include "ledger/vouchers/StoredVoucherCheck.h"
#include "ledger/vouchers/VoucherReview.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"
#include "tests/ledger/model/stdinterface/LedgerStdInterfaceFixture.h"
#include "tests/ledger/model/support/LedgerYearFile.h"
#include "tests/ledger/model/support/StdInterfaceBooks.h"

namespace {

constexpr int kLongVoucherLines = 60;

// Voucher 03-0001 of kLongVoucherLines lines in state `mk` on 1001 and 2001: twenty-five debits and
// credits of 100 alternating, then five debits of 10 and five credits of 10, the last of them 9.99.
void AddLongVoucher(platform::db::Database& db, const QString& mk) {
    platform::db::Transaction transaction(db);  // one write to the disk, not one a line
    AddVoucherRow(db, "03", "0001", mk);
    for (int rn = 1; rn <= kLongVoucherLines; ++rn) {
        const bool debit = rn <= 50 ? rn % 2 == 1 : rn <= 55;
        const double amount = rn <= 50 ? 100 : rn == kLongVoucherLines ? 9.99 : 10;
        AddLineRow(db, "03", "0001", rn, "长凭证", debit ? "1001" : "2001", debit ? 1 : -1, amount,
                   0, mk);
    }
    transaction.Commit();
}

void BalanceTheLastLine(platform::db::Database& db) {
    db.Execute(QStringLiteral("Update P0 Set MY=10 Where TT='03' And CER='0001' And RN=%1")
                   .arg(kLongVoucherLines));
}

class LongVoucherBalanceTest : public LedgerYearFile {};

TEST_F(LongVoucherBalanceTest, TheReviewRefusesItToPost) {
    platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
    AddLongVoucher(Db(), "0");
    const Session reviewer{Db(), 2007, QStringLiteral("101")};
    QString message;
    EXPECT_EQ(ReviewVoucher(message, "03", "0001", reviewer), 0);
    EXPECT_EQ(message, QStringLiteral("凭证：03_0001\n\t借贷不平，不能复核！"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where MK='4'")), 0);
    BalanceTheLastLine(Db());
    EXPECT_EQ(ReviewVoucher(message, "03", "0001", reviewer), 1) << message.toStdString();
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where MK='4'")), kLongVoucherLines);
    platform::io::SetNowForTests(QDateTime());
}

TEST_F(LongVoucherBalanceTest, TheMonthDoesNotClose) {
    Db().Execute(QStringLiteral("Update SysTab Set MM=2"));
    AddLongVoucher(Db(), "4");
    QString message;
    EXPECT_EQ(CheckMonthClose("03", Db(), message), 0);
    EXPECT_EQ(message, QStringLiteral("本月账务未平衡，不能结账!"));
    BalanceTheLastLine(Db());
    EXPECT_EQ(CheckMonthClose("03", Db(), message), 1) << message.toStdString();
}

TEST_F(LongVoucherBalanceTest, AYearFileRebuiltFromABackupIsRefused) {
    AddLongVoucher(Db(), "4");
    EXPECT_EQ(
        FindBrokenVoucher(Db()),
        QStringLiteral("03月的0001号凭证已过账而借贷不平衡（借方合计2550.00，贷方合计2549.99）"));
    BalanceTheLastLine(Db());
    EXPECT_EQ(FindBrokenVoucher(Db()), QString());
}

class LongVoucherImportTest : public LedgerStdInterfaceTest {};

TEST_F(LongVoucherImportTest, TheStandardInterfaceDoesNotImportIt) {
    AddDamagedFilesBooks(Db(), false);
    AddLongVoucher(Db(), "4");
    const QString index = GetLedgerStdInterfaceIndex(Db());
    ExportLedgerStdInterface(Db(), folder, 2007);
    try {
        ImportLedgerStdInterface(index, folder, Rebuilt(), 2007);
        ADD_FAILURE() << "the unbalanced posted voucher was imported";
    } catch (const StdInterfaceFault& fault) {
        EXPECT_TRUE(fault.Message().contains(
            QStringLiteral("所在的已过账凭证借贷不平衡（借方合计2550.00，贷方合计2549.99）")))
            << fault.Message().toStdString();
    }
    EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From P0 Where CER<>''")),
              0);

    BalanceTheLastLine(Db());
    ExportLedgerStdInterface(Db(), folder, 2007);
    rebuilt.reset();
    QDir(dir.path() + QStringLiteral("/rebuilt")).removeRecursively();
    ImportLedgerStdInterface(index, folder, Rebuilt(), 2007);
    EXPECT_EQ(QuerySingleLong(Rebuilt(), QStringLiteral("Select Count(*) From P0 Where CER<>''")),
              kLongVoucherLines);
}

}  // namespace
