// Measures a list control holding as many rows as a module's lists can hold (a record search, the
// voucher browser, the log viewer): 100,000 rows of eight columns (codes, Chinese names, dates,
// voucher numbers, summaries, amounts, operators) appended through the list's own AppendRow, then
// shown under the offscreen platform until its rows are painted. It prints the time to fill, the
// time until painted and the memory the rows take (growth of the resident set), then the time of
// select all and of inverting the selection over all the rows.
//
// The other side is Qt's own copying model as well as it can be used: every item built into a
// QStandardItemModel before a plain QTreeView is given it. Each run is a fresh process, so that
// the resident set of one run is not left over from another; the two sides alternate and the
// medians of five runs are printed.
//
//     list_bench [rows]   default 100000
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "bench/support/BenchTiming.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CQvListCtrl.h"

namespace {

// The rows of each side (list_bench [rows], default 100,000), handed on to the child processes.
int g_rows = 100000;
constexpr int kRuns = 5;

const QStringList kColumns = {
    QStringLiteral("科目代码"), QStringLiteral("科目名称"), QStringLiteral("日期"),
    QStringLiteral("凭证号"),   QStringLiteral("摘要"),     QStringLiteral("借方金额"),
    QStringLiteral("贷方金额"), QStringLiteral("制单人"),
};
const QList<int> kWidths = {90, 160, 80, 70, 200, 100, 100, 60};

// Pieces of account names and summaries, combined so that the texts vary from row to row.
const QStringList kNameParts = {
    QStringLiteral("库存现金"), QStringLiteral("银行存款"),     QStringLiteral("应收账款"),
    QStringLiteral("原材料"),   QStringLiteral("库存商品"),     QStringLiteral("固定资产"),
    QStringLiteral("累计折旧"), QStringLiteral("短期借款"),     QStringLiteral("应付职工薪酬"),
    QStringLiteral("管理费用"), QStringLiteral("主营业务收入"), QStringLiteral("财务费用"),
};
const QStringList kSubParts = {
    QStringLiteral("工商银行"), QStringLiteral("华东分公司"), QStringLiteral("办公用品"),
    QStringLiteral("差旅费"),   QStringLiteral("甲材料"),     QStringLiteral("乙产品"),
    QStringLiteral("电子设备"),
};
const QStringList kSummaries = {
    QStringLiteral("提取备用金"),           QStringLiteral("收到货款"),
    QStringLiteral("支付上月水电费"),       QStringLiteral("采购原材料一批，已验收入库"),
    QStringLiteral("计提本月固定资产折旧"), QStringLiteral("报销差旅费"),
    QStringLiteral("结转销售成本"),
};
const QStringList kOperators = {QStringLiteral("张会计"), QStringLiteral("李出纳"),
                                QStringLiteral("王主管"), QStringLiteral("赵明")};

QString Amount(long cents) {
    QString text = QString::number(cents / 100);
    for (int at = int(text.size()) - 3; at > 0; at -= 3) text.insert(at, u',');
    return text + QStringLiteral(".%1").arg(int(cents % 100), 2, 10, QChar(u'0'));
}

// The texts of the i-th row, made as a caller makes them from its records.
QStringList RowTexts(int i) {
    const long cents = (long(i) * 7919 % 10000000) + 1;
    const bool debit = i % 2 == 0;
    return {
        QStringLiteral("%1-%2-%3")
            .arg(1001 + i % 40)
            .arg(i / 40 % 10 + 1, 2, 10, QChar(u'0'))
            .arg(i % 997, 3, 10, QChar(u'0')),
        kNameParts[i % kNameParts.size()] + QStringLiteral("－") + kSubParts[i % kSubParts.size()],
        QStringLiteral("2024-%1-%2")
            .arg(i % 12 + 1, 2, 10, QChar(u'0'))
            .arg(i % 28 + 1, 2, 10, QChar(u'0')),
        QStringLiteral("记-%1").arg(i / 3 + 1, 4, 10, QChar(u'0')),
        kSummaries[i % kSummaries.size()],
        debit ? Amount(cents) : QString(),
        debit ? QString() : Amount(cents),
        kOperators[i % kOperators.size()],
    };
}

long ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE);
}

// Notes when a widget has been painted.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted = true;
        return QObject::eventFilter(watched, event);
    }
};

struct Figures {
    double fill = 0;   // seconds of processor time to append the rows
    double shown = 0;  // seconds of processor time from the first row until painted
    double wall = 0;   // the same in wall time
    double mib = 0;    // growth of the resident set, MiB
    int rows = 0;
    double selectAll = 0;  // seconds of processor time to select every row
    int selected = 0;      // rows selected then
    double invert = 0;     // seconds to invert a selection of all rows but two
    int inverted = 0;      // rows selected then
};

// Shows the widget and runs the event loop until the viewport has been painted.
void ShowUntilPainted(QWidget& window, QWidget* viewport) {
    PaintWatch watch;
    viewport->installEventFilter(&watch);
    window.resize(900, 600);
    window.show();
    while (!watch.painted) QApplication::processEvents(QEventLoop::AllEvents, 50);
    viewport->removeEventFilter(&watch);
}

