// How many vouchers a year data file takes per second when each is saved as a user saves it: the
// next number proposed, then the header with its number checks and 2 to 20 lines in one
// transaction of its own, through the real voucher store, on a file with full syncs. The file
// grows to the given count (12 months, numbers without categories); the figures are the
// median, first and last rates over blocks of 1,000 vouchers, so that a slowdown as the file
// grows shows. At the end the file is checked: every voucher stored with all its lines, balanced.
//
// The plain side writes the same rows into a file of the same tables and indexes with bare SQLite
// as well as it can: statements prepared once, no checks, each voucher one transaction with the
// same full syncs and kept journal. It is what the engine and the disk allow; the gap between the
// two sides is what the store's checks and numbering cost.
//
// Both sides run once more without syncs, for comparison only: what the processor allows, and so
// what a disk whose flushes cost next to nothing would give.
//
//     voucher_bench [vouchers]   default 100000; a smaller number for a quick run
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "core/data/SingleQueries.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"
#include "platform/db/DialectFunctions.h"
#include "shell/app/CurrentSession.h"

using platform::db::Database;

namespace {

constexpr int kBlock = 1000;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The vouchers both sides save, the same on each: a month's share of the count, 2 to 20 lines of
// one account each and the balancing credit line last.
class VoucherSource {
public:
    explicit VoucherSource(int total) : perMonth_((total + 11) / 12) {}

    void Next(int i, VoucherHeaderRecord& header, CVoucherLineArray& lines) {
        const int month = std::min(12, i / perMonth_ + 1);
        header = VoucherHeaderRecord();
        header.TT = QString::number(month).rightJustified(2, '0');
        header.T = "2007" + header.TT + "15";
        header.OPP = QStringLiteral("101");
        lines = CVoucherLineArray();
        const int n = lineCount_(random_);
        double debit = 0;
        for (int k = 0; k + 1 < n; ++k) {
            const double amount = cents_(random_) / 100.0;
            debit += amount;
            lines.Add({QStringLiteral("购入材料 第%1行").arg(k + 1),
                       QStringLiteral("1%1-%2").arg(k % 9 + 1, 3, 10, QChar('0')).arg(k % 7 + 1), 1,
                       amount, 0, QString()});
        }
        lines.Add({QStringLiteral("应付账款"), QStringLiteral("2121"), -1,
                   std::round(debit * 100) / 100, 0, QString()});
    }

private:
    int perMonth_;
    std::mt19937 random_{2007};
    std::uniform_int_distribution<int> lineCount_{2, 20};
    std::uniform_int_distribution<int> cents_{1, 10000000};
};

struct Run {
    std::vector<double> rates;  // vouchers per second of each block
    double seconds = 0;
    long long lines = 0;
};

// Saves `total` vouchers through `save` (false: refused) and times them block by block.
Run TimeSaves(int total,
              const std::function<bool(VoucherHeaderRecord&, CVoucherLineArray&)>& save) {
    VoucherSource source(total);
    Run run;
    double blockStart = WallSeconds();
    const double start = blockStart;
    VoucherHeaderRecord header;
    CVoucherLineArray lines;
    for (int i = 0; i < total; ++i) {
        source.Next(i, header, lines);
        if (!save(header, lines)) {
            std::fprintf(stderr, "voucher %d of month %s refused\n", i, qPrintable(header.TT));
            std::exit(1);
        }
        run.lines += lines.GetSize();
        if ((i + 1) % kBlock == 0 || i + 1 == total) {
            const double now = WallSeconds();
            const int inBlock = (i + 1) % kBlock == 0 ? kBlock : (i + 1) % kBlock;
            run.rates.push_back(inBlock / (now - blockStart));
            blockStart = now;
        }
    }
    run.seconds = WallSeconds() - start;
    return run;
}

// The no-sync runs: a commit returns once SQLite has handed its pages to the file system.
constexpr char kNoSyncs[] = "PRAGMA synchronous=OFF";

Run SaveThroughStore(const QString& path, int total, bool syncs) {
    auto db = Database::Create(path);
    CreateLedgerTables(*db);
    // The year's header row, where a save finds which months are closed.
    db->Execute(QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),PY LONG,MM LONG)"));
    db->Execute(QStringLiteral("INSERT INTO SYSTAB(NA,PY,MM) VALUES('单位',2007,0)"));
    if (!syncs) sqlite3_exec(db->Handle(), kNoSyncs, nullptr, nullptr, nullptr);
    Run run = TimeSaves(total, [&](VoucherHeaderRecord& header, CVoucherLineArray& lines) {
        header.CER = NextVoucherNumber(QString(), header.TT, *db);
        return !header.CER.isEmpty() && SaveVoucher(header, lines, SessionOf(*db));
    });
    const qint32 headers = QuerySingleLong(*db, QStringLiteral("Select Count(*) From CerDir"));
    const qint32 stored = QuerySingleLong(*db, QStringLiteral("Select Count(*) From P0"));
    const qint32 unbalanced = QuerySingleLong(
        *db, QStringLiteral("Select Count(*) From (Select TT,CER From P0 Group By TT,CER "
                            "Having Abs(Sum(iif(F>0,MY,-MY)))>0.001)"));
    const bool ok = headers == total && stored == run.lines && unbalanced == 0;
    std::printf("  check: %d headers, %d lines, %d unbalanced: %s\n", headers, stored, unbalanced,
                ok ? "ok" : "WRONG");
    if (!ok) std::exit(1);
    return run;
}

