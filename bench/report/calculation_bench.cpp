// Cells per second of a report calculation as F5 runs it, without its dialog: a 900 × 60
// sub-table whose every cell holds a fetch formula is calculated by CReportCalcRun (areas,
// passes, number formats of the results) and the results are written into the document as one
// undo step (value and formula layers, the changed block compared against a copy). The
// formulas read the report itself (sums, cells, conditions over its variables), a second report
// file, and every tenth column carries the label 1, so that the area is run in two passes.
//
// Each figure is the median of five runs on a fresh copy of the document; every run must give
// the same values as the first.
//
// Run: build/bench/report/calculation_bench

#include <QApplication>
#include <QDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "bench/support/PrivateHome.h"
#include "report/BbDataType.h"
#include "report/calculation/ReportCalcRun.h"
#include "report/calculation/ReportRunCommands.h"
#include "report/document/VoduDoc.h"
#include "shell/app/AccountsApp.h"

namespace {

constexpr int kRows = 900;
constexpr int kColumns = 60;
constexpr int kRuns = 5;

QString Letters(int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

QString Amount(int column, int row) {
    return QString::number((column * 37 + row * 11) % 1000) + u'.' +
           QString::number((column + row) % 100);
}

// The fetch formula of a cell, by column: the labelled ones read the values pass 0 computed.
QString Formula(int column, int row, const QString& second) {
    const QString r = QString::number(row + 1);
    const QString left = Letters(column > 4 ? column - 5 : 0);
    const QString here = Letters(column);
    if (column % 10 == 9) return QStringLiteral("1:sum(%1%2:%3%2)").arg(left, r, here);
    switch (column % 5) {
        case 0:
            return QString::number((column * 37 + row * 11) % 1000) + QStringLiteral("+0.5");
        case 1:
            return QStringLiteral("get(%1%2,\"%3\")").arg(here, r, second);
        case 2:
            return QStringLiteral("iif(val(get(%1%2))>100,val(get(%1%2))*2,0)").arg(left, r);
        case 3:
            return QStringLiteral("sum(%1%2:%3%2,\"%4\")").arg(left, r, here, second);
        default:
            return QStringLiteral("iif(#c>3,%1,0) {说明}").arg(Amount(column, row));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("calculation-bench");
    QApplication qt(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    CAccountsApp app({[] { return std::make_unique<CBbDataType>(); }});
    app.SetProductIdentity();
    app.RegisterDataTypes();

    const QString folder = home.path() + QStringLiteral("/2007");
    QDir().mkpath(folder + QStringLiteral("/本表"));
    const QString second = folder + QStringLiteral("/第二表.QXR");
    CVoduData source;
    source.nRowNum = kRows;
    source.nColNum = kColumns;
    source.SizeArrays();
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            source.cellText[source.CellIndex(column, row)] = Amount(column + 3, row);
    if (!source.SaveFile(second)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(second));
        return 1;
    }

    // The sub-table: fetch formulas in layer 1, old values in layer 3.
    CVoduData report = source;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            QString& cell = report.cellText[report.CellIndex(column, row)];
            cell = CVoduData::SetLayer(QString(), 1, Formula(column, row, second));
            cell = CVoduData::SetLayer(cell, 3, Amount(column, row));
        }
    AppendReportDefaults(report.variables);

    const auto makeDoc = [&](CVoduDoc& doc) {
        doc.GetData() = report;
        doc.GetData().variables = report.variables;
        doc.bSubTable = 1;
        doc.pathName = folder + QStringLiteral("/本表.QXR");
        doc.subPathName = folder + QStringLiteral("/本表/1.BSJ");
        doc.SetEditLayer(1);
    };
    // Every formula must evaluate: a run pausing at each failure counts them (not timed).
    int failures = 0;
    {
        CVoduDoc doc;
        makeDoc(doc);
        CReportCalcRun check;
        check.Prepare(doc);
        for (check.Run(true); !check.IsFinished(); check.Run(true)) {
            if (failures++ < 3)
                std::printf("  %s fails: %s\n", qPrintable(check.m_strFormula),
                            qPrintable(check.m_strHint));
            check.Advance();
            if (!check.IsFinished()) check.LoadCell();
        }
    }

    std::printf(
        "calculation_bench: report calculation of a %d x %d sub-table, every cell a fetch "
        "formula (two passes), run and undo block, median of %d runs\n",
        kRows, kColumns, kRuns);
    std::vector<double> runWall, storeWall, totalCpu;
    QList<QString> first;
    for (int i = 0; i < kRuns; ++i) {
        CVoduDoc doc;
        makeDoc(doc);

        const double cpuStart = bench::ThreadSeconds();
        const auto start = std::chrono::steady_clock::now();
        CReportCalcRun run;
        run.Prepare(doc);
        run.Run(false);
        const auto ran = std::chrono::steady_clock::now();
        if (!StoreRunResults(doc, ReportUndoRecord::kCalculation, &run.Values(), &run.m_formulas,
                             1)) {
            std::fprintf(stderr, "the calculation changed no cell\n");
            return 1;
        }
        const auto stored = std::chrono::steady_clock::now();
        totalCpu.push_back(bench::ThreadSeconds() - cpuStart);
        runWall.push_back(std::chrono::duration<double>(ran - start).count());
        storeWall.push_back(std::chrono::duration<double>(stored - ran).count());

        QList<QString> values;
        doc.GetLayerArray(values, 3);
        if (i == 0) {
            first = values;
        } else if (values != first) {
            std::fprintf(stderr, "run %d gave other values than the first\n", i + 1);
            return 1;
        }
    }
    const double cells = double(kRows) * kColumns;
    const double total = bench::Median(runWall) + bench::Median(storeWall);
    std::printf("  run           %8.3f s   %10.0f cells/s\n", bench::Median(runWall),
                cells / bench::Median(runWall));
    std::printf("  undo block    %8.3f s\n", bench::Median(storeWall));
    std::printf("  together      %8.3f s   %10.0f cells/s (thread time %.3f s)\n", total,
                cells / total, bench::Median(totalCpu));
    std::printf("  failed cells: %d of %d\n", failures, int(cells));
    return failures ? 1 : 0;
}
