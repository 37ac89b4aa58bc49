// Measures the grid engine on a 50,000-row form (a book of a busy year): the paint of one whole
// page, and 1,000 vertical scroll positions stepped through the form, each scroll repainting what
// the view repaints (only the body rows). It prints milliseconds per paint, the medians of five
// runs, and for comparison the same 1,000 positions each followed by a repaint of the whole
// window, which is what a view that did not keep its fixed regions in place would pay. A form
// of fewer rows than that is stepped through one position per row.
//
// Then the same number of rows as a form document in a document-bound view with a total row,
// which sums every row at every paint: a whole page painted with and without the total row, and
// the printed running total of the last page (every row summed once).
//
//   build/bench/forms/form_view_bench [rows]
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/BenchTiming.h"
#include "forms/document/QvDoc.h"
#include "forms/view/CForthView.h"
#include "forms/view/CQvFormView.h"

namespace {

constexpr int kRuns = 5;
constexpr int kSteps = 1000;

const QStringList kNames = {
    QStringLiteral("库存现金"), QStringLiteral("银行存款"), QStringLiteral("应收账款"),
    QStringLiteral("原材料"),   QStringLiteral("库存商品"), QStringLiteral("管理费用"),
};

// Rows made on demand, as a module view reads them from its document.
class BenchView : public CQvFormView {
public:
    explicit BenchView(int rows) : m_rows(rows) {}

    void SetupLayout() override {
        m_margins[0] = m_margins[1] = m_margins[2] = 10;
        m_margins[3] = 20;
        ResetLayout(m_rows, 1, 1, 2, 1);
        SetColumnWidths({10, 8, 20, 12, 12, 12});
        SetNoteCells(QStringLiteral("HEAD"), 0, {{0, 12}, {450, 10}, {850, 8}});
        SetNoteCells(QStringLiteral("HEAD"), 1, {{0, 20}});
        SetNoteCells(QStringLiteral("FOOT"), 0, {{0, 10}, {600, 10}});
    }
    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& width, int& decimals, int) override {
        type = QStringLiteral("STRING NOT");
        width = 20;
        decimals = 0;
        if (region != QLatin1String("TEXT")) {
            text = QStringLiteral("注%1").arg(column);
            return;
        }
        switch (column) {
            case 0:
                text = QStringLiteral("2007-%1").arg(row % 12 + 1);
                break;
            case 1:
                text = QString::number(row + 1);
                break;
            case 2:
                text = kNames[row % kNames.size()] + QStringLiteral("转账");
                break;
            default:
                text = QString::number((row * 37 + column * 101) % 100000) + QStringLiteral(".00");
        }
    }
    void DrawNote(FormDC& dc, int row, int column, const QString& region) override {
        QString text, type;
        int width = 0, decimals = 0;
        GetCellText(row, column, region, text, type, width, decimals, 0);
        QPainter& p = *dc.painter;
        p.setFont(GetRegionFont(region, dc.printing));
        p.setPen(Qt::black);
        const QRect box = GetCellRect(row, column, region, dc);
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }

private:
    int m_rows;
};

// A form document of the given rows: date, number, text, three amounts with sums.
class BenchDoc : public CQvDoc {
public:
    explicit BenchDoc(int rows) {
        const char* definitions[] = {"日期/STRING/LEFT",  "凭证号/STRING/LEFT",
                                     "摘要/STRING/LEFT",  "借方/NUMBER/RIGHT",
                                     "贷方/NUMBER/RIGHT", "余额/NUMBER/RIGHT"};
        const int widths[] = {10, 8, 20, 12, 12, 12};
        m_structure.m_sTitle = QStringLiteral("明细账");
        m_structure.m_nTopNum = 1;
        for (int c = 0; c < 6; ++c) {
            FormColumnRecord column;
            column.Set(101 + c, widths[c] * 100 + widths[c], 2, 2,
                       QString::fromUtf8(definitions[c]));
            m_structure.m_columns.Add(column);
            FormHeadCellRecord head;
            head.Set(c + 1, 1, c + 1, 1, column.GetTitle());
            m_structure.m_headCells.Add(head);
            const bool number = c >= 3;
            m_shownColumns.Add(c);
            m_shownWidths.Add(widths[c]);
            m_types.Add(number ? QStringLiteral("NUMBER") : QStringLiteral("STRING"));
            m_aligns.Add(number ? QStringLiteral("RIGHT") : QStringLiteral("LEFT"));
            m_editWidths.Add(widths[c]);
            m_minDecimals.Add(2);
            m_maxDecimals.Add(2);
            m_columnKinds.Add(0);
            m_scales.Add(0);
            m_totalKinds.Add(number ? 1 : 0);
            m_formulas.Add(QString());
        }
        m_nShownColumns = 6;
        for (int r = 0; r < rows; ++r) {
            CTextArray row;
            row.Add(QStringLiteral("2007-%1").arg(r % 12 + 1));
            row.Add(QString::number(r + 1));
            row.Add(kNames[r % kNames.size()] + QStringLiteral("转账"));
            for (int c = 3; c < 6; ++c)
                row.Add(QString::number((r * 37 + c * 101) % 100000) + QStringLiteral(".00"));
            m_rows.Add(row);
            m_rowFlags.Add(QStringLiteral("000000"));
        }
    }
    bool IsReadOnly() override { return true; }
};

