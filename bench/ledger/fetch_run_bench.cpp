// Ledger fetches within one report calculation run (F5 without its dialog): a 900 x 60
// sub-table whose every cell fetches a ledger figure from a year data file of 1,000,000 posted
// lines under 2,900 accounts (290 parents of 9 sub-accounts). Rows are the 290 parents and 610
// sub-accounts; the columns ask for balances at every month's end, debit and credit turnovers
// of every month, balances at the quarters' starts and ends, net movements of the quarters,
// quantities, fetch flags and side balances; in the first 30 rows six columns ask for transfers
// ("tl", "tll", "k") and entry-type sums ("tp", "tpp") instead. Each cell holds one formula as a
// report holds it (month and file arguments included, the file through #z).
//
// Our side is the run as the program makes it, answering from sums read once per account. The
// other side is the same run with every fetch querying the file (the way each call reads on its
// own); both run alternately, each run's values are compared cell for cell, and each figure is
// the median of the runs, wall time first, then the processor time of the whole process (the
// run reads the file on a second thread). The targets: at least 50,000 fetches a second, the
// whole report under 2 s.
//
//     fetch_run_bench [lines [runs [ours]]]   default 1000000 and 5; "ours" runs our side only
//                                             (for a profile: nothing compared, no target)

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/ledger/PostedLines.h"
#include "bench/support/BenchTiming.h"
#include "ledger/ZwDataType.h"
#include "ledger/entrytypes/EntryTypes.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "report/BbDataType.h"
#include "report/calculation/ReportCalcRun.h"
#include "report/document/VoduDoc.h"
#include "shell/app/AccountsApp.h"

