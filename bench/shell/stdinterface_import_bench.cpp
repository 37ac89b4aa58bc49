// The standard-interface import of a year as a user meets it, beside a restore of the same year
// from its backup: each the only operation of a fresh process of the whole program (its three
// modules registered, operator 101 logged in to the year file), measured from outside (wall time,
// processor time and peak resident memory, as getrusage reports them for the finished child) and
// from inside (the operation's own wall time). The year (BooksYear.h: `lines` posted lines over
// 3,100 accounts) is written once; the program then exports it through the standard interface
// and backs it up, so that both operations rebuild the same data. Every run works on a fresh copy
// of the year file, and the sides take turns; each figure is the median of --runs runs
// (default 3). At the end the sides' year files are compared: as many accounts, vouchers and
// lines, the same sum of the amounts.
//
// With --other, a build of the program from another commit (its own copy of this benchmark)
// imports and restores as further sides, on the same files.
//
//     stdinterface_import_bench [lines] [--runs N] [--dir PATH] [--other PROGRAM]
//
// The files are made in PATH (default: a temporary folder) unless they are there already: the
// year "year/2007.kvd", the exchange folder "exchange", the backup "2007.bak", by
// `stdinterface_import_bench --prepare PATH LINES`. The child side of a run is
// `stdinterface_import_bench --child import|restore PATH`.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ProductModules.h"
#include "bench/books/BooksYear.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/CommandLine.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ProgramApp.h"
#include "bench/support/YearCopies.h"
#include "core/data/SingleQueries.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"

