// How many ledger fetches a report can make per second: balance (yjm), turnover (fj), side
// balances (tjm) and transfers (tl) over a year data file of 100,000 posted lines (12 months,
// 50 parent accounts of 4 sub-accounts each, vouchers of one line against 1 to 4 others), each call
// through the ledger's function with its arguments parsed and its file selected as a report cell's
// would be.
//
// Beside the balance, the same sum as well as it can be done (one statement prepared once, the
// account range and month bound) runs alternately in the same process; the results are checked
// equal and the plans of both statements are printed, so that the cost of the
// "(KNO='1001' Or KNO Like '1001-*')" form shows.
//
//     fetch_bench [lines]   default 100000
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/ledger/PostedLines.h"
#include "bench/support/BenchTiming.h"
#include "ledger/fetch/LedgerFetch.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "report/calculator/CaculateChild.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

constexpr int kParents = 50;
constexpr int kChildren = 4;
constexpr int kRuns = 5;

QString Parent(int i) {
    return PostedChart{kParents, kChildren}.Parent(i);
}

QString Plan(Database& db, const QString& sql) {
    QStringList steps;
    for (platform::db::Recordset rs(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql); !rs.IsEOF();
         rs.MoveNext())
        steps << rs.GetText(3);
    return steps.join(QStringLiteral("; "));
}

struct Figure {
    const char* name;
    std::vector<double> rates;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const int total = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/2007.kvd");
    {
        auto db = Database::Create(path);
        CreateLedgerTables(*db);
        FillPostedLines(*db, total, PostedChart{kParents, kChildren});
    }
    auto db = Database::Open(path);
    std::printf("year data file: %d posted lines, %d accounts under %d parents\n", total,
                kParents * kChildren, kParents);

    CCaculateChild calculator;
    const QString file = QStringLiteral(",\"%1\"").arg(path);
    const auto fetch = [&](const QString& name, const QString& arguments) {
        QString result;
        int type = 0;
        if (CallLedgerFunction(calculator, name, arguments + file, result, type) != 1) {
            int code = 0, position = 0;
            QString message;
            calculator.GetErrorMessage(code, message, position);
            std::fprintf(stderr, "%s(%s) failed: %d %s\n", qPrintable(name), qPrintable(arguments),
                         code, qPrintable(message));
            std::exit(1);
        }
        return result;
    };

    // The balance side by side with the best plain statement.
    PreparedStatement best(*db, QStringLiteral("Select Sum(F*MY) From P0 Where MK='4' And "
                                               "(KNO=? Or (KNO>=? And KNO<?)) And TT<=?"));
    const auto bestBalance = [&](const QString& parent, const QString& month) {
        best.BindText(1, parent);
        best.BindText(2, parent + u'-');
        best.BindText(3, parent + u'.');
        best.BindText(4, month);
        best.Step();
        const double value = best.GetDouble(0);
        best.Reset();
        return value;
    };
    for (int p = 0; p < kParents; ++p) {
        const double ours = fetch("yjm", Parent(p) + QStringLiteral(",12")).toDouble();
        const double plain = bestBalance(Parent(p), QStringLiteral("12"));
        if (std::fabs(ours - std::round(plain * 1e6) / 1e6) > 1e-6) {
            std::fprintf(stderr, "yjm(%s) %.6f, plain %.6f\n", qPrintable(Parent(p)), ours, plain);
            return 1;
        }
    }
    std::printf("plan of yjm: %s\n",
                qPrintable(Plan(*db, QStringLiteral("Select iif(Count(*)>0,Sum(f*My),0) From P0 "
                                                    "Where Mk = '4' And (KNO='1001' Or KNO Like "
                                                    "'1001-*') And  ((TT<='12'))"))));
    std::printf("plan of fj: %s\n",
                qPrintable(Plan(*db, QStringLiteral("Select iif(Count(*)>0,Sum(My),0) From P0 "
                                                    "Where Mk = '4' And (KNO='1001' Or KNO Like "
                                                    "'1001-*') And  (((TT>='01' AND TT<='03')) "
                                                    "AND CER<>'') And f=1"))));
    std::printf("plan of the plain statement: %s\n",
                qPrintable(Plan(*db, QStringLiteral("Select Sum(F*MY) From P0 Where MK='4' And "
                                                    "(KNO='1001' Or (KNO>='1001-' And "
                                                    "KNO<'1001.')) And TT<='12'"))));

    Figure figures[] = {{"yjm(parent,12)", {}},     {"plain balance", {}},  {"yjm(leaf,12)", {}},
                        {"fj(parent,\"1:3\")", {}}, {"tjm(parent,12)", {}}, {"tl(a,b,6)", {}},
                        {"tl(a,b,\"1:12\")", {}}};
    for (int run = 0; run < kRuns; ++run) {
        const auto rate = [&](Figure& figure, int calls, const auto& call) {
            const double start = bench::ThreadSeconds();
            for (int i = 0; i < calls; ++i) call(i);
            figure.rates.push_back(calls / (bench::ThreadSeconds() - start));
        };
        rate(figures[0], 500, [&](int i) { fetch("yjm", Parent(i % kParents) + ",12"); });
        rate(figures[1], 500, [&](int i) { bestBalance(Parent(i % kParents), "12"); });
        rate(figures[2], 500,
             [&](int i) { fetch("yjm", Parent(i % kParents) + QStringLiteral("-02,12")); });
        rate(figures[3], 500,
             [&](int i) { fetch("fj", Parent(i % kParents) + QStringLiteral(",\"1:3\"")); });
        rate(figures[4], 200, [&](int i) { fetch("tjm", Parent(i % kParents) + ",12"); });
        rate(figures[5], 100, [&](int i) {
            fetch("tl", Parent(i % kParents) + u',' + Parent((i + 1) % kParents) + ",6");
        });
        rate(figures[6], 20, [&](int i) {
            fetch("tl", Parent(i % kParents) + u',' + Parent((i + 1) % kParents) +
                            QStringLiteral(",\"1:12\""));
        });
    }
    for (const Figure& figure : figures) {
        const double median = bench::Median(figure.rates);
        std::printf("%-20s %10.0f per second  (%.3f ms each)\n", figure.name, median,
                    1000.0 / median);
    }
    std::printf("yjm / plain statement: %.2f times the time\n",
                bench::Median(figures[1].rates) / bench::Median(figures[0].rates));
    return 0;
}
