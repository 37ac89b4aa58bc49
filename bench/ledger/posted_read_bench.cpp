// A calculation run's one reading of the posted lines of a year file (what its first ledger fetch
// does), in one part and in several side by side, each reading the first of a fresh process that
// has just opened the file: the whole process measured from outside (wall time, user and system
// time, minor page faults, peak resident memory). Run it under `taskset -c 0,1` (or any set of
// processors) to see what parts give on that many; the part count the program chooses by itself
// is measured as "auto". Each figure is the median of --runs runs (default 5), the counts taking
// turns.
//
//     posted_read_bench [lines] [--runs N] [--parts 1,2,4] [--file PATH]
//
// The year file is made at PATH (default: in the temporary folder, kept for later runs) unless it
// exists; fetch_run_bench's kept file of the same lines serves as well. The child side is
// `posted_read_bench --child PARTS FILE`.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <memory_resource>
#include <string>
#include <vector>

#include "bench/ledger/PostedLines.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "ledger/fetch/PostedLineParts.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"

namespace {

// Reads the posted lines once; prints the accounts found, as a check.
int Child(int parts, const QString& file) {
    auto db = platform::db::Database::Open(file);
    PostedLineSums sums = parts > 0 ? ReadPostedLines(*db, parts) : ReadPostedLines(*db);
    std::printf("%zu\n", sums.Accounts(*std::pmr::new_delete_resource()).size());
    return 0;
}

struct Run {
    double wall = 0, user = 0, sys = 0, faults = 0, peakMb = 0;
    long accounts = 0;
};

Run Spawn(const std::string& program, int parts, const QString& file) {
    const bench::ChildRun child = bench::RunChild(
        {program, "--child", std::to_string(parts), QFile::encodeName(file).toStdString()});
    Run run;
    run.wall = child.wall;
    run.user = child.user;
    run.sys = child.sys;
    run.faults = child.minorFaults + child.majorFaults;
    run.peakMb = child.peakMb;
    run.accounts = std::atol(child.output.c_str());
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication qt(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--child")
        return Child(std::atoi(argv[2]), QFile::decodeName(argv[3]));

    int total = 1000000;
    int runs = 5;
    std::vector<int> partCounts = {1, 2, 4, 0};
    QString file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--file" && i + 1 < argc) {
            file = QFile::decodeName(argv[++i]);
        } else if (arg == "--parts" && i + 1 < argc) {
            partCounts.clear();
            for (const QString& n : QString::fromLatin1(argv[++i]).split(u','))
                partCounts.push_back(n == QLatin1String("auto") ? 0 : std::max(1, n.toInt()));
        } else {
            total = std::max(1000, std::atoi(argv[i]));
        }
    }
    if (file.isEmpty())
        file = QDir::tempPath() + QStringLiteral("/posted_read_bench-%1.kvd").arg(total);
    if (!QFileInfo::exists(file)) {
        const QString making = file + QStringLiteral(".part%1").arg(qApp->applicationPid());
        auto db = platform::db::Database::Create(making);
        CreateLedgerTables(*db);
        FillPostedLines(*db, total, PostedChart{290, 9});
        db.reset();
        QFile::rename(making, file);
    }

    cpu_set_t set;
    CPU_ZERO(&set);
    const int processors = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
    std::printf(
        "reading the posted lines of %s once, a fresh process each, on %d processors "
        "(median of %d runs)\n",
        qPrintable(QFileInfo(file).fileName()), processors, runs);
    std::printf("  parts    wall ms  user ms   sys ms  cpu ms    faults  peak MB  accounts\n");
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    std::vector<std::vector<Run>> results(partCounts.size());
    for (int i = 0; i < runs; ++i)
        for (size_t k = 0; k < partCounts.size(); ++k)
            results[k].push_back(Spawn(self, partCounts[k], file));
    for (size_t k = 0; k < partCounts.size(); ++k) {
        const auto median = [&](double Run::*field) {
            std::vector<double> values;
            for (const Run& run : results[k]) values.push_back(run.*field);
            return bench::Median(values);
        };
        const std::string label = partCounts[k] > 0 ? std::to_string(partCounts[k]) : "auto";
        std::printf("  %-5s %10.1f %8.1f %8.1f %7.1f %9.0f %8.1f %9ld\n", label.c_str(),
                    median(&Run::wall) * 1000, median(&Run::user) * 1000, median(&Run::sys) * 1000,
                    (median(&Run::user) + median(&Run::sys)) * 1000, median(&Run::faults),
                    median(&Run::peakMb), results[k].front().accounts);
    }
    return 0;
}
