// The books' questions as a user meets them: each one the first question of a fresh process
// that has just opened the year data file the way a login opens it, the whole process measured
// from outside (wall time, user and system time, minor and major page faults and peak resident
// memory, as getrusage reports them for the finished child). A year file of 1,000,000 posted lines
// (BooksYear.h) is asked four questions: the balances and turnover table of the whole year and of
// one month (all levels), the busiest account's detail book, and the table of the top level. Beside
// the program stands plain SQLite doing the same work in a process of its own: a copy of the file
// in SQLite's own binary text order, with a covering index for the detail book added (the file's
// own index on the entry codes covers the table's sums), opened with SQLite's default settings
// and nothing registered; for the top level the fastest of its three forms counts, rolled up in
// SQL or in C++. With --other, a build of the program from another
// commit (its own copy of this benchmark) answers as a third side, on the same file.
//
// Then later questions on one connection: the same question asked five times in one process,
// the first time beside the median of the later ones, which shows what the page cache keeps from
// one question to the next.
//
// With --small, the small firm's case: files of the given numbers of lines, dropped from the
// operating system's file cache before every run, so that the first table after login reads the
// file from the disk; the file compacted (VACUUM) is timed beside it.
//
// Each figure is the median of --runs runs (default 5), the sides taking turns.
//
//     books_login_bench [lines] [--runs N] [--file PATH] [--other PROGRAM] [--small N,N]
//                       [--questions year,month,book,level1] [--no-later]
//
// The file is made at PATH (default: a temporary folder) unless it exists there; its plain copy
// is PATH.plain-binary. The child side of a run is `books_login_bench --child SIDE QUESTION FILE
// REPEAT`.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/books/BooksYear.h"
#include "bench/books/PlainBooks.h"
#include "bench/books/ProgramBooks.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/CommandLine.h"
#include "books/queries/BookRow.h"
#include "platform/db/Collation.h"
#include "platform/db/Database.h"
#include "platform/db/DialectFunctions.h"

namespace {

constexpr double kTarget = 1.3;  // the program's wall time over plain SQLite's, at most

struct Question {
    const char* name;
    const char* what;
};
const Question kQuestions[] = {{"year", "table, whole year, all levels"},
                               {"month", "table, one month (May), all levels"},
                               {"book", "busiest account's detail book"},
                               {"level1", "table, whole year, top level"}};

double Now() {
    return bench::Seconds(CLOCK_MONOTONIC);
}

// ---------------------------------------------------------------------------------------------
// The child: one question (or the same question `repeat` times) on a newly opened file.

// What a question gave, to check the sides against each other: the rows and a sum over them.
struct Answer {
    long rows = 0;
    double check = 0;
};

Answer TableAnswer(const std::vector<TableRow>& rows) {
    Answer a{long(rows.size()), 0};
    for (const TableRow& row : rows) a.check += row.sums[0] - row.sums[2] + row.sums[4];
    return a;
}

Answer AskProgram(platform::db::Database& db, const std::string& question) {
    if (question == "year") return TableAnswer(ProgramTable(db, true, "20070101", "20071231"));
    if (question == "month") return TableAnswer(ProgramTable(db, true, "20070501", "20070531"));
    if (question == "level1") return TableAnswer(ProgramTable(db, false, "20070101", "20071231"));
    BookRowArray rows;
    ProgramDetail(db, BooksYear::Busiest(), rows);
    Answer a{rows.GetSize(), 0};
    for (int i = 0; i < rows.GetSize(); ++i) a.check += rows[i].m_debit - rows[i].m_credit;
    if (rows.GetSize()) a.check += rows[rows.GetSize() - 1].m_balance;
    return a;
}

// Plain SQLite's top level: "level1-grouped" and "level1-ranges" roll up in SQL, "level1" groups
// by code and rolls up in C++.
Answer AskPlain(PlainBooks& plain, const std::string& question) {
    if (question == "year") return TableAnswer(plain.Table(true, "20070101", "20071231"));
    if (question == "month") return TableAnswer(plain.Table(true, "20070501", "20070531"));
    if (question == "level1") return TableAnswer(plain.Table(false, "20070101", "20071231"));
    if (question == "level1-grouped")
        return TableAnswer(plain.TopLevel(false, "20070101", "20071231"));
    if (question == "level1-ranges")
        return TableAnswer(plain.TopLevel(true, "20070101", "20071231"));
    const std::vector<PlainBookRow> rows = plain.Detail(BooksYear::Busiest());
    Answer a{long(rows.size()), 0};
    for (const PlainBookRow& row : rows) a.check += row.debit - row.credit;
    if (!rows.empty()) a.check += rows.back().balance;
    return a;
}

// Prints "rows check first-seconds later-seconds": the first question's wall time and the median
// of the later ones (0 when asked once).
int Child(const std::string& side, const std::string& question, const QString& file, int repeat) {
    std::vector<double> times;
    Answer answer;
    const double start = Now();
    if (side == "plain") {
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "plain side cannot open %s\n", qPrintable(file));
            return 2;
        }
        {
            PlainBooks plain(handle);
            for (int i = 0; i < repeat; ++i) {
                const double asked = i == 0 ? start : Now();  // the first time includes the open
                answer = AskPlain(plain, question);
                times.push_back(Now() - asked);
            }
        }
        sqlite3_close(handle);
    } else {
        auto db = platform::db::Database::Open(file);
        for (int i = 0; i < repeat; ++i) {
            const double asked = i == 0 ? start : Now();  // the first time includes the login
            answer = AskProgram(*db, question);
            times.push_back(Now() - asked);
            // Back in the event loop, as after every question the program answers.
            QCoreApplication::processEvents();
        }
    }
    std::vector<double> later(times.begin() + 1, times.end());
    std::printf("%ld %.4f %.6f %.6f\n", answer.rows, answer.check, times[0],
                later.empty() ? 0.0 : bench::Median(later));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The parent: runs the children and prints the medians.