namespace {

constexpr int kRows = 900;
constexpr int kColumns = 60;
constexpr PostedChart kChart{290, 9};
constexpr int kTransferRows = 30;

// The account of a row and the one its transfers go to or come from.
QString Account(int row) {
    if (row < kChart.parents) return kChart.Parent(row);
    const int leaf = row - kChart.parents;
    return kChart.Leaf(leaf % kChart.parents, 1 + leaf / kChart.parents);
}

QString Partner(int row) {
    if (row < kChart.parents) return kChart.Parent((row + 1) % kChart.parents);
    const int leaf = row - kChart.parents;
    return kChart.Leaf((leaf + 1) % kChart.parents, 1 + leaf / kChart.parents);
}

QString Formula(int column, int row) {
    const QString a = Account(row);
    const QString b = Partner(row);
    const auto of = [&](const char* name, const QString& month) {
        return QStringLiteral("%1(%2,%3)").arg(QLatin1String(name), a, month);
    };
    const QString quarter = QStringLiteral("\"%1:%2\"");
    if (column < 12) return of("yjm", QString::number(column + 1));
    if (column < 24) return of("fj", QString::number(column - 11));
    if (column < 36) return of("fd", QString::number(column - 23));
    if (column < 40) return of("yjc", QString::number((column - 36) * 3 + 1));
    if (column < 44) {
        const int first = (column - 40) * 3 + 1;
        return of("nj", quarter.arg(first).arg(first + 2));
    }
    if (column < 48) return of("ydm", QString::number((column - 44) * 3 + 3));
    const QString type = QStringLiteral("\"%1\"").arg(row % kChart.parents + 1);
    switch (column) {
        case 48:
            return of("YJM", QStringLiteral("12"));
        case 49:
            return of("yjm1", QStringLiteral("12"));
        case 50:
            return of("fj2", QStringLiteral("\"1:12\""));
        case 51:
            return of("tjm", QStringLiteral("12"));
        case 52:
            return of("tdm", QStringLiteral("12"));
        case 53:
            return of("tjc", QStringLiteral("7"));
        default:
            break;
    }
    // Transfers read every voucher between two accounts: a report asks for them in a few rows.
    if (row >= kTransferRows) {
        switch (column) {
            case 54:
                return of("ydc", QStringLiteral("12"));
            case 55:
                return of("fd", QStringLiteral("\"1:12\""));
            case 56:
                return of("nd", QStringLiteral("\"4:6\""));
            case 57:
                return of("YJC", QStringLiteral("7"));
            case 58:
                return of("FJ", QStringLiteral("\"1:12\""));
            default:
                return of("nj", QStringLiteral("\"1:12\""));
        }
    }
    switch (column) {
        case 54:
            return QStringLiteral("tl(%1,%2,12)").arg(a, b);
        case 55:
            return QStringLiteral("tl(%1,%2,\"1:12\")").arg(a, b);
        case 56:
            return QStringLiteral("tll(%1,%2,6)").arg(a, b);
        case 57:
            return QStringLiteral("k(%1,%2,3)").arg(a, b);
        case 58:
            return QStringLiteral("tp(%1,12)").arg(type);
        default:
            return QStringLiteral("tpp(%1,\"1:12\")").arg(type);
    }
}

struct Side {
    const char* name;
    bool perCall;
    std::vector<double> wall;
    std::vector<double> cpu;
};

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/fetch-run-bench-XXXXXX"));
    const QByteArray homePath = home.path().toLocal8Bit();
    setenv("HOME", homePath.constData(), 1);
    setenv("XDG_CONFIG_HOME", (homePath + "/.config").constData(), 1);
    setenv("XDG_DATA_HOME", (homePath + "/.local/share").constData(), 1);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qt(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int total = argc > 1 ? std::max(10000, std::atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const bool oursOnly = argc > 3 && std::strcmp(argv[3], "ours") == 0;

    CAccountsApp app({[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }});
    app.SetProductIdentity();
    app.RegisterDataTypes();

    const QString folder = home.path() + QStringLiteral("/2007");
    QDir().mkpath(folder + QStringLiteral("/本表"));
    const QString path = home.path() + QStringLiteral("/2007.kvd");
    // Writing a million lines takes a while: the year file is made once and kept under the
    // temporary folder for later runs (the same lines for the same arguments).
    const QString kept = QDir::tempPath() + QStringLiteral("/fetch_run_bench-%1-v1.kvd").arg(total);
    if (!QFileInfo::exists(kept)) {
        const QString making = kept + QStringLiteral(".part");
        QFile::remove(making);
        auto db = platform::db::Database::Create(making);
        CreateLedgerTables(*db);
        FillPostedLines(*db, total, kChart);
        // Entry type n: debits of parent n-1 against credits of parent n.
        for (int p = 0; p < kChart.parents; ++p) {
            EntryTypeRecord type;
            type.code = QStringLiteral("%1").arg(p + 1, 4, 10, QChar(u'0'));
            type.name = QStringLiteral("类型%1").arg(p + 1);
            type.debit = kChart.Parent(p);
            type.credit = kChart.Parent((p + 1) % kChart.parents);
            InsertEntryType(type, *db);
        }
        db.reset();
        QFile::rename(making, kept);
    }
    QFile::copy(kept, path);

    CVoduData report;
    report.nRowNum = kRows;
    report.nColNum = kColumns;
    report.SizeArrays();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            report.cellText[report.CellIndex(column, row)] =
                CVoduData::SetLayer(QString(), 1, Formula(column, row));
    report.variables.variables.Add(CVariable(QStringLiteral("#z"),
                                             QStringLiteral("\"%1\"").arg(path), CVariable::kText,
                                             QStringLiteral("年度文件")));
    const auto makeDoc = [&](CVoduDoc& doc) {
        doc.GetData() = report;
        // The variables are not part of the copy.
        doc.GetData().variables = report.variables;
        doc.bSubTable = 1;
        doc.pathName = folder + QStringLiteral("/本表.QXR");
        doc.subPathName = folder + QStringLiteral("/本表/1.BSJ");
        doc.SetEditLayer(1);
    };

    std::printf(
        "fetch_run_bench: report calculation of a %d x %d sub-table, every cell a ledger fetch, "
        "over %d posted lines under %d accounts; median of %d interleaved runs of each side\n",
        kRows, kColumns, total, kChart.parents * (kChart.children + 1), runs);
    Side sides[] = {{"run sums (ours)", false, {}, {}}, {"query per call", true, {}, {}}};
    QList<QString> reference;
    int failures = 0;
    int mismatches = 0;
    for (int i = 0; i < runs; ++i) {
        // Alternate which side goes first, so that neither always finds the cache warm.
        for (int s = 0; s < 2; ++s) {
            Side& side = sides[(i + s) % 2];
            if (oursOnly && side.perCall) continue;
            CVoduDoc doc;
            makeDoc(doc);
            const double cpuStart = bench::ProcessSeconds();
            const auto start = std::chrono::steady_clock::now();
            CReportCalcRun run;
            run.Prepare(doc);
            if (side.perCall) run.m_calc.EndFetchRun();
            // Pausing at failures lets them be counted; a run without any goes through at once.
            int failed = 0;
            for (run.Run(true); !run.IsFinished(); run.Run(true)) {
                if (failed++ < 3 && i == 0)
                    std::printf("  %s: %s fails: %s\n", side.name, qPrintable(run.m_strFormula),
                                qPrintable(run.m_strHint));
                if (!run.Advance()) break;
                run.LoadCell();
            }
            side.wall.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            side.cpu.push_back(bench::ProcessSeconds() - cpuStart);
            failures += failed;
            if (reference.isEmpty()) {
                reference = run.Values();
                continue;
            }
            for (qsizetype cell = 0; cell < reference.size(); ++cell) {
                if (run.Values()[cell] == reference[cell]) continue;
                if (mismatches++ < 5)
                    std::printf(
                        "  %s differs in %s: %s against %s\n", side.name,
                        qPrintable(report.cellText[cell].isEmpty()
                                       ? QString()
                                       : Formula(int(cell % kColumns), int(cell / kColumns))),
                        qPrintable(run.Values()[cell]), qPrintable(reference[cell]));
            }
        }
    }
    const double cells = double(kRows) * kColumns;
    if (oursOnly) {
        std::printf("  %-18s %9.3f s  (cpu %8.3f s)\n", sides[0].name, bench::Median(sides[0].wall),
                    bench::Median(sides[0].cpu));
        return failures ? 1 : 0;
    }
    for (const Side& side : sides) {
        const double wall = bench::Median(side.wall);
        std::printf("  %-18s %9.3f s  (cpu %8.3f s)  %10.0f fetches/s\n", side.name, wall,
                    bench::Median(side.cpu), cells / wall);
    }
    const double ours = bench::Median(sides[0].wall);
    std::printf("  target: >= 50000 fetches/s: %.0f %s; report under 2 s: %.3f s %s\n",
                cells / ours, cells / ours >= 50000 ? "met" : "NOT met", ours,
                ours < 2 ? "met" : "NOT met");
    std::printf("  per call / run sums: %.1f times the time\n",
                bench::Median(sides[1].wall) / ours);
    std::printf("  failed cells: %d; cells differing between the sides: %d of %d\n", failures,
                mismatches, int(cells) * (2 * runs - 1));
    return failures || mismatches ? 1 : 0;
}