class PlainFile {
public:
    PlainFile(const QString& path, bool syncs) {
        // The same tables and indexes, made by the schema code and then opened bare.
        CreateLedgerTables(*Database::Create(path));
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        platform::db::RegisterDialect(db_);  // the tables' collation and width checks
        Exec("PRAGMA cache_size=-32768; PRAGMA synchronous=FULL; PRAGMA journal_mode=PERSIST");
        if (!syncs) Exec(kNoSyncs);
        header_ = Prepare(
            "Insert Into CerDir(T,TT,CER,OPP,OPN,PN,LY,MK,bz) "
            "Values(?,?,?,?,'',0,'','','')");
        line_ = Prepare(
            "Insert Into P0(T,TT,CER,MK,RN,MRY,KNO,OPNO,LY,bz,F,MY,NU) "
            "Values(?,?,?,'',?,?,?,?,'','',?,?,0)");
    }
    ~PlainFile() {
        sqlite3_finalize(header_);
        sqlite3_finalize(line_);
        sqlite3_close(db_);
    }

    bool Save(int number, const VoucherHeaderRecord& header, const CVoucherLineArray& lines) {
        const QByteArray t = header.T.toUtf8(), tt = header.TT.toUtf8(), opp = header.OPP.toUtf8();
        const QByteArray cer = QByteArray::number(number).rightJustified(4, '0');
        Exec("BEGIN IMMEDIATE");
        Bind(header_, {t, tt, cer, opp});
        bool ok = sqlite3_step(header_) == SQLITE_DONE;
        sqlite3_reset(header_);
        for (int i = 0; ok && i < lines.GetSize(); ++i) {
            const VoucherLineRecord& line = lines.ElementAt(i);
            Bind(line_, {t, tt, cer});
            sqlite3_bind_int(line_, 4, i + 1);
            const QByteArray memo = line.MRY.toUtf8(), code = line.KNO.toUtf8();
            sqlite3_bind_text(line_, 5, memo.constData(), int(memo.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(line_, 6, code.constData(), int(code.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(line_, 7, opp.constData(), int(opp.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(line_, 8, line.F);
            sqlite3_bind_double(line_, 9, line.MY);
            ok = sqlite3_step(line_) == SQLITE_DONE;
            sqlite3_reset(line_);
        }
        Exec(ok ? "COMMIT" : "ROLLBACK");
        return ok;
    }

private:
    void Exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db_));
            std::exit(1);
        }
    }
    sqlite3_stmt* Prepare(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db_));
            std::exit(1);
        }
        return statement;
    }
    static void Bind(sqlite3_stmt* statement, std::initializer_list<QByteArray> texts) {
        int index = 1;
        for (const QByteArray& text : texts)
            sqlite3_bind_text(statement, index++, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* header_ = nullptr;
    sqlite3_stmt* line_ = nullptr;
};

Run SaveBare(const QString& path, int total, bool syncs) {
    PlainFile file(path, syncs);
    std::vector<int> numberInMonth(13, 0);
    return TimeSaves(total, [&](VoucherHeaderRecord& header, CVoucherLineArray& lines) {
        return file.Save(++numberInMonth[size_t(header.TT.toInt())], header, lines);
    });
}

void Print(const char* side, int total, const Run& run) {
    std::printf(
        "  %s: %d vouchers (%lld lines) in %.1f s; vouchers per second: median %.0f, "
        "first block %.0f, last block %.0f, overall %.0f\n",
        side, total, run.lines, run.seconds, bench::Median(run.rates), run.rates.front(),
        run.rates.back(), total / run.seconds);
}

void Compare(const QString& folder, int total, bool syncs) {
    const QString tag = syncs ? QStringLiteral("synced") : QStringLiteral("unsynced");
    std::printf(syncs
                    ? "each voucher its own transaction with full syncs (target 1000 per second)\n"
                    : "the same without syncs, for comparison only\n");
    const Run store = SaveThroughStore(folder + "/store-" + tag + ".kvd", total, syncs);
    const Run plain = SaveBare(folder + "/bare-" + tag + ".kvd", total, syncs);
    Print("voucher store", total, store);
    Print("bare SQLite  ", total, plain);
    std::printf("  store / bare (medians): %.2f\n",
                bench::Median(store.rates) / bench::Median(plain.rates));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int total = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    Compare(dir.path(), total, true);
    Compare(dir.path(), total, false);
    return 0;
}