struct Run {
    double wall = 0, user = 0, sys = 0, minflt = 0, majflt = 0, peakMb = 0;
    double first = 0, later = 0;  // the child's own wall time of its first and later questions
    Answer answer;
};

Run Spawn(const std::string& program, const std::string& side, const std::string& question,
          const QString& file, int repeat) {
    const bench::ChildRun child =
        bench::RunChild({program, "--child", side, question, QFile::encodeName(file).toStdString(),
                         std::to_string(repeat)});
    Run run;
    run.wall = child.wall;
    run.user = child.user;
    run.sys = child.sys;
    run.minflt = child.minorFaults;
    run.majflt = child.majorFaults;
    run.peakMb = child.peakMb;
    std::sscanf(child.output.c_str(), "%ld %lf %lf %lf", &run.answer.rows, &run.answer.check,
                &run.first, &run.later);
    return run;
}

// A side of the comparison: which program answers, as which child side, on which file.
struct Side {
    std::string label;
    std::string program;
    std::string side;
    std::string question;  // empty: the question itself
    QString file;
    bool plain = false;
    bool other = false;
};

struct Medians {
    double wall, user, sys, minflt, majflt, peakMb, first, later;
};

Medians MedianOf(const std::vector<Run>& runs) {
    std::vector<double> v[8];
    for (const Run& r : runs) {
        v[0].push_back(r.wall);
        v[1].push_back(r.user);
        v[2].push_back(r.sys);
        v[3].push_back(r.minflt);
        v[4].push_back(r.majflt);
        v[5].push_back(r.first);
        v[6].push_back(r.later);
        v[7].push_back(r.peakMb);
    }
    return {bench::Median(v[0]), bench::Median(v[1]), bench::Median(v[2]), bench::Median(v[3]),
            bench::Median(v[4]), bench::Median(v[7]), bench::Median(v[5]), bench::Median(v[6])};
}

bool Agree(const Answer& a, const Answer& b) {
    return a.rows == b.rows && std::fabs(a.check - b.check) <= 0.01 + 1e-9 * std::fabs(a.check);
}

// Writes a file's pages to the disk and asks the system to drop them from its file cache.
void DropFromFileCache(const QString& file) {
    const int fd = open(QFile::encodeName(file).constData(), O_RDONLY);
    if (fd < 0) return;
    fdatasync(fd);
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    close(fd);
}

