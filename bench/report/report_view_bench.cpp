// Milliseconds per paint of one full report pane: a report of 900 rows by 60 columns (every cell
// with a text, a third of them styled, numbers right-aligned, thick lines around blocks) drawn
// into a 1600 × 1000 pane at 25 %, 100 % and 200 % zoom, scrolled to the report's middle.
// Each figure is the median of nine paints, by wall time and by the thread's processor time.
//
// Run: QT_QPA_PLATFORM=offscreen build/bench/report/report_view_bench

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduView.h"

namespace {

constexpr int kRuns = 9;

void FillReport(CVoduData& data) {
    data.nRowNum = CVoduContent::kMaxRows;
    data.nColNum = CVoduContent::kMaxColumns;
    data.SizeArrays();
    const QString bold = QString(QChar(0x1B)) + u'G';
    for (int row = 0; row < data.nRowNum; ++row) {
        for (int column = 0; column < data.nColNum; ++column) {
            const int index = data.CellIndex(column, row);
            if (column % 3 == 0) {
                data.cellText[index] = (row % 3 == 0 ? bold : QString()) +
                                       QStringLiteral("项目%1-%2").arg(row).arg(column);
            } else {
                data.cellText[index] = QString::number(row * 1000.25 + column, 'f', 2);
                data.cellAlign[index] = {1, 0};
            }
            if (row % 10 == 0) data.gridStyle[data.GridIndex(column, row)].y = 2;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The document and its view live until the process ends.
    auto& doc = *new CVoduDoc;
    FillReport(doc.GetData());
    auto* view = new CVoduView;
    doc.AddView(view);
    view->resize(1600, 1000);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    std::printf("report pane 1600 x 1000, report 900 x 60\n");
    for (int zoom : {25, 100, 200}) {
        doc.GetData().nScrFact = zoom;
        view->SetFirstCell(20, 400);
        view->render(&image);  // fonts and sums made once
        std::vector<double> wall;
        std::vector<double> cpu;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = bench::ThreadSeconds();
            view->render(&image);
            cpu.push_back((bench::ThreadSeconds() - cpuStart) * 1000);
            wall.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        std::printf("zoom %3d%%: %8.2f ms per paint (processor %8.2f ms)\n", zoom,
                    bench::Median(wall), bench::Median(cpu));
    }
    return 0;
}
