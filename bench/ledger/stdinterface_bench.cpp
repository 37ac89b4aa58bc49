// How long the general ledger's standard interface takes for a year of vouchers: the export of
// the account, currency, voucher and balance files from a year data file, and their import into
// a new year data file (accounts, opening balances, vouchers numbered anew), each the median of
// several runs. At the end the imported file is checked against the exported one: as many
// vouchers and lines, the same amounts.
//
//     stdinterface_bench [vouchers]   default 20000; a smaller number for a quick run
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "core/data/SingleQueries.h"
#include "ledger/currencies/CurrencyStore.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/stdinterface/AccountFile.h"
#include "ledger/stdinterface/CurrencyFile.h"
#include "ledger/stdinterface/LedgerStdInterface.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// The loop count of both the export and the import runs, and the number printed beside their
// medians. Being odd, it leaves one middle run as the median.
constexpr int kRuns = 3;

// Reads a monotonic clock, so a change of the system time during a run cannot distort a figure.
// The value has no calendar meaning; only the difference of two readings does.
double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A year file with the tables the imports write into: the ledger's, the operators and the
// business months.
std::unique_ptr<Database> NewYearFile(const QString& path) {
    // Called for the source year and again for each import's target, so both sides start from the
    // same tables.
    auto db = Database::Create(path);
    CreateLedgerTables(*db);
    db->Execute(QStringLiteral("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))"));
    db->Execute(
        QStringLiteral("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(40),"
                       "CsVal CHAR(255))"));
    for (int n = 1; n <= 13; ++n)
        db->Execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(4,%1,'','%2')")
                        .arg(n)
                        .arg(n == 13 ? QStringLiteral("20071231")
                                     : QStringLiteral("2007%101").arg(n, 2, 10, QChar(u'0'))));
    return db;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // Text that is not a number reads as 0 and is raised to 1, so at least one voucher is made.
    const int total = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20000;
    // Declared before the databases, so it is destroyed after them: the folder is removed only
    // once their owners are gone.
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/exchange");
    QDir().mkpath(folder);
    auto source = NewYearFile(dir.path() + QStringLiteral("/2007.kvd"));

    // A fixed seed repeats the same line counts and amounts at every start, which keeps figures
    // from different builds comparable.
    std::mt19937 random(2007);
    // At least two lines, because the last one is computed from those before it.
    std::uniform_int_distribution<int> lineCount(2, 10);
    std::uniform_int_distribution<int> cents(1, 10000000);
    long long lineTotal = 0;
    {
        // One transaction spans all the inserts; committing row by row would make the preparation
        // far slower. The block also ends the prepared statements before the exports begin.
        platform::db::Transaction transaction(*source);
        PreparedStatement account(
            *source, QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,"
                                    "K0,K1,DW) Values(?,?,?,'0','0','','0',0,0,'','','')"));
        // Parents 1001 to 1200 with one sub-account each, such as 1001 and 1001-1. These make the
        // 400 accounts named in the printed summary, where the number is fixed text and must
        // follow a change here.
        for (int k = 1; k <= 200; ++k) {
            const QString parent = QString::number(1000 + k);
            for (const QString& code : {parent, parent + QStringLiteral("-1")}) {
                account.BindText(1, code);
                account.BindText(2, QStringLiteral("科目") + code);
                account.BindLong(3, code.contains(u'-') ? 2 : 1);
                account.Execute();
            }
        }
        PreparedStatement header(*source,
                                 QStringLiteral("Insert Into CerDir(T,CER,OPP,OPN,PN,LY,MK,TT,bz) "
                                                "Values(?,?,'101','102',1,'0','4',?,'0')"));
        PreparedStatement line(
            *source, QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,"
                                    "LY,bz) Values(?,?,?,'摘要',?,?,?,0,'4',?,'101','0','0')"));
        // Rounded up, so that no remainder spills past December: 20000 vouchers give 1667 a month
        // for eleven months and 1663 in the twelfth.
        const int perMonth = (total + 11) / 12;
        for (int i = 0; i < total; ++i) {
            const int month = std::min(12, i / perMonth + 1);
            const QString tt = QStringLiteral("%1").arg(month, 2, 10, QChar(u'0'));
            // Numbers restart at 0001 each month: with 1667 a month, i = 1667 is month 02, number
            // 0001. Date and number together therefore identify a voucher, and its header and
            // lines are given the same pair.
            const QString number = QStringLiteral("%1").arg(i % perMonth + 1, 4, 10, QChar(u'0'));
            const QString date = QStringLiteral("2007") + tt + QStringLiteral("15");
            header.BindText(1, date);
            header.BindText(2, number);
            header.BindText(3, tt);
            header.Execute();
            // Debits and credits alternate and the last line balances the voucher (the import
            // refuses a posted voucher out of balance); amounts in whole cents.
            const int n = lineCount(random);
            std::vector<long long> amounts(static_cast<size_t>(n));
            std::vector<int> sides(static_cast<size_t>(n));
            long long balance = 0;  // debits less credits of the lines before the last
            for (int k = 0; k < n - 1; ++k) {
                amounts[size_t(k)] = cents(random);
                sides[size_t(k)] = k % 2 ? -1 : 1;
                balance += sides[size_t(k)] * amounts[size_t(k)];
            }
            // Equal debits and credits, say 500 and 500, would leave a last line of zero. Raising
            // the first to 501 makes the last a credit of 1. With 500 and 200 the balance is
            // already 300, and the last line is a credit of 300.
            if (balance == 0) {  // the first line, a debit, grows by a cent
                ++amounts[0];
                balance = 1;
            }
            sides[size_t(n - 1)] = balance > 0 ? -1 : 1;
            amounts[size_t(n - 1)] = std::llabs(balance);
            for (int k = 0; k < n; ++k) {
                line.BindText(1, date);
                line.BindText(2, number);
                line.BindLong(3, k + 1);
                // Only sub-accounts are posted to. The step of 7 moves each voucher's starting
                // account and the remainder wraps it: i = 28, k = 5 gives 201 % 200 = 1, hence
                // 1002-1. With at most ten lines, no account repeats within a voucher.
                line.BindText(4, QStringLiteral("%1-1").arg(1001 + (i * 7 + k) % 200));
                line.BindLong(5, sides[size_t(k)]);
                line.BindDouble(6, double(amounts[size_t(k)]) / 100.0);
                line.BindText(7, tt);
                line.Execute();
            }
            lineTotal += n;
        }
        transaction.Commit();
    }

    // Whole export, voucher part and balance part are kept separately. Each median is taken on its
    // own, so the printed parts may come from different runs.
    std::vector<double> exports, voucherExports, balanceExports;
    for (int run = 0; run < kRuns; ++run) {
        const double start = WallSeconds();
        ExportAccountFile(*source, folder);
        ExportCurrencies(*source, folder);
        // Ends the account and currency part and starts the voucher part; one reading serves both,
        // so no time falls between them.
        const double vouchers = WallSeconds();
        ExportVouchers(*source, folder);
        const double balances = WallSeconds();
        ExportBalances(*source, folder, 2007);
        const double end = WallSeconds();
        exports.push_back(end - start);
        voucherExports.push_back(balances - vouchers);
        balanceExports.push_back(end - balances);
    }
    // Taken once from the source and handed to every import, outside the timed spans.
    const QString index = GetLedgerStdInterfaceIndex(*source);

    std::vector<double> imports;
    std::unique_ptr<Database> target;
    for (int run = 0; run < kRuns; ++run) {
        // Lets go of the previous target before the next is made. Each run has its own path and so
        // begins with an empty year; the last target stays open for the check below.
        target.reset();
        const QString path = dir.path() + QStringLiteral("/import%1.kvd").arg(run);
        target = NewYearFile(path);
        // Started after the tables exist, so creating the file is not counted as import time.
        const double start = WallSeconds();
        ImportCurrencies(index, *target, folder);
        ImportAccountFile(index, folder, *target);
        ImportBalances(index, folder, *target, 2007);
        ImportVouchers(index, folder, *target);
        imports.push_back(WallSeconds() - start);
    }

    const QString sum = QStringLiteral("Select Sum(F*MY) From P0");
    const bool ok =
        QuerySingleLong(*target, QStringLiteral("Select Count(*) From CerDir")) == total &&
        QuerySingleLong(*target, QStringLiteral("Select Count(*) From P0 Where CER<>''")) ==
            lineTotal &&
        std::abs(QuerySingleDouble(*target, sum) - QuerySingleDouble(*source, sum)) < 0.005;
    std::printf("year file: %d vouchers, %lld lines, 400 accounts\n", total, lineTotal);
    std::printf("export (accounts, currencies, vouchers, balances): median %.2f s of %d runs\n",
                bench::Median(exports), kRuns);
    std::printf("  of which the vouchers %.2f s, the balances %.2f s\n",
                bench::Median(voucherExports), bench::Median(balanceExports));
    std::printf("import into a new year file:                       median %.2f s of %d runs\n",
                bench::Median(imports), kRuns);
    std::printf("check: %s\n", ok ? "ok" : "WRONG");
    // The timings are printed even when the check fails; the exit status carries the result to a
    // calling script.
    return ok ? 0 : 1;
}