namespace {

constexpr int kYear = 2007;

QString YearPath(const QString& dir) {
    return bench::PreparedYearPath(dir, kYear);
}
QString RunPath(const QString& dir) {
    return bench::RunYearPath(dir, kYear);
}
QString ExchangePath(const QString& dir) {
    return dir + QStringLiteral("/exchange");
}
QString ArchivePath(const QString& dir) {
    return dir + QStringLiteral("/2007.bak");
}

double Now() {
    return bench::Seconds(CLOCK_MONOTONIC);
}

// What a year file holds, to set the sides against each other.
struct Contents {
    long accounts = 0, vouchers = 0, lines = 0;
    double sum = 0;
};

Contents Read(platform::db::Database& db) {
    Contents c;
    c.accounts = QuerySingleLong(db, QStringLiteral("Select Count(*) From Subt"));
    c.vouchers = QuerySingleLong(db, QStringLiteral("Select Count(*) From CerDir"));
    c.lines = QuerySingleLong(db, QStringLiteral("Select Count(*) From P0 Where CER<>''"));
    c.sum = QuerySingleDouble(db, QStringLiteral("Select Sum(F*MY) From P0"));
    return c;
}

// ---------------------------------------------------------------------------------------------
// The child: one import or one restore of the run's copy of the year file.

// Prints "accounts vouchers lines sum seconds"; a refused or failed operation ends the child with
// the messages it showed.
int Child(const std::string& operation, const QString& dir) {
    bench::ProgramApp app(dir);
    if (!app.Start() || !app.LogIn(RunPath(dir))) {
        std::fprintf(stderr, "cannot log in to %s\n", qPrintable(RunPath(dir)));
        return 2;
    }
    platform::app::ScriptedMessages messages;
    if (operation == "import") messages.Answer(platform::app::IDYES);  // its question
    const double start = Now();
    const bool done = operation == "import" ? app.ImportStdInterface(ExchangePath(dir))
                                            : RestoreDataFile(app, ArchivePath(dir));
    const double seconds = Now() - start;
    if (!done || !app.GetDataFileDatabase()) {
        std::fprintf(stderr, "%s failed: %s\n", operation.c_str(),
                     qPrintable(messages.Texts().join(u'\n')));
        return 2;
    }
    const Contents c = Read(*app.GetDataFileDatabase());
    std::printf("%ld %ld %ld %.2f %.3f\n", c.accounts, c.vouchers, c.lines, c.sum, seconds);
    return 0;
}

// The year with `lines` posted lines, its exchange folder and its backup, made in a process of its
// own: the memory that takes is no part of the parent, whose children's figures the kernel counts.
// What an interrupted making left goes first.
int Prepare(const QString& dir, int lines) {
    const double start = Now();
    QDir(QFileInfo(YearPath(dir)).path()).removeRecursively();
    QDir(ExchangePath(dir)).removeRecursively();
    QDir().mkpath(QFileInfo(YearPath(dir)).path());
    QDir().mkpath(ExchangePath(dir));
    bench::ProgramApp app(dir);
    if (!app.Start()) return 2;
    {
        auto db = platform::db::Database::Create(YearPath(dir));
        app.CreateDataFileTables(*db);
        app.InsertDefaultRows(*db, kYear);
        FillBooksYear(*db, lines);
        db->Close();
    }
    if (!app.LogIn(YearPath(dir))) return 2;
    app.ExportStdInterface(ExchangePath(dir));
    // Written under another name first: a backup cut short is never taken for a whole one.
    const QString part = ArchivePath(dir) + QStringLiteral(".part");
    if (!CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(part, CQvMDBBak::kWithChecksum)) return 2;
    app.GetSession().CloseDatabase();
    std::printf("%s: %d posted lines, exported and backed up in %.1f s\n", qPrintable(dir), lines,
                Now() - start);
    return QFile::rename(part, ArchivePath(dir)) ? 0 : 2;
}

// ---------------------------------------------------------------------------------------------
// The parent.

struct Side {
    std::string label;
    std::string program;
    std::string operation;
};

struct Run {
    bench::ChildRun child;
    Contents contents;
    double seconds = 0;
};

Run Spawn(const Side& side, const QString& dir) {
    bench::FreshRunCopies(dir, {kYear});
    Run run;
    run.child = bench::RunChild(
        {side.program, "--child", side.operation, QFile::encodeName(dir).toStdString()});
    std::sscanf(run.child.output.c_str(), "%ld %ld %ld %lf %lf", &run.contents.accounts,
                &run.contents.vouchers, &run.contents.lines, &run.contents.sum, &run.seconds);
    return run;
}

bool Agree(const Contents& a, const Contents& b) {
    return a.accounts == b.accounts && a.vouchers == b.vouchers && a.lines == b.lines &&
           std::fabs(a.sum - b.sum) < 0.005;
}

double FileMb(const QString& path) {
    return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("stdinterface-import-bench");
    QApplication qt(argc, argv);
    InstallProductModules();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2], QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0)
        return Prepare(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::CommandLine line(argc, argv);
    const int lines =
        line.Words().empty() ? 1000000 : std::max(100, std::atoi(line.Words()[0].c_str()));
    const int runs = std::max(1, line.Number("--runs", 3));
    QString dir = QString::fromLocal8Bit(line.Text("--dir").c_str());
    const std::string other = line.Text("--other");
    QTemporaryDir temporary;
    if (dir.isEmpty()) dir = temporary.path();
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    if (!QFileInfo::exists(ArchivePath(dir))) {
        std::fputs(bench::RunChild({self, "--prepare", QFile::encodeName(dir).toStdString(),
                                    std::to_string(lines)})
                       .output.c_str(),
                   stdout);
    }

    std::vector<Side> sides = {{"import", self, "import"}, {"restore", self, "restore"}};
    if (!other.empty()) {
        sides.push_back({"import (other)", other, "import"});
        sides.push_back({"restore (other)", other, "restore"});
    }
    std::vector<std::vector<Run>> results(sides.size());
    for (int r = 0; r < runs; ++r)
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t s = (size_t(r) + k) % sides.size();
            results[s].push_back(Spawn(sides[s], dir));
        }

    const Contents& first = results[0][0].contents;
    bool same = true;
    for (const std::vector<Run>& side : results)
        for (const Run& run : side) same = same && Agree(run.contents, first);
    std::printf(
        "year file %.0f MB (voucher file %.0f MB, backup %.0f MB): %ld accounts, %ld vouchers, "
        "%ld lines%s\n",
        FileMb(YearPath(dir)), FileMb(ExchangePath(dir) + QStringLiteral("/凭证.txt")),
        FileMb(ArchivePath(dir)), first.accounts, first.vouchers, first.lines,
        same ? "" : "  SIDES DIFFER");
    std::printf("each a fresh process, median of %d runs\n", runs);
    std::printf("  %-18s %9s %9s %9s %11s\n", "side", "peak MB", "wall s", "cpu s", "operation s");
    std::vector<double> walls;
    for (size_t k = 0; k < sides.size(); ++k) {
        std::vector<double> peak, wall, cpu, seconds;
        for (const Run& run : results[k]) {
            peak.push_back(run.child.peakMb);
            wall.push_back(run.child.wall);
            cpu.push_back(run.child.user + run.child.sys);
            seconds.push_back(run.seconds);
        }
        walls.push_back(bench::Median(wall));
        std::printf("  %-18s %9.1f %9.2f %9.2f %11.2f\n", sides[k].label.c_str(),
                    bench::Median(peak), bench::Median(wall), bench::Median(cpu),
                    bench::Median(seconds));
    }
    // Sides come in pairs, the import before the restore of the same program.
    for (size_t k = 0; k + 1 < sides.size(); k += 2)
        std::printf("  %s: import wall time / restore wall time %.2f\n", k ? "other" : "this",
                    walls[k] / walls[k + 1]);
    return same ? 0 : 1;
}
