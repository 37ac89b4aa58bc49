// How long the year-end carry-forward of the general ledger takes as the chart grows: the chart
// into a new year without entries (copied as stored) and into one with entries (inserted account
// by account through the chart's rules), then the closing balances of every account as opening
// rows. Each chart has a fifth of its accounts at the first level with four sub-accounts each,
// every sub-account with an opening row and two posted entries. The figures are processor time
// of the thread, the median of three runs; linear work shows as times growing with the accounts,
// not with their square.
//
//     carryforward_bench [accounts ...]   default 2500 20000
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "core/data/SingleQueries.h"
#include "ledger/carryforward/CarryForward.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

constexpr int kRuns = 3;

std::unique_ptr<Database> NewYearFile(const QString& path, int year) {
    auto db = Database::Create(path);
    CreateLedgerTables(*db);
    db->Execute(
        QStringLiteral("CREATE TABLE SysCsTab(Cs LONG,CsN LONG,CsNa CHAR(40),CsVal CHAR(255))"));
    db->Execute(QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(4,1,'','%10101')")
                    .arg(year));
    return db;
}

// The previous year's file: `accounts` accounts, the sub-accounts with an opening row and two
// posted entries each.
std::unique_ptr<Database> PreviousYear(const QString& path, int accounts) {
    auto db = NewYearFile(path, 2006);
    platform::db::Transaction transaction(*db);
    PreparedStatement account(
        *db, QStringLiteral("Insert Into Subt(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                            "Values(?,?,?,'0','0','','0',0,0,'','','')"));
    PreparedStatement row(
        *db, QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                            "Values('20060315',?,?,'摘要',?,?,?,0,'4','03','102','0','0')"));
    const int parents = accounts / 5;
    for (int p = 0; p < parents; ++p) {
        const QString parent = QString::number(100000 + p);
        for (int k = 0; k <= 4; ++k) {
            const QString code = k == 0 ? parent : parent + u'-' + QString::number(k);
            account.BindText(1, code);
            account.BindText(2, QStringLiteral("科目") + code);
            account.BindLong(3, k == 0 ? 1 : 2);
            account.Execute();
            if (k == 0) continue;
            for (int r = 0; r < 3; ++r) {
                row.BindText(1, r == 0
                                    ? QString()
                                    : QStringLiteral("%1").arg(p % 9999 + 1, 4, 10, QChar(u'0')));
                row.BindLong(2, r);
                row.BindText(3, code);
                row.BindLong(4, r == 2 ? -1 : 1);
                row.BindDouble(5, (p * 7 + k * 3 + r) % 1000 + 0.25);
                row.Execute();
            }
        }
    }
    transaction.Commit();
    return db;
}

struct Figures {
    double chart = 0;
    double chartIntoEntries = 0;
    double balances = 0;
};

Figures Run(const QString& folder, Database& source, int run) {
    Figures figures;
    auto target = NewYearFile(folder + QStringLiteral("/new%1.kvd").arg(run), 2007);
    double start = bench::ThreadSeconds();
    CarryForwardChart(1, source, *target, nullptr);
    figures.chart = bench::ThreadSeconds() - start;
    start = bench::ThreadSeconds();
    CarryForwardLedgerBalances(1, source, *target, nullptr);
    figures.balances = bench::ThreadSeconds() - start;

    // A year that has entries already takes every account through the chart's rules.
    auto withEntries = NewYearFile(folder + QStringLiteral("/entries%1.kvd").arg(run), 2007);
    withEntries->Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                       "Values('20070105','0001',1,'摘要','100000',1,1,0,'0','01','102','0','0')"));
    start = bench::ThreadSeconds();
    CarryForwardChart(1, source, *withEntries, nullptr);
    figures.chartIntoEntries = bench::ThreadSeconds() - start;
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(5, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {2500, 20000};

    std::printf("carry-forward of the general ledger, processor time, median of %d runs\n", kRuns);
    std::printf("%9s %12s %22s %12s %8s\n", "accounts", "chart (s)", "chart into entries (s)",
                "balances (s)", "check");
    bool allOk = true;
    for (int accounts : sizes) {
        QTemporaryDir dir;
        auto source = PreviousYear(dir.path() + QStringLiteral("/2006.kvd"), accounts);
        std::vector<double> charts, intoEntries, balances;
        for (int run = 0; run < kRuns; ++run) {
            const Figures figures = Run(dir.path(), *source, run);
            charts.push_back(figures.chart);
            intoEntries.push_back(figures.chartIntoEntries);
            balances.push_back(figures.balances);
        }
        // Every sub-account carries one balance row; the new chart is the old one.
        auto check = Database::Open(dir.path() + QStringLiteral("/new0.kvd"));
        const int total = accounts / 5 * 5;
        const bool ok =
            QuerySingleLong(*check, QStringLiteral("Select Count(*) From Subt")) == total &&
            QuerySingleLong(*check, QStringLiteral("Select Count(*) From P0")) == total / 5 * 4;
        allOk = allOk && ok;
        std::printf("%9d %12.3f %22.3f %12.3f %8s\n", total, bench::Median(charts),
                    bench::Median(intoEntries), bench::Median(balances), ok ? "ok" : "WRONG");
        std::fflush(stdout);
    }
    return allOk ? 0 : 1;
}