class BoundBenchView : public CForthView {
public:
    void SetupLayout() override {
        m_formFootRows = totalRow ? 1 : 0;
        CForthView::SetupLayout();
    }
    bool totalRow = true;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50000;

    BenchView view(rows);
    view.resize(1000, 700);
    view.OnInitialUpdate();
    view.show();
    QApplication::processEvents();
    const int lines = view.GetLinesPerPage(false);
    const int last = std::max(0, rows - lines);
    // A form of fewer rows than positions is stepped through row by row.
    const int steps = std::min(kSteps, std::max(1, rows));

    std::vector<double> page, scroll, whole;
    QImage image(view.size(), QImage::Format_RGB32);
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        view.render(&image);
        page.push_back(timer.nsecsElapsed() / 1e6);

        // Body-only repaints, as the scroll asks for them.
        timer.restart();
        for (int step = 1; step <= steps; ++step) {
            view.SetScrollRow(int(qint64(last) * step / steps));
            QApplication::processEvents();
        }
        scroll.push_back(timer.nsecsElapsed() / 1e6 / steps);
        view.SetScrollRow(0);
        QApplication::processEvents();

        timer.restart();
        for (int step = 1; step <= steps; ++step) {
            view.SetScrollRow(int(qint64(last) * step / steps));
            view.update();
            QApplication::processEvents();
        }
        whole.push_back(timer.nsecsElapsed() / 1e6 / steps);
        view.SetScrollRow(0);
        QApplication::processEvents();
    }
    std::printf("form view: %d rows, %d rows per page, window %dx%d, medians of %d runs\n", rows,
                lines, view.width(), view.height(), kRuns);
    std::printf("  one page painted:                 %8.3f ms\n", bench::Median(page));
    std::printf("  scroll step (body rows repainted): %8.3f ms per paint over %d positions\n",
                bench::Median(scroll), steps);
    std::printf("  scroll step with whole window:     %8.3f ms per paint (ratio %.2f)\n",
                bench::Median(whole), bench::Median(whole) / std::max(bench::Median(scroll), 1e-9));

    // The bound view with and without its total row, alternating.
    BenchDoc document(rows);
    BoundBenchView bound;
    document.AddView(&bound);
    bound.resize(1000, 700);
    bound.OnInitialUpdate();
    bound.show();
    QApplication::processEvents();
    std::vector<double> withTotal, withoutTotal, printed;
    QString check;
    for (int run = 0; run < kRuns; ++run) {
        for (bool total : {true, false}) {
            bound.totalRow = total;
            bound.OnInitialUpdate();
            QElapsedTimer timer;
            timer.start();
            bound.render(&image);
            (total ? withTotal : withoutTotal).push_back(timer.nsecsElapsed() / 1e6);
        }
        FormDC lastPage;
        lastPage.printing = true;
        lastPage.firstRow = rows - 1;
        QElapsedTimer timer;
        timer.start();
        check = bound.ComputeTotals(lastPage).value(3);
        printed.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("bound form view: %d rows with a total row, medians of %d runs\n", rows, kRuns);
    std::printf("  page painted with the total row:   %8.3f ms\n", bench::Median(withTotal));
    std::printf("  page painted without it:           %8.3f ms (ratio %.2f)\n",
                bench::Median(withoutTotal),
                bench::Median(withTotal) / std::max(bench::Median(withoutTotal), 1e-9));
    std::printf("  running total of the last page:    %8.3f ms (debit total %s)\n",
                bench::Median(printed), qPrintable(check));
    document.RemoveView(&bound);
    return 0;
}
