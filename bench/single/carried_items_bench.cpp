// The year end run again for a bank account of the single-entry ledger with many open items, as
// a user meets it: the new year's file holds the items a first run carried, every other one
// ticked off on the page of its first month, and the group "单式账账簿余额" is carried once more
// (the balances and the open items, as 系统 → 年末转账 hands the group to its module), keeping
// the ticks. Each run is the only operation of a fresh process of the whole program (its three
// modules registered, operator 101 logged in to a fresh copy of the new year's file), measured
// from inside (the carry's own wall time) and from outside (the process's wall time). Each
// figure is the median of --runs runs (default 3); linear work shows as times growing with the
// items, not with their square. Every run must leave the items and the ticks as they were.
//
// With --other, a build of the program from another commit (its own copy of this benchmark)
// carries as a further side, on the same files, the sides taking turns.
//
//     carried_items_bench [items ...] [--runs N] [--dir PATH] [--other PROGRAM]
//                                              default 10000 40000 80000
//
// The files of a size are made in PATH/<items> (default: a temporary folder) unless they are
// there already: the old year "year/2007.kvd", the new year "year/2008.kvd", by
// `carried_items_bench --prepare FOLDER ITEMS`. The child side of a run is
// `carried_items_bench --child FOLDER`.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ProductModules.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/FreshRunOptions.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ProgramApp.h"
#include "bench/support/YearCopies.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "shell/yearfiles/CarryForward.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

constexpr int kOldYear = 2007;
constexpr int kNewYear = 2008;
// The single-entry module's items of the year end: its chart, its balances with the open items.
constexpr int kChartItem = 2000;
constexpr int kBalancesItem = 2001;
const QString kAccount = QStringLiteral("1002");

using bench::PreparedYearPath;
using bench::RunYearPath;

double Now() {
    return bench::Seconds(CLOCK_MONOTONIC);
}

// The account's carried items in the new year: how many, how many ticked off, and the sum of the
// ticked ones' amounts and numbers, which a tick moved to another item would change.
struct Carried {
    long items = 0;
    long ticked = 0;
    double tickedSum = 0;

    bool operator==(const Carried& other) const {
        return items == other.items && ticked == other.ticked &&
               std::fabs(tickedSum - other.tickedSum) < 0.005;
    }
};

Carried Read(Database& db) {
    PreparedStatement query(db, QStringLiteral("Select Count(*),Sum(Trim(CER)='2'),"
                                               "Sum(iif(Trim(CER)='2',MY+RN,0)) From PXWD"));
    Carried c;
    if (query.Step()) {
        c.items = query.GetLong(0);
        c.ticked = query.GetLong(1);
        c.tickedSum = query.GetDouble(2);
    }
    return c;
}

