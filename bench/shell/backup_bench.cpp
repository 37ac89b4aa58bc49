// The backup of a year as a user meets it: the year data file saved with its checksum into the
// archive beside it, the only operation of a fresh process of the whole program (its three modules
// registered, operator 101 logged in to the year file). Beside it the plain side does the same
// work as well as it can: the same archive, through the same archive writer and checksum, into a
// plain buffered file (the C library's, with a 64 KB buffer), flushed to the disk as the
// program's is. Each run is measured from
// outside (wall time and processor time as the kernel counts them for the finished child) and
// from inside (the operation's own wall time, user and system time, and page faults, which count
// the fresh memory it touched). The year (BooksYear.h: `lines` posted lines over 3,100 accounts)
// is written once per size; every run backs up a fresh copy of it, the sides take turns, and each
// figure is the median of --runs runs (default 5). The clock is fixed in the children, so that
// every run writes the same archive: the sides' archives must be byte for byte the same.
//
// With --other, a build of the program from another commit (its own copy of this benchmark)
// backs up as further sides, on the same files.
//
//     backup_bench [lines ...] [--runs N] [--dir PATH] [--other PROGRAM]
//
// Default sizes: 200,000 and 1,000,000 lines. The years are made in PATH (default: a temporary
// folder) unless they are there already, "<lines>/year/2007.kvd", by `backup_bench --prepare
// PATH LINES`. The child side of a run is `backup_bench --child program|plain PATH`.
#include <stdio.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ProductModules.h"
#include "bench/books/BooksYear.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/FreshRunOptions.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ProgramApp.h"
#include "bench/support/YearCopies.h"
#include "core/files/ArchiveChecksum.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/io/ArchiveException.h"
#include "platform/io/ArchiveWriter.h"
#include "platform/io/Clock.h"
#include "shell/backup/QvMDBBak.h"

namespace {

constexpr int kYear = 2007;

QString YearPath(const QString& dir) {
    return bench::PreparedYearPath(dir, kYear);
}
QString RunPath(const QString& dir) {
    return bench::RunYearPath(dir, kYear);
}
QString ArchivePath(const QString& dir) {
    return RunPath(dir) + QStringLiteral(".bak");
}

double Now() {
    return bench::Seconds(CLOCK_MONOTONIC);
}

// ---------------------------------------------------------------------------------------------
// The child: one backup of the run's copy of the year file.

// A plain buffered file for the archive writer: the C library's, with a buffer as large as the
// program's hold, each write a copy into it.
class StdioFile : public QIODevice {
public:
    explicit StdioFile(const QString& path)
        : m_file(std::fopen(QFile::encodeName(path).constData(), "wb")) {
        if (!m_file) return;
        std::setvbuf(m_file, nullptr, _IOFBF, 1 << 16);
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }
    ~StdioFile() override {
        if (m_file) std::fclose(m_file);
    }
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    // Writes out what the buffer holds and flushes the file to the disk.
    bool Sync() { return std::fflush(m_file) == 0 && ::fsync(::fileno(m_file)) == 0; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        return qint64(::fwrite_unlocked(data, 1, size_t(size), m_file));
    }

private:
    std::FILE* m_file;
};

// The same archive through a plain buffered file, flushed to the disk.
bool PlainBackup(platform::db::Database& db, const QString& path) {
    StdioFile file(path);
    if (!file.isOpen()) return false;
    try {
        ChecksumDevice hashed(file);
        platform::io::ArchiveWriter archive(hashed);
        if (!CQvMDBBak(&db).WriteArchive(archive)) return false;
        WriteArchiveChecksum(file, hashed.Digest());
    } catch (const platform::io::ArchiveException&) {
        return false;
    }
    return file.Sync();
}

struct Usage {
    double wall = 0, user = 0, sys = 0, faults = 0;
};

Usage UsageNow() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {Now(), bench::SecondsOf(usage.ru_utime), bench::SecondsOf(usage.ru_stime),
            double(usage.ru_minflt + usage.ru_majflt)};
}

// Prints "seconds user sys faults size sha256" of the operation; a failed backup ends the child
// with the messages it showed.
int Child(const std::string& side, const QString& dir) {
    platform::io::SetNowForTests(QDateTime(QDate(2008, 1, 10), QTime(9, 30)));
    bench::ProgramApp app(dir);
    if (!app.Start() || !app.LogIn(RunPath(dir))) {
        std::fprintf(stderr, "cannot log in to %s\n", qPrintable(RunPath(dir)));
        return 2;
    }
    platform::app::ScriptedMessages messages;
    const Usage before = UsageNow();
    const bool done = side == "plain" ? PlainBackup(*app.GetDataFileDatabase(), ArchivePath(dir))
                                      : CQvMDBBak(app.GetDataFileDatabase())
                                            .SaveToFile(ArchivePath(dir), CQvMDBBak::kWithChecksum);
    const Usage after = UsageNow();
    if (!done) {
        std::fprintf(stderr, "%s backup failed: %s\n", side.c_str(),
                     qPrintable(messages.Texts().join(u'\n')));
        return 2;
    }
    QFile archive(ArchivePath(dir));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!archive.open(QIODevice::ReadOnly) || !hash.addData(&archive)) return 2;
    std::printf("%.3f %.3f %.3f %.0f %lld %s\n", after.wall - before.wall, after.user - before.user,
                after.sys - before.sys, after.faults - before.faults,
                static_cast<long long>(archive.size()), hash.result().toHex().constData());
    return 0;
}

