// How many vouchers a year data file takes per second when each is saved as a user saves it: the
// next number proposed, then the header with its number checks and 2 to 20 lines in one
// transaction of its own, through the real voucher store, on a file with full syncs. The file
// grows to the given count (12 months, numbers without categories); the figures are the
// median, first and last rates over blocks of 1,000 vouchers, so that a slowdown as the file
// grows shows. At the end the file is checked: every voucher stored with all its lines, balanced.
//
//     voucher_bench [vouchers]   default 100000; a smaller number for a quick run
#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "core/data/SingleQueries.h"
#include "ledger/schema/LedgerSchema.h"
#include "ledger/vouchers/VoucherStore.h"
#include "platform/db/Database.h"

using platform::db::Database;

namespace {

constexpr int kBlock = 1000;

double WallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int total = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    auto db = Database::Create(dir.path() + QStringLiteral("/2007.kvd"));
    CreateLedgerTables(*db);

    std::mt19937 random(2007);
    std::uniform_int_distribution<int> lineCount(2, 20);
    std::uniform_int_distribution<int> cents(1, 10000000);
    const int perMonth = (total + 11) / 12;
    long long linesStored = 0;
    std::vector<double> rates;
    double blockStart = WallSeconds();
    const double start = blockStart;
    for (int i = 0; i < total; ++i) {
        const int month = std::min(12, i / perMonth + 1);
        VoucherHeaderRecord header;
        header.TT = QString::number(month).rightJustified(2, '0');
        header.T = "2007" + header.TT + "15";
        header.OPP = QStringLiteral("101");
        header.CER = NextVoucherNumber(QString(), header.TT, *db);
        if (header.CER.isEmpty()) {
            std::fprintf(stderr, "month %d is full\n", month);
            return 1;
        }
        CVoucherLineArray lines;
        const int n = lineCount(random);
        double debit = 0;
        for (int k = 0; k + 1 < n; ++k) {
            const double amount = cents(random) / 100.0;
            debit += amount;
            lines.Add({QStringLiteral("购入材料 第%1行").arg(k + 1),
                       QStringLiteral("1%1-%2").arg(k % 9 + 1, 3, 10, QChar('0')).arg(k % 7 + 1), 1,
                       amount, 0, QString()});
        }
        lines.Add({QStringLiteral("应付账款"), QStringLiteral("2121"), -1,
                   std::round(debit * 100) / 100, 0, QString()});
        if (!SaveVoucher(header, lines, *db)) {
            std::fprintf(stderr, "voucher %s refused\n", qPrintable(header.CER));
            return 1;
        }
        linesStored += n;
        if ((i + 1) % kBlock == 0 || i + 1 == total) {
            const double now = WallSeconds();
            const int inBlock = (i + 1) % kBlock == 0 ? kBlock : (i + 1) % kBlock;
            rates.push_back(inBlock / (now - blockStart));
            blockStart = now;
        }
    }
    const double elapsed = WallSeconds() - start;

    const qint32 headers = QuerySingleLong(*db, QStringLiteral("Select Count(*) From CerDir"));
    const qint32 lines = QuerySingleLong(*db, QStringLiteral("Select Count(*) From P0"));
    const qint32 unbalanced = QuerySingleLong(
        *db, QStringLiteral("Select Count(*) From (Select TT,CER From P0 Group By TT,CER "
                            "Having Abs(Sum(iif(F>0,MY,-MY)))>0.001)"));
    const bool ok = headers == total && lines == linesStored && unbalanced == 0;
    std::printf("vouchers saved: %d (%lld lines) in %.1f s, each its own transaction\n", total,
                linesStored, elapsed);
    std::printf(
        "vouchers per second: median %.0f, first block %.0f, last block %.0f, "
        "overall %.0f (target 1000)\n",
        bench::Median(rates), rates.front(), rates.back(), total / elapsed);
    std::printf("check: %d headers, %d lines, %d unbalanced: %s\n", headers, lines, unbalanced,
                ok ? "ok" : "WRONG");
    return ok ? 0 : 1;
}
