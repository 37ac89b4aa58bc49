// Saves a full report (900 rows by 60 columns, every cell with a mother text, a fetch formula
// and an audit formula) into the report tables of a year data file, saves it again after one
// column width changed (only the sizes are written), and loads it; prints the median seconds of
// five runs of each (--runs N) and checks that the loaded report equals the saved one.

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "bench/support/CommandLine.h"
#include "platform/db/Database.h"
#include "report/model/VoduData.h"
#include "report/storage/ReportTables.h"

namespace {

CVoduData MakeReport() {
    CVoduData data;
    data.sNa = QStringLiteral("资产负债表");
    data.nRowNum = CVoduContent::kMaxRows;
    data.nColNum = CVoduContent::kMaxColumns;
    data.SizeArrays();
    const QChar separator(CVoduContent::kLayerSeparator);
    for (int row = 0; row < data.nRowNum; ++row) {
        for (int column = 0; column < data.nColNum; ++column) {
            data.cellText[data.CellIndex(column, row)] =
                QStringLiteral("项目%1'%2").arg(row).arg(column) + separator +
                QStringLiteral("QM(\"1001\",%1)").arg(row % 12 + 1) + separator +
                QStringLiteral("A%1=B%1").arg(row + 1);
        }
    }
    return data;
}

double Seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
    // Each run widens another column.
    const int runs = std::clamp(bench::CommandLine(argc, argv).Number("--runs", 5), 1,
                                int(CVoduContent::kMaxColumns));
    QTemporaryDir dir;
    auto database = platform::db::Database::Create(QDir(dir.path()).filePath("2007.kvd"));
    database->Execute(
        QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),"
                       "SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
    CreateReportTables(*database);

    CVoduData report = MakeReport();
    std::vector<double> whole, changed, load;
    bool equal = true;
    for (int run = 0; run < runs; ++run) {
        whole.push_back(Seconds([&] { report.SaveAll(1, QString(), false, *database); }));
        CVoduData saved = report;
        saved.variables = report.variables;
        report.nColWidth[run] += 10;
        changed.push_back(
            Seconds([&] { report.SaveChanged(saved, true, 1, QString(), *database); }));
        CVoduData loaded;
        load.push_back(Seconds([&] { loaded.LoadFromDatabase(1, QString(), false, *database); }));
        equal = equal && loaded.cellText == report.cellText && loaded.IsSizesEqual(report) &&
                loaded.IsFormatsEqual(report);
    }
    std::printf("report of %d x %d cells, three layers each, medians of %d runs\n",
                CVoduContent::kMaxRows, CVoduContent::kMaxColumns, runs);
    std::printf("  save whole          %8.3f s\n", bench::Median(whole));
    std::printf("  save one width      %8.3f s\n", bench::Median(changed));
    std::printf("  load                %8.3f s\n", bench::Median(load));
    std::printf("  loaded equals saved: %s\n", equal ? "yes" : "NO");
    return equal ? 0 : 1;
}