Figures RunListControl() {
    Figures figures;
    QWidget window;
    auto* list = new CQvListCtrl(&window);
    list->resize(900, 600);
    const long before = ResidentBytes();
    QElapsedTimer wall;
    wall.start();
    const double start = bench::ProcessSeconds();
    list->InitList();
    list->InsertColumns(kColumns, kWidths);
    list->AddExtendedStyle(0x21);
    for (int i = 0; i < g_rows; ++i) list->AppendRow(RowTexts(i));
    figures.fill = bench::ProcessSeconds() - start;
    ShowUntilPainted(window, list->ReportView()->viewport());
    figures.shown = bench::ProcessSeconds() - start;
    figures.wall = wall.nsecsElapsed() * 1e-9;
    figures.mib = double(ResidentBytes() - before) / (1024.0 * 1024.0);
    figures.rows = list->GetItemCount();

    // Ctrl+A, then Ctrl+R with two rows deselected by hand: the commands a user gives a long list.
    double at = bench::ProcessSeconds();
    list->SendCommand(ui::ID_EDIT_SELECT_ALL);
    figures.selectAll = bench::ProcessSeconds() - at;
    figures.selected = list->GetSelectedCount();
    list->SetItemSelected(7, false);
    list->SetItemSelected(g_rows / 2, false);
    at = bench::ProcessSeconds();
    list->SendCommand(ui::ID_LIST_INVERT_SELECTION);
    figures.invert = bench::ProcessSeconds() - at;
    figures.inverted = list->GetSelectedCount();
    return figures;
}

Figures RunStandardModel() {
    Figures figures;
    QTreeView view;
    view.setRootIsDecorated(false);
    view.setUniformRowHeights(true);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    const long before = ResidentBytes();
    QElapsedTimer wall;
    wall.start();
    const double start = bench::ProcessSeconds();
    auto* model = new QStandardItemModel(0, int(kColumns.size()), &view);
    model->setHorizontalHeaderLabels(kColumns);
    for (int i = 0; i < g_rows; ++i) {
        QList<QStandardItem*> items;
        for (const QString& text : RowTexts(i)) items << new QStandardItem(text);
        model->appendRow(items);
    }
    view.setModel(model);
    for (int column = 0; column < kWidths.size(); ++column) {
        view.header()->resizeSection(column, kWidths[column]);
    }
    figures.fill = bench::ProcessSeconds() - start;
    ShowUntilPainted(view, view.viewport());
    figures.shown = bench::ProcessSeconds() - start;
    figures.wall = wall.nsecsElapsed() * 1e-9;
    figures.mib = double(ResidentBytes() - before) / (1024.0 * 1024.0);
    figures.rows = model->rowCount();

    QItemSelectionModel* selection = view.selectionModel();
    double at = bench::ProcessSeconds();
    view.selectAll();
    figures.selectAll = bench::ProcessSeconds() - at;
    figures.selected = int(selection->selectedRows().size());
    const auto rowCommand = QItemSelectionModel::Deselect | QItemSelectionModel::Rows;
    selection->select(model->index(7, 0), rowCommand);
    selection->select(model->index(g_rows / 2, 0), rowCommand);
    at = bench::ProcessSeconds();
    selection->select(QItemSelection(model->index(0, 0), model->index(g_rows - 1, 0)),
                      QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
    figures.invert = bench::ProcessSeconds() - at;
    figures.inverted = int(selection->selectedRows().size());
    return figures;
}

// Runs one side in a child process and reads its figures back.
bool RunChild(const QString& program, const char* side, Figures& figures) {
    QProcess child;
    child.start(program,
                {QStringLiteral("--run"), QString::fromLatin1(side), QString::number(g_rows)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) return false;
    const QByteArray out = child.readAllStandardOutput();
    return std::sscanf(out.constData(), "%lf %lf %lf %lf %d %lf %d %lf %d", &figures.fill,
                       &figures.shown, &figures.wall, &figures.mib, &figures.rows,
                       &figures.selectAll, &figures.selected, &figures.invert,
                       &figures.inverted) == 9;
}

// Both sides must end with every row there, then every row selected, then the two rows that were
// deselected before the inversion.
bool Checked(const Figures& f) {
    return f.rows == g_rows && f.selected == g_rows && f.inverted == 2;
}

void PrintMedians(const char* what, const std::vector<Figures>& runs) {
    std::vector<double> fill, shown, wall, mib, selectAll, invert;
    for (const Figures& f : runs) {
        fill.push_back(f.fill);
        shown.push_back(f.shown);
        wall.push_back(f.wall);
        mib.push_back(f.mib);
        selectAll.push_back(f.selectAll);
        invert.push_back(f.invert);
    }
    std::printf("%-38s fill %6.3f s  until painted %6.3f s (wall %6.3f s)  memory %6.1f MiB\n",
                what, bench::Median(fill), bench::Median(shown), bench::Median(wall),
                bench::Median(mib));
    std::printf("%-38s select all %6.3f s  invert selection %6.3f s\n", "",
                bench::Median(selectAll), bench::Median(invert));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--run") == 0) {
        g_rows = std::max(2, std::atoi(argv[3]));
        QApplication app(argc, argv);
        const Figures f = std::strcmp(argv[2], "list") == 0 ? RunListControl() : RunStandardModel();
        std::printf("%.6f %.6f %.6f %.3f %d %.6f %d %.6f %d\n", f.fill, f.shown, f.wall, f.mib,
                    f.rows, f.selectAll, f.selected, f.invert, f.inverted);
        return 0;
    }
    if (argc > 1) g_rows = std::max(2, std::atoi(argv[1]));
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    std::vector<Figures> list, standard;
    for (int run = 0; run < kRuns; ++run) {
        Figures f;
        if (!RunChild(self, "list", f) || !Checked(f)) {
            std::fprintf(stderr, "list control run failed\n");
            return 1;
        }
        list.push_back(f);
        if (!RunChild(self, "standard", f) || !Checked(f)) {
            std::fprintf(stderr, "standard model run failed\n");
            return 1;
        }
        standard.push_back(f);
    }
    std::printf("%d rows of %d columns, offscreen, median of %d runs (processor time)\n", g_rows,
                int(kColumns.size()), kRuns);
    PrintMedians("list control (AppendRow)", list);
    PrintMedians("QStandardItemModel filled, then shown", standard);
    return 0;
}