// Runs every side `runs` times, the sides taking turns, and prints one line per side; with
// `repeat` above 1 the child's first and later questions instead of the whole process. False
// when the sides' answers differ.
bool Compare(const char* what, const std::string& question, const std::vector<Side>& sides,
             int runs, int repeat, bool cold) {
    std::vector<std::vector<Run>> results(sides.size());
    for (int r = 0; r < runs; ++r) {
        for (size_t k = 0; k < sides.size(); ++k) {
            const Side& s = sides[(size_t(r) + k) % sides.size()];
            if (cold) DropFromFileCache(s.file);
            results[(size_t(r) + k) % sides.size()].push_back(Spawn(
                s.program, s.side, s.question.empty() ? question : s.question, s.file, repeat));
        }
    }
    bool same = true;
    std::vector<Medians> medians;
    for (size_t k = 0; k < sides.size(); ++k) {
        medians.push_back(MedianOf(results[k]));
        for (const Run& run : results[k]) same = same && Agree(run.answer, results[0][0].answer);
    }
    // The figures set side by side: the whole process's wall and processor time, or the later
    // questions' time; against the fastest plain side and against the other commit.
    const auto wallOf = [&](size_t k) { return repeat > 1 ? medians[k].later : medians[k].wall; };
    const auto cpuOf = [&](size_t k) { return medians[k].user + medians[k].sys; };
    double plainWall = 0, plainCpu = 0, otherWall = 0, otherCpu = 0;
    for (size_t k = 0; k < sides.size(); ++k) {
        if (sides[k].plain && (plainWall == 0 || wallOf(k) < plainWall)) plainWall = wallOf(k);
        if (sides[k].plain && (plainCpu == 0 || cpuOf(k) < plainCpu)) plainCpu = cpuOf(k);
        if (sides[k].other) otherWall = wallOf(k), otherCpu = cpuOf(k);
    }
    std::printf("%s (%ld rows)%s\n", what, results[0][0].answer.rows,
                same ? "" : "  ANSWERS DIFFER");
    for (size_t k = 0; k < sides.size(); ++k) {
        const Medians& m = medians[k];
        if (repeat > 1) {
            std::printf("  %-28s first %8.1f  later %8.1f  later/first %5.2f",
                        sides[k].label.c_str(), m.first * 1000, m.later * 1000, m.later / m.first);
        } else {
            std::printf("  %-28s %8.1f %8.1f %7.1f %9.0f %7.0f %7.1f %8.1f", sides[k].label.c_str(),
                        m.wall * 1000, m.user * 1000, m.sys * 1000, m.minflt, m.majflt, m.peakMb,
                        m.first * 1000);
        }
        if (!sides[k].plain) {
            std::printf("  plain %5.2f", wallOf(k) / plainWall);
            if (repeat == 1) std::printf(" (cpu %5.2f)", cpuOf(k) / plainCpu);
            if (!sides[k].other && repeat == 1)
                std::printf(" %s", wallOf(k) / plainWall <= kTarget ? "ok" : "over");
        }
        if (!sides[k].plain && !sides[k].other && otherWall > 0) {
            std::printf("  other %5.2f", wallOf(k) / otherWall);
            if (repeat == 1) std::printf(" (cpu %5.2f)", cpuOf(k) / otherCpu);
        }
        std::printf("\n");
    }
    return same;
}

// Runs SQL on the plain copy; a failure ends the benchmark.
void RunPlain(sqlite3* handle, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "plain copy: %s: %s\n", error, sql.c_str());
        std::exit(2);
    }
}

// Writes plain SQLite's copy of the year file: the same tables, rows and indexes with SQLite's
// own binary text order instead of the program's collation (the file's codes, dates and flags
// are ASCII digits and "-", which both orders sort alike), and the covering index of the detail
// book beside the file's own, which covers the table's sums.
void WritePlainCopy(const QString& from, const QString& to) {
    // Written under another name first: a copy cut short is never taken for a whole one.
    const QString part = to + QStringLiteral(".part");
    QFile::remove(part);
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(part).constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "plain copy: cannot make %s\n", qPrintable(to));
        std::exit(2);
    }
    // The year file's collation and functions (its checks call them) for the copying only.
    platform::db::RegisterDialect(handle);
    sqlite3_stmt* schema = nullptr;
    RunPlain(handle,
             "ATTACH '" + QFile::encodeName(from).replace('\'', "''").toStdString() + "' AS year");
    sqlite3_prepare_v2(handle,
                       "SELECT type,name,sql FROM year.sqlite_master WHERE sql IS NOT NULL AND "
                       "substr(name,1,7)<>'sqlite_' ORDER BY type='index',rowid",
                       -1, &schema, nullptr);
    RunPlain(handle, "BEGIN");
    const std::string collate = std::string(" COLLATE ") + platform::db::kTextCollation;
    while (sqlite3_step(schema) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(schema, 0));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(schema, 1));
        std::string sql = reinterpret_cast<const char*>(sqlite3_column_text(schema, 2));
        for (size_t at; (at = sql.find(collate)) != std::string::npos;)
            sql.erase(at, collate.size());
        RunPlain(handle, sql);
        if (type == "table")
            RunPlain(handle,
                     "INSERT INTO main.\"" + name + "\" SELECT * FROM year.\"" + name + "\"");
    }
    sqlite3_finalize(schema);
    RunPlain(handle,
             "COMMIT; DETACH year; CREATE INDEX PlainBook ON "
             "P0(KNO,T,CER,RN,MK,TT,F,MY,MRY,OPNO); ANALYZE");
    sqlite3_close(handle);
    QFile::rename(part, to);
}

// The year file at `path` (made unless it exists) and its plain copy.
void Prepare(const QString& path, int total) {
    if (!QFileInfo::exists(path)) {
        const double start = Now();
        auto db = CreateBooksYear(path, total);
        db.reset();
        // Opened again the way a login opens it: a file without statistics gets them now.
        platform::db::Database::Open(path).reset();
        std::printf("%s: %d posted lines written in %.1f s\n", qPrintable(path), total,
                    Now() - start);
    }
    const QString plainPath = path + QStringLiteral(".plain-binary");
    if (!QFileInfo::exists(plainPath)) WritePlainCopy(path, plainPath);
}

