// Cells per second of the application calculator recalculating a whole report: every cell of a
// 900 × 60 report holds a formula, as a report calculation evaluates them, one calculator for the
// whole run with the report as its default report and the cell being calculated set before each
// formula. The formulas mix sums over the report itself, single cells, conditions (iif) over the
// report's variables and sums and cells of a second report file, so that the figures show the
// calculator's report references, argument parsing and the module dispatch of the report
// functions together.
//
// Each figure is the median of five runs; every run must give the same results as the first.
// Rates are printed by wall time and by the thread's processor time (on a shared machine the
// processor time is the calculator's own speed).
//
// Run: build/bench/report/calculator_bench

#include <QApplication>
#include <QDir>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "bench/support/PrivateHome.h"
#include "report/BbDataType.h"
#include "report/calculator/CaculateChild.h"
#include "report/model/VoduData.h"
#include "report/variables/VariableSet.h"
#include "shell/app/AccountsApp.h"

namespace {

constexpr int kRows = 900;
constexpr int kColumns = 60;
constexpr int kRuns = 5;

QString Amount(int column, int row) {
    return QString::number((column * 37 + row * 11) % 1000) + u'.' +
           QString::number((column + row) % 100);
}

// The values of a report: amounts, every seventh cell a word, every eleventh empty.
QList<QString> Values(int salt) {
    QList<QString> cells;
    cells.reserve(kRows * kColumns);
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            const int k = column + row * kColumns + salt;
            cells.append(k % 11 == 0  ? QString()
                         : k % 7 == 0 ? QStringLiteral("合计")
                                      : Amount(column + salt, row));
        }
    return cells;
}

QString Letters(int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters;
}

// The formula of a cell: one of six kinds, by column.
QString Formula(int column, int row, const QString& second) {
    const QString r = QString::number(row + 1);
    const QString left = Letters(column > 4 ? column - 5 : 0);
    const QString here = Letters(column);
    switch (column % 6) {
        case 0:
            return QStringLiteral("sum(%1%2:%3%2)").arg(left, r, here);
        case 1:
            return QStringLiteral("get(%1%2,\"%3\")").arg(here, r, second);
        case 2:
            return QStringLiteral("iif(val(get(%1%2))>100,val(get(%1%2))*2,0)").arg(left, r);
        case 3:
            return QStringLiteral("sum(%1%2:%3%2,\"%4\")+get(%3%2)").arg(left, r, here, second);
        case 4:
            return QStringLiteral("iif(#c>3,#t,\"\")");
        default:
            return QStringLiteral("sum(%1%2:%1%3;%4%2,\"%5\";\"\")")
                .arg(here, r, QString::number(row + 3), left, second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("calculator-bench");
    QApplication qt(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    CAccountsApp app({[] { return std::make_unique<CBbDataType>(); }});
    app.SetProductIdentity();
    app.RegisterDataTypes();

    const QString second = home.path() + QStringLiteral("/2007/第二表.QXR");
    QDir().mkpath(home.path() + QStringLiteral("/2007"));
    {
        CVoduData data;
        data.nRowNum = kRows;
        data.nColNum = kColumns;
        data.SizeArrays();
        data.cellText = Values(3);
        if (!data.SaveFile(second)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(second));
            return 1;
        }
    }
    const QList<QString> values = Values(0);
    QStringList formulas;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column)
            formulas.append(Formula(column, row, second));

    std::printf(
        "calculator_bench: all %d cells of a %d x %d report (sum, get, iif, variables, a "
        "second report file), median of %d runs\n",
        kRows * kColumns, kRows, kColumns, kRuns);
    std::vector<double> wall;
    std::vector<double> cpu;
    QStringList first;
    int failures = 0;
    for (int run = 0; run < kRuns; ++run) {
        // A calculation run: a fresh calculator, the report's variables, the report as default.
        CCaculateChild calculator;
        calculator.m_variables.nSoft = 3;
        AppendReportDefaults(calculator.m_variables);
        calculator.m_defaultReport.Set(home.path() + QStringLiteral("/2007/本表.QXR"), kRows,
                                       kColumns, values);
        calculator.PrepareEvaluation();
        QStringList results;
        results.reserve(formulas.size());
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::ThreadSeconds();
        for (int row = 0, i = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column, ++i) {
                calculator.m_defaultReport.m_nColumn = column;
                calculator.m_defaultReport.m_nRow = row;
                QString result;
                int type = 0;
                if (!calculator.Calculate(result, type, formulas[i])) {
                    int code = 0, position = 0;
                    calculator.GetErrorMessage(code, result, position);
                    result = QStringLiteral("error %1").arg(code);
                    if (run == 0 && failures++ < 3)
                        std::printf("  %s fails: %s\n", qPrintable(formulas[i]),
                                    qPrintable(result));
                }
                results.append(result);
            }
        cpu.push_back(bench::ThreadSeconds() - cpuStart);
        wall.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (run == 0)
            first = results;
        else if (results != first) {
            std::fprintf(stderr, "run %d gave other results than the first\n", run + 1);
            return 1;
        }
    }
    const double cells = double(formulas.size());
    std::printf("  wall time   %8.3f s   %10.0f cells/s\n", bench::Median(wall),
                cells / bench::Median(wall));
    std::printf("  thread time %8.3f s   %10.0f cells/s\n", bench::Median(cpu),
                cells / bench::Median(cpu));
    std::printf("  failed cells: %d of %d\n", failures, int(cells));
    return failures ? 1 : 0;
}