// The year with `lines` posted lines, made in a process of its own: the memory that takes is no
// part of the parent, whose children's figures the kernel counts. What an interrupted making left
// goes first.
int Prepare(const QString& dir, int lines) {
    const double start = Now();
    QDir(QFileInfo(YearPath(dir)).path()).removeRecursively();
    QDir().mkpath(QFileInfo(YearPath(dir)).path());
    bench::ProgramApp app(dir);
    if (!app.Start()) return 2;
    // Made under another name first: a year cut short is never taken for a whole one.
    const QString part = YearPath(dir) + QStringLiteral(".part");
    {
        auto db = platform::db::Database::Create(part);
        app.CreateDataFileTables(*db);
        app.InsertDefaultRows(*db, kYear);
        FillBooksYear(*db, lines);
        db->Close();
    }
    std::printf("%s: %d posted lines made in %.1f s\n", qPrintable(dir), lines, Now() - start);
    return QFile::rename(part, YearPath(dir)) ? 0 : 2;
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
    Usage operation;
    long long size = 0;
    std::string digest;
};

Run Spawn(const Side& side, const QString& dir) {
    bench::FreshRunCopies(dir, {kYear});
    Run run;
    run.child = bench::RunChild(
        {side.program, "--child", side.operation, QFile::encodeName(dir).toStdString()});
    char digest[65] = {};
    std::sscanf(run.child.output.c_str(), "%lf %lf %lf %lf %lld %64s", &run.operation.wall,
                &run.operation.user, &run.operation.sys, &run.operation.faults, &run.size, digest);
    run.digest = digest;
    return run;
}

double FileMb(const QString& path) {
    return double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}

// Backs up the year of `lines` lines; false when the sides' archives differ.
bool Measure(int lines, const std::vector<Side>& sides, const QString& root, int runs) {
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    const QString dir = root + u'/' + QString::number(lines);
    if (!QFileInfo::exists(YearPath(dir))) {
        std::fputs(bench::RunChild({self, "--prepare", QFile::encodeName(dir).toStdString(),
                                    std::to_string(lines)})
                       .output.c_str(),
                   stdout);
    }
    std::vector<std::vector<Run>> results(sides.size());
    for (int r = 0; r < runs; ++r)
        for (size_t k = 0; k < sides.size(); ++k) {
            const size_t s = (size_t(r) + k) % sides.size();
            results[s].push_back(Spawn(sides[s], dir));
        }

    const Run& first = results[0][0];
    bool same = !first.digest.empty();
    for (const std::vector<Run>& side : results)
        for (const Run& run : side) same = same && run.digest == first.digest;
    std::printf("%d lines: year file %.0f MB, archive %.1f MB%s\n", lines, FileMb(YearPath(dir)),
                double(first.size) / (1024.0 * 1024.0), same ? "" : "  ARCHIVES DIFFER");
    std::printf("each a fresh process, median of %d runs; the backup itself in the last four\n",
                runs);
    std::printf("  %-16s %8s %8s %8s %9s %8s %8s %9s\n", "side", "peak MB", "wall s", "cpu s",
                "backup s", "user s", "sys s", "faults");
    std::vector<double> backupWall(sides.size()), backupCpu(sides.size());
    for (size_t k = 0; k < sides.size(); ++k) {
        std::vector<double> peak, wall, cpu, seconds, user, sys, faults, operationCpu;
        for (const Run& run : results[k]) {
            peak.push_back(run.child.peakMb);
            wall.push_back(run.child.wall);
            cpu.push_back(run.child.user + run.child.sys);
            seconds.push_back(run.operation.wall);
            user.push_back(run.operation.user);
            sys.push_back(run.operation.sys);
            faults.push_back(run.operation.faults);
            operationCpu.push_back(run.operation.user + run.operation.sys);
        }
        backupWall[k] = bench::Median(seconds);
        backupCpu[k] = bench::Median(operationCpu);
        std::printf("  %-16s %8.1f %8.2f %8.2f %9.2f %8.2f %8.2f %9.0f\n", sides[k].label.c_str(),
                    bench::Median(peak), bench::Median(wall), bench::Median(cpu), backupWall[k],
                    bench::Median(user), bench::Median(sys), bench::Median(faults));
    }
    // Sides come in pairs, the program's before the plain one of the same build.
    for (size_t k = 0; k + 1 < sides.size(); k += 2)
        std::printf("  %s: program / plain, backup wall %.2f, backup cpu %.2f\n",
                    k ? "other" : "this", backupWall[k] / backupWall[k + 1],
                    backupCpu[k] / backupCpu[k + 1]);
    if (sides.size() == 4)
        std::printf("  this program / other program, backup wall %.2f, backup cpu %.2f\n",
                    backupWall[0] / backupWall[2], backupCpu[0] / backupCpu[2]);
    return same;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("backup-bench");
    QApplication qt(argc, argv);
    InstallProductModules();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return Child(argv[2], QString::fromLocal8Bit(argv[3]));
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0)
        return Prepare(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::FreshRunOptions options(argc, argv, {200000, 1000000}, 5, 100);
    const std::string& self = options.self;
    const std::string& other = options.other;
    std::vector<Side> sides = {{"program", self, "program"}, {"plain", self, "plain"}};
    if (!other.empty()) {
        sides.push_back({"program (other)", other, "program"});
        sides.push_back({"plain (other)", other, "plain"});
    }
    bool same = true;
    for (const int lines : options.sizes)
        same = Measure(lines, sides, options.dir, options.runs) && same;
    return same ? 0 : 1;
}