void Header(const char* title) {
    std::printf("\n%s\n  %-28s %8s %8s %7s %9s %7s %7s %8s\n", title, "side", "wall ms", "user ms",
                "sys ms", "minflt", "majflt", "peak MB", "q ms");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        if (argc != 6) return 2;
        return Child(argv[2], argv[3], QString::fromLocal8Bit(argv[4]),
                     std::max(1, std::atoi(argv[5])));
    }

    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as it is measured
    const bench::CommandLine line(argc, argv, {"--no-later"});
    const int total =
        line.Words().empty() ? 1000000 : std::max(100, std::atoi(line.Words()[0].c_str()));
    const int runs = std::max(1, line.Number("--runs", 5));
    QString file = QString::fromLocal8Bit(line.Text("--file").c_str());
    const std::string other = line.Text("--other");
    std::vector<int> small;
    for (const QString& n :
         QString::fromLatin1(line.Text("--small").c_str()).split(u',', Qt::SkipEmptyParts))
        small.push_back(n.toInt());
    const QStringList questions =
        QString::fromLatin1(line.Text("--questions").c_str()).split(u',', Qt::SkipEmptyParts);
    const bool later = !line.Has("--no-later");
    QTemporaryDir dir;
    if (file.isEmpty()) file = dir.path() + QStringLiteral("/2007.kvd");
    Prepare(file, total);
    const std::string self =
        QFile::encodeName(QCoreApplication::applicationFilePath()).toStdString();

    const auto sidesFor = [&](const std::string& question, const QString& path) {
        std::vector<Side> sides{{"program", self, "program", "", path, false, false}};
        if (!other.empty())
            sides.push_back({"other commit", other, "program", "", path, false, true});
        const QString plainPath = path + QStringLiteral(".plain-binary");
        if (question == "level1") {
            sides.push_back({"plain, grouped by code", self, "plain", "", plainPath, true, false});
            sides.push_back({"plain, by top-level code", self, "plain", "level1-grouped", plainPath,
                             true, false});
            sides.push_back({"plain, over code ranges", self, "plain", "level1-ranges", plainPath,
                             true, false});
        } else {
            sides.push_back({"plain SQLite", self, "plain", "", plainPath, true, false});
        }
        return sides;
    };

    std::printf(
        "wall, user, sys: the whole process; minflt, majflt: its minor and major page faults; "
        "peak MB: its peak resident memory; "
        "q ms: the question alone, the login included, as the child timed it; plain: wall time "
        "over the fastest plain side's (cpu: user+sys over it), target %.1f; other: over the "
        "other commit's\n",
        kTarget);
    bool ok = true;
    char title[160];
    std::snprintf(title, sizeof title,
                  "first question after login, a fresh process each (%d lines, median of %d "
                  "runs; q ms: the question alone)",
                  total, runs);
    Header(title);
    const auto asked = [&](const Question& q) {
        return questions.isEmpty() || questions.contains(QLatin1String(q.name));
    };
    for (const Question& q : kQuestions)
        if (asked(q)) ok = Compare(q.what, q.name, sidesFor(q.name, file), runs, 1, false) && ok;

    if (later) {
        std::printf(
            "\nlater questions on one connection: the question five times in one process "
            "(ms, median of %d runs)\n",
            runs);
        for (const Question& q : kQuestions)
            if (asked(q))
                ok = Compare(q.what, q.name, sidesFor(q.name, file), runs, 5, false) && ok;
    }

    for (const int n : small) {
        const QString path = dir.path() + QStringLiteral("/small-%1.kvd").arg(n);
        Prepare(path, n);
        const QString compact = path + QStringLiteral(".compact");
        if (!QFileInfo::exists(compact)) {
            auto db = platform::db::Database::Open(path);
            sqlite3_exec(db->Handle(),
                         ("VACUUM INTO '" + QFile::encodeName(compact) + "'").constData(), nullptr,
                         nullptr, nullptr);
        }
        std::vector<Side> sides = sidesFor("year", path);
        sides.push_back({"program, file compacted", self, "program", "", compact, false, false});
        std::snprintf(title, sizeof title,
                      "small firm, %d lines, file not in the system's file cache before each "
                      "run (median of %d runs)",
                      n, runs);
        Header(title);
        ok = Compare("table, whole year, all levels", "year", sides, runs, 1, true) && ok;
    }
    std::printf("\ncheck: the sides' answers agree: %s\n", ok ? "ok" : "DIFFERENT");
    return ok ? 0 : 1;
}