// The old year's bank account: an opening balance and `items` rows the bank had not reached or
// the unit had not booked by the year's last statement, spread over the year, each with a memo of
// its own, beside as many the statement ticked off.
void FillOldYear(Database& db, int items) {
    platform::db::Transaction transaction(db);
    db.Execute(QStringLiteral("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                              "Values('%1','银行存款',1,'0','0','','0',0,0,'','','')")
                   .arg(kAccount));
    PreparedStatement row(
        db, QStringLiteral("Insert Into PX(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                           "Values(?,?,?,?,?,?,?,0,?,?,'101','0','0')"));
    const auto add = [&](const QString& date, const QString& mark, int number, const QString& memo,
                         int side, double amount) {
        row.BindText(1, date);
        row.BindText(2, mark);
        row.BindLong(3, number);
        row.BindText(4, memo);
        row.BindText(5, kAccount);
        row.BindLong(6, side);
        row.BindDouble(7, amount);
        row.BindText(8, mark == u"1" ? QStringLiteral("0") : QStringLiteral("4"));
        row.BindText(9, date.mid(4, 2));
        row.Execute();
    };
    add(QStringLiteral("%10101").arg(kOldYear), QString(), 0, QStringLiteral("上年结转"), 1,
        1000000);
    for (int i = 0; i < 2 * items; ++i) {
        const QDate day = QDate(kOldYear, 1, 1).addDays(i % 365);
        const bool open = i % 2 == 0;
        const QString mark = !open        ? QStringLiteral("2")
                             : i % 6 == 0 ? QStringLiteral("1")
                                          : QStringLiteral("0");
        add(day.toString(QStringLiteral("yyyyMMdd")), mark, i / 365 + 1,
            QStringLiteral("支票%1").arg(i, 6, 10, QChar(u'0')), i % 4 < 2 ? 1 : -1,
            100 + i % 997 + 0.25);
    }
    transaction.Commit();
}

// ---------------------------------------------------------------------------------------------
// The child: the group carried again into the run's copy of the new year.

// Prints "items ticked tickedSum seconds"; a run that fails ends the child.
int Child(const QString& folder) {
    bench::ProgramApp app(folder);
    if (!app.Start() || !app.LogIn(RunYearPath(folder, kNewYear))) {
        std::fprintf(stderr, "cannot log in to %s\n", qPrintable(RunYearPath(folder, kNewYear)));
        return 2;
    }
    const QString previous = FindPreviousYearFile(app.GetSession());
    if (previous.isEmpty()) return 2;
    auto source = Database::Open(previous);
    const double start = Now();
    CopyCarryForwardItem(kBalancesItem, *source, *app.GetDataFileDatabase(), nullptr);
    const double seconds = Now() - start;
    const Carried c = Read(*app.GetDataFileDatabase());
    std::printf("%ld %ld %.2f %.3f\n", c.items, c.ticked, c.tickedSum, seconds);
    return 0;
}

// Both years of `items` open items, the new one carried into once, every other item ticked off
// there as the page of its first month saves the ticks; in a process of its own.
int Prepare(const QString& folder, int items) {
    const double start = Now();
    QDir(folder + QStringLiteral("/year")).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/year"));
    bench::ProgramApp app(folder);
    if (!app.Start()) return 2;
    for (int year : {kOldYear, kNewYear}) {
        auto db = Database::Create(PreparedYearPath(folder, year));
        app.CreateDataFileTables(*db);
        app.InsertDefaultRows(*db, year);
        if (year == kOldYear) FillOldYear(*db, items);
        db->Close();
    }
    if (!app.LogIn(PreparedYearPath(folder, kNewYear))) return 2;
    Database& next = *app.GetDataFileDatabase();
    {
        auto old = Database::Open(PreparedYearPath(folder, kOldYear));
        CopyCarryForwardItem(kChartItem, *old, next, nullptr);
        CopyCarryForwardItem(kBalancesItem, *old, next, nullptr);
    }
    next.Execute(QStringLiteral("Update PXWD Set CER='2' Where RN%2=0"));
    const Carried c = Read(next);
    app.GetSession().CloseDatabase();
    std::printf("%s: %ld items carried, %ld ticked off, in %.1f s\n", qPrintable(folder), c.items,
                c.ticked, Now() - start);
    return c.items == items ? 0 : 2;
}

// ---------------------------------------------------------------------------------------------
// The parent.

struct Side {
    std::string label;
    std::string program;
};

struct Run {
    bench::ChildRun child;
    Carried carried;
    double seconds = 0;
};

Run Spawn(const Side& side, const QString& folder) {
    bench::FreshRunCopies(folder, {kOldYear, kNewYear});
    Run run;
    run.child = bench::RunChild({side.program, "--child", QFile::encodeName(folder).toStdString()});
    std::sscanf(run.child.output.c_str(), "%ld %ld %lf %lf", &run.carried.items,
                &run.carried.ticked, &run.carried.tickedSum, &run.seconds);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("carried-items-bench");
    QApplication qt(argc, argv);
    InstallProductModules();
    if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
        return Child(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0)
        return Prepare(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::FreshRunOptions options(argc, argv, {10000, 40000, 80000}, 3, 10);
    const std::vector<int>& sizes = options.sizes;
    const int runs = options.runs;
    const QString& dir = options.dir;
    const std::string& other = options.other;
    const std::string& self = options.self;
    std::vector<Side> sides = {{"this", self}};
    if (!other.empty()) sides.push_back({"other", other});

    std::printf("the year end run again, each run a fresh process, median of %d runs\n", runs);
    std::printf("%9s %-7s %9s %9s %8s\n", "items", "side", "carry s", "wall s", "check");
    bool allOk = true;
    for (int items : sizes) {
        const QString folder = dir + QStringLiteral("/%1").arg(items);
        if (!QFileInfo::exists(PreparedYearPath(folder, kNewYear)))
            std::fputs(bench::RunChild({self, "--prepare", QFile::encodeName(folder).toStdString(),
                                        std::to_string(items)})
                           .output.c_str(),
                       stdout);
        Carried before;
        {
            auto prepared = Database::Open(PreparedYearPath(folder, kNewYear));
            before = Read(*prepared);
        }
        std::vector<std::vector<Run>> results(sides.size());
        for (int r = 0; r < runs; ++r)
            for (size_t k = 0; k < sides.size(); ++k) {
                const size_t s = (size_t(r) + k) % sides.size();
                results[s].push_back(Spawn(sides[s], folder));
            }
        for (size_t k = 0; k < sides.size(); ++k) {
            std::vector<double> seconds, wall;
            bool ok = before.items == items;
            for (const Run& run : results[k]) {
                seconds.push_back(run.seconds);
                wall.push_back(run.child.wall);
                ok = ok && run.carried == before;
            }
            allOk = allOk && ok;
            std::printf("%9d %-7s %9.3f %9.2f %8s\n", items, sides[k].label.c_str(),
                        bench::Median(seconds), bench::Median(wall), ok ? "ok" : "WRONG");
        }
    }
    return allOk ? 0 : 1;
}
