// Measures what the database layer costs over plain SQLite on ledger-shaped work: a million
// entry lines inserted in one transaction, then a grouped sum over a subtree of accounts. The
// plain side writes the same statements in SQLite's own dialect (CASE, GLOB).
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::Recordset;

namespace {

constexpr int kRows = 1000000;
constexpr int kQueryRuns = 5;

// The i-th entry line: 40 level-1 accounts with 10 sub-accounts each, every month.
struct Line {
    char kno[16];
    char tt[4];
    int f;
    double my;
    char mk;
};

Line MakeLine(int i) {
    Line line;
    std::snprintf(line.kno, sizeof line.kno, "%d-%02d", 1001 + i % 40, (i / 40) % 10 + 1);
    std::snprintf(line.tt, sizeof line.tt, "%02d", i % 12 + 1);
    line.f = (i % 3 == 0) ? -1 : 1;
    line.my = (i % 100000) * 0.01 + 0.1;
    line.mk = (i % 7 == 0) ? '0' : '4';
    return line;
}

// Processor time of this process (user and system, so file reads and writes count): on a
// shared machine wall time mostly measures the neighbours.
double CpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double Seconds(const std::function<void()>& work) {
    const double start = CpuSeconds();
    work();
    return CpuSeconds() - start;
}

double BestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) best = std::min(best, Seconds(work));
    return best;
}

struct Result {
    double insert = 0;
    double query = 0;
    double scan = 0;
    long rows = 0;     // rows the prefix query sums
    double total = 0;  // its result, to check both sides agree
};

const char* const kLayerQuery =
    "Select KNO, Sum(iif(Mk='4',F*MY,0)) From P0 Where KNO Like '1001*' Group By KNO";
const char* const kLayerScan =
    "Select KNO, Sum(iif(Mk='4',F*MY,0)) From P0 Where KNO Like '*-01' Group By KNO";
const char* const kPlainQuery =
    "Select KNO, Sum(CASE WHEN Mk='4' THEN F*MY ELSE 0 END) From P0 Where KNO GLOB '1001*' "
    "Group By KNO";
const char* const kPlainScan =
    "Select KNO, Sum(CASE WHEN Mk='4' THEN F*MY ELSE 0 END) From P0 Where KNO GLOB '*-01' "
    "Group By KNO";

Result RunLayer(const QString& path) {
    Result r;
    auto db = Database::Create(path);
    db->Execute("CREATE TABLE P0(KNO CHAR(25),TT CHAR(2),F LONG,MY DOUBLE,MK CHAR(1))");
    db->Execute("CREATE INDEX P01 ON P0(KNO,TT)");
    r.insert = Seconds([&] {
        db->BeginTrans();
        for (int i = 0; i < kRows; ++i) {
            const Line l = MakeLine(i);
            db->Execute(
                QStringLiteral("Insert Into P0(KNO,TT,F,MY,MK) Values('%1','%2',%3,%4,'%5')")
                    .arg(QLatin1String(l.kno), QLatin1String(l.tt), QString::number(l.f),
                         platform::db::FormatDouble(l.my), QChar(l.mk)));
        }
        db->CommitTrans();
    });
    auto query = [&](const char* sql, bool record) {
        return [&db, sql, record, &r] {
            long rows = 0;
            double total = 0;
            for (Recordset rs(*db, sql); !rs.IsEOF(); rs.MoveNext()) {
                ++rows;
                total += rs.GetDouble(1);
            }
            if (record) {
                r.rows = rows;
                r.total = total;
            }
        };
    };
    r.query = BestOf(kQueryRuns, query(kLayerQuery, true));
    r.scan = BestOf(kQueryRuns, query(kLayerScan, false));
    return r;
}

void Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error);
        std::exit(1);
    }
}

Result RunPlain(const QString& path) {
    Result r;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Exec(db, "CREATE TABLE P0(KNO text,TT text,F integer,MY real,MK text)");
    Exec(db, "CREATE INDEX P01 ON P0(KNO,TT)");
    r.insert = Seconds([&] {
        Exec(db, "BEGIN");
        char sql[160];
        for (int i = 0; i < kRows; ++i) {
            const Line l = MakeLine(i);
            std::snprintf(sql, sizeof sql,
                          "Insert Into P0(KNO,TT,F,MY,MK) Values('%s','%s',%d,%.17g,'%c')", l.kno,
                          l.tt, l.f, l.my, l.mk);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            sqlite3_step(stmt);
            sqlite3_finalize(stmt);
        }
        Exec(db, "COMMIT");
    });
    auto query = [&](const char* sql, bool record) {
        return [db, sql, record, &r] {
            long rows = 0;
            double total = 0;
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                ++rows;
                total += sqlite3_column_double(stmt, 1);
            }
            sqlite3_finalize(stmt);
            if (record) {
                r.rows = rows;
                r.total = total;
            }
        };
    };
    r.query = BestOf(kQueryRuns, query(kPlainQuery, true));
    r.scan = BestOf(kQueryRuns, query(kPlainScan, false));
    sqlite3_close(db);
    return r;
}

void Report(const char* what, double rows, double layer, double plain) {
    std::printf("%-34s layer %12.0f rows/s  plain %12.0f rows/s  layer/plain %.2fx\n", what,
                rows / layer, rows / plain, layer / plain);
}

Result Best(const Result& a, const Result& b) {
    Result r = a;
    r.insert = std::min(a.insert, b.insert);
    r.query = std::min(a.query, b.query);
    r.scan = std::min(a.scan, b.scan);
    return r;
}

}  // namespace

// db_bench [rounds]: each round builds both files, alternating which goes first; the best
// time of each side counts.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    Result layer, plain;
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/db_bench-XXXXXX"));
        const QString layerPath = dir.filePath(QStringLiteral("layer.kvd"));
        const QString plainPath = dir.filePath(QStringLiteral("plain.db"));
        Result l, p;
        if (round % 2 == 0) {
            l = RunLayer(layerPath);
            p = RunPlain(plainPath);
        } else {
            p = RunPlain(plainPath);
            l = RunLayer(layerPath);
        }
        layer = round == 0 ? l : Best(layer, l);
        plain = round == 0 ? p : Best(plain, p);
    }
    std::printf(
        "%d entry lines, processor time, best of %d rounds; the prefix query sums %ld "
        "accounts (layer %.2f, plain %.2f)\n",
        kRows, rounds, layer.rows, layer.total, plain.total);
    Report("insert, one transaction", kRows, layer.insert, plain.insert);
    // Each account prefix selects 1/40 of the lines.
    Report("grouped sum, KNO Like '1001*'", kRows / 40.0, layer.query, plain.query);
    Report("grouped sum, full scan '*-01'", kRows, layer.scan, plain.scan);
    return layer.rows == plain.rows && std::abs(layer.total - plain.total) < 1e-6 ? 0 : 1;
}
