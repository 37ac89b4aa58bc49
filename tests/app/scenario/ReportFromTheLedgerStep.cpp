// The accountant makes a small balance sheet in the report module: captions, cells that fetch
// balances and turnovers from the ledger and a total, saved in the year file; then a sub-table for
// February is calculated, audited with one rule that holds and one that fails, printed and saved.
// Every figure is checked against sums of the year's tables made here.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <cmath>

#include "platform/app/CommandAction.h"
#include "platform/app/FrameworkCommands.h"
#include "platform/print/PrintTargets.h"
#include "report/BbDataType.h"
#include "report/ReportCommands.h"
#include "report/audit/ReportAuditDlg.h"
#include "report/calculation/ReportCalcDlg.h"
#include "report/dialogs/ReportSaveDlg.h"
#include "report/document/VoduDoc.h"
#include "report/format/FormatDialogs.h"
#include "report/tree/VoduTree.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"
#include "report/view/VoduView.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/app/scenario/ReportWindow.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/ScenarioData.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "tests/ui/print/PdfProbe.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListControl.h"

namespace {

using namespace scenario;

// Edit states of the report window: mother text, fetch formula, audit formula.
constexpr int kMotherLayer = report::ID_MOTHER_LAYER;
constexpr int kFetchLayer = report::ID_FETCH_LAYER;
constexpr int kAuditLayer = report::ID_AUDIT_LAYER;
constexpr int kInsertRowsColumns = report::ID_INSERT_ROWS_COLUMNS;
constexpr int kAlignRight = report::ID_ALIGN_RIGHT;
constexpr int kCalculate = report::ID_CALCULATE;
constexpr int kAudit = report::ID_AUDIT;

const QString kReportName = QStringLiteral("资产负债简表");

// --- Figures of the year's tables -----------------------------------------------------------

// Whether the code is the account or one of its sub-accounts ("1002-1" is under "1002").
bool Under(const char16_t* code, const QString& account) {
    const QString text = Of(code);
    return text == account || text.startsWith(account + u'-');
}

// The foreign-currency account of the chart.
QString DollarAccount() {
    for (const Account& account : kChart)
        if (*account.currency) return Of(account.code);
    return QString();
}

// The opening balance of an account and its sub-accounts, debit positive; `foreign` reads the
// dollars instead of the yuan.
double OpeningOf(const QString& account, bool foreign = false) {
    double total = 0;
    for (const Opening& opening : kOpenings)
        if (Under(opening.code, account))
            total += foreign ? std::copysign(opening.foreign, opening.amount) : opening.amount;
    return total;
}

// What the vouchers of the months from..to move on the account, debit positive; or only its
// debits or only its credits (both positive).
enum class Side { Net, Debit, Credit };
double MovedOn(const QString& account, int fromMonth, int toMonth, Side side,
               bool foreign = false) {
    double total = 0;
    for (const Voucher& voucher : kVouchers) {
        const int month = Of(voucher.date).mid(4, 2).toInt();
        if (month < fromMonth || month > toMonth) continue;
        for (const Line& line : voucher.lines) {
            if (!Under(line.account, account)) continue;
            const double value = foreign ? std::copysign(line.foreign, line.amount) : line.amount;
            if (side == Side::Net) total += value;
            if (side == Side::Debit && line.amount > 0) total += value;
            if (side == Side::Credit && line.amount < 0) total -= value;
        }
    }
    return total;
}

// A figure as a cell of two decimals holds it: no grouping, empty for zero.
QString ShownFigure(double value) {
    if (std::fabs(value) < 0.005) return QString();
    return QString::number(value, 'f', 2);
}

// The same figure as the window shows and prints it, its thousands grouped.
QString Grouped(const QString& figure) {
    QString text = figure;
    const qsizetype point = text.indexOf(u'.');
    const qsizetype first = text.startsWith(u'-') ? 1 : 0;
    for (qsizetype at = (point < 0 ? text.size() : point) - 3; at > first; at -= 3)
        text.insert(at, u',');
    return text;
}

// --- The report's cells ---------------------------------------------------------------------

struct Row {
    QString caption;
    QString account;          // fetched rows: the account the formulas name
    bool creditSide = false;  // a revenue account, its balance read credit positive
};

// Row 1 holds the column captions, row 5 the total of rows 2 to 4, row 6 the dollars.
const QStringList kColumnCaptions = {QStringLiteral("项目"), QStringLiteral("年初数"),
                                     QStringLiteral("期末数"), QStringLiteral("二月借方"),
                                     QStringLiteral("二月贷方")};
const Row kAssetRows[] = {{QStringLiteral("库存现金"), QStringLiteral("1001")},
                          {QStringLiteral("银行存款"), QStringLiteral("1002")},
                          {QStringLiteral("应收账款"), QStringLiteral("1122")}};
const Row kRevenueRow = {QStringLiteral("主营业务收入"), QStringLiteral("6001"), true};
constexpr int kColumns = 5;
constexpr int kRows = 7;
constexpr int kTotalRow = 4;   // 0-based: row 5
constexpr int kDollarRow = 5;  // row 6
constexpr int kRevenueAt = 6;  // row 7

struct Cell {
    int column;
    int row;
    QString text;
};

// The captions (mother text) and the fetch formulas of the report, as the accountant types them.
std::vector<Cell> Captions() {
    std::vector<Cell> cells;
    for (int c = 0; c < kColumns; ++c) cells.push_back({c, 0, kColumnCaptions[c]});
    for (int r = 0; r < 3; ++r) cells.push_back({0, r + 1, kAssetRows[r].caption});
    cells.push_back({0, kTotalRow, QStringLiteral("资产合计")});
    cells.push_back({0, kDollarRow, QStringLiteral("美元户(美元)")});
    cells.push_back({0, kRevenueAt, kRevenueRow.caption});
    return cells;
}

std::vector<Cell> FetchFormulas() {
    std::vector<Cell> cells;
    // The month of the closing balance and the turnovers is the sub-table's number (dirn()): the
    // same report serves every month.
    auto fetchRow = [&cells](int row, const Row& item) {
        const QString& a = item.account;
        const QString d = item.creditSide ? QStringLiteral("d") : QStringLiteral("j");
        cells.push_back({1, row, QStringLiteral("y%1c(%2,1)").arg(d, a)});
        cells.push_back({2, row, QStringLiteral("y%1m(%2,dirn())").arg(d, a)});
        cells.push_back({3, row, QStringLiteral("fj(%1,dirn())").arg(a)});
        cells.push_back({4, row, QStringLiteral("fd(%1,dirn())").arg(a)});
    };
    for (int r = 0; r < 3; ++r) fetchRow(r + 1, kAssetRows[r]);
    // The total waits for the pass after the fetched cells.
    for (int c = 1; c < kColumns; ++c) {
        const QString letter(QChar(u'A' + c));
        cells.push_back(
            {c, kTotalRow, QStringLiteral("1:sum(%1:%2)").arg(letter + u'2', letter + u'4')});
    }
    // Capital letters read the dollars of a foreign-currency account.
    cells.push_back({1, kDollarRow, QStringLiteral("YJC(%1,1)").arg(DollarAccount())});
    cells.push_back({2, kDollarRow, QStringLiteral("YJM(%1,dirn())").arg(DollarAccount())});
    fetchRow(kRevenueAt, kRevenueRow);
    return cells;
}

// The figures the calculation must give, from the year's tables.
std::vector<Cell> ExpectedFigures() {
    std::vector<Cell> cells;
    double totals[kColumns] = {};
    auto figures = [&](int row, const Row& item, bool count) {
        const double sign = item.creditSide ? -1 : 1;
        const double values[kColumns] = {
            0, sign * OpeningOf(item.account),
            sign * (OpeningOf(item.account) + MovedOn(item.account, 1, 2, Side::Net)),
            MovedOn(item.account, 2, 2, Side::Debit), MovedOn(item.account, 2, 2, Side::Credit)};
        for (int c = 1; c < kColumns; ++c) {
            cells.push_back({c, row, ShownFigure(values[c])});
            if (count) totals[c] += values[c];
        }
    };
    for (int r = 0; r < 3; ++r) figures(r + 1, kAssetRows[r], true);
    for (int c = 1; c < kColumns; ++c) cells.push_back({c, kTotalRow, ShownFigure(totals[c])});
    const QString dollars = DollarAccount();
    cells.push_back({1, kDollarRow, ShownFigure(OpeningOf(dollars, true))});
    cells.push_back(
        {2, kDollarRow,
         ShownFigure(OpeningOf(dollars, true) + MovedOn(dollars, 1, 2, Side::Net, true))});
    figures(kRevenueAt, kRevenueRow, false);
    return cells;
}

QString FigureAt(int column, int row) {
    for (const Cell& cell : ExpectedFigures())
        if (cell.column == column && cell.row == row) return cell.text;
    return QString();
}

// --- Driving the report window ----------------------------------------------------------------

// Where a cell of new rows and columns (113 × 26 pixels at 100 %) lies in its pane, right of the
// row numbers and below the column letters.
QPoint CellCentre(int column, int row) {
    return QPoint(30 + 113 * column + 56, 20 + 26 * row + 13);
}

// Makes the report module current, as a click on its tab does; its pane is the report tree.
CVoduTree* OpenReportModule(Scenario& scenario) {
    const auto& dataTypes = scenario.App().GetDataTypes();
    for (size_t i = 0; i < dataTypes.size(); ++i)
        if (dataTypes[i]->GetModuleNo() == kReportModule) scenario.Frame()->SelectModule(int(i));
    auto* reports = dynamic_cast<CBbDataType*>(scenario.App().FindDataType(kReportModule));
    return reports ? reports->GetTree() : nullptr;
}

// True when every command button of the program's toolbars shows the state its command has now;
// the main window brings them up to date while the program is idle.
bool ToolBarsAreUpToDate(Scenario& scenario) {
    for (const QToolBar* bar : scenario.Frame()->findChildren<QToolBar*>()) {
        for (const QAction* action : bar->actions()) {
            const int id = platform::app::CommandIdOf(action);
            if (id < 0) continue;
            const platform::app::CommandState state = scenario.Frame()->QueryCommandState(id);
            if (action->isEnabled() != state.IsEnabled()) return false;
            if (action->isCheckable() && action->isChecked() != state.IsChecked()) return false;
        }
    }
    return true;
}

// Types each text into its cell in the window's current edit state, as keys on the selected
// cell.
void TypeCells(CVoduView* view, const std::vector<Cell>& cells) {
    for (const Cell& cell : cells) {
        view->RedrawCurrentCell(cell.column, cell.row, false, 0);
        QInputMethodEvent typed;
        typed.setCommitString(cell.text);
        QApplication::sendEvent(view, &typed);
    }
}

}  // namespace

void ReportFromTheLedger(Scenario& scenario) {
    Scenario::SetToday(QDate(2007, 3, 5));
    const qsizetype messagesBefore = scenario.Messages().Texts().size();
    CVoduTree* tree = OpenReportModule(scenario);
    ASSERT_NE(tree, nullptr);

    // File New with the tree's root selected: a new, empty report in the year file.
    tree->SelectItem(tree->topLevelItem(0));
    ASSERT_TRUE(scenario.Command(platform::app::ID_FILE_NEW));
    CVoduChildFrm* motherFrame = ActiveReportFrame(scenario);
    ASSERT_NE(motherFrame, nullptr);
    motherFrame->resize(1000, 560);
    auto* mother = dynamic_cast<CVoduDoc*>(FirstPane(motherFrame)->GetDocument());
    ASSERT_NE(mother, nullptr);
    EXPECT_EQ(mother->nNo, -1);

    // Five columns and seven rows, then the captions, the fetch formulas and the audit rules.
    WithModalDialog([&] { scenario.Command(kInsertRowsColumns); },
                    [](QWidget* dialog) {
                        TypeInto(dialog, CRowColumnDlg::kRowCount, QString::number(kRows));
                        TypeInto(dialog, CRowColumnDlg::kColumnCount, QString::number(kColumns));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    ASSERT_EQ(mother->GetData().nColNum, kColumns);
    ASSERT_EQ(mother->GetData().nRowNum, kRows);
    CVoduView* view = FirstPane(motherFrame);
    ASSERT_TRUE(scenario.Command(kMotherLayer));
    TypeCells(view, Captions());
    ASSERT_TRUE(scenario.Command(kFetchLayer));
    TypeCells(view, FetchFormulas());
    // Figures stand right in their columns.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 0));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, CellCentre(4, kRows - 1));
    ASSERT_TRUE(scenario.Command(kAlignRight));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, CellCentre(0, 0));
    // One rule that the books satisfy and one that they do not: cash never below ten thousand.
    const QString totalRule = QStringLiteral("{资产期末合计相符}get(C5)=get(C2)+get(C3)+get(C4)");
    const QString cashRule = QStringLiteral("{库存现金不低于一万元}get(C2)>=10000");
    ASSERT_TRUE(scenario.Command(kAuditLayer));
    TypeCells(view, {{2, kTotalRow, totalRule}, {2, 1, cashRule}});
    for (const Cell& cell : FetchFormulas())
        EXPECT_EQ(mother->GetCellLayer(cell.column, cell.row, 1), cell.text);

    // Saved in the year file under the number the save dialog proposes.
    int reportNo = -1;
    WithModalDialog([&] { scenario.Command(platform::app::ID_FILE_SAVE); },
                    [&](QWidget* dialog) {
                        reportNo =
                            qobject_cast<QLineEdit*>(Control(dialog, CReportSaveDlg::kMotherNo))
                                ->text()
                                .toInt();
                        TypeInto(dialog, CReportSaveDlg::kMotherName, kReportName);
                        ClickButton(dialog, platform::app::IDOK);
                    });
    ASSERT_GT(reportNo, 0);
    EXPECT_EQ(mother->nNo, reportNo);
    EXPECT_EQ(
        scenario.Text(QStringLiteral("Select RTrim(sNa) From bbInfo7 Where nNo=%1 And sSubNo=''")
                          .arg(reportNo)),
        kReportName);

    // The window closes without a question; the tree selects the saved report, and File New there
    // adds February's sub-table.
    EXPECT_TRUE(motherFrame->close());
    // The module bar comes back once the window has gone.
    QTRY_VERIFY(scenario.Frame()->IsModuleBarVisible());
    ASSERT_TRUE(scenario.Frame()->GetChildFrames().empty());
    QStringList path;
    ASSERT_EQ(tree->GetItemPath(path), 1);
    EXPECT_EQ(path, QStringList{QString::number(reportNo)});
    WithModalDialog([&] { scenario.Command(platform::app::ID_FILE_NEW); },
                    [](QWidget* dialog) {
                        TypeInto(dialog, CReportSaveDlg::kSubNo, QStringLiteral("2"));
                        TypeInto(dialog, CReportSaveDlg::kSubName, QStringLiteral("二月"));
                        ClickButton(dialog, platform::app::IDOK);
                    });
    CVoduChildFrm* subFrame = ActiveReportFrame(scenario);
    ASSERT_NE(subFrame, nullptr);
    subFrame->resize(1000, 560);
    auto* sub = dynamic_cast<CVoduDoc*>(FirstPane(subFrame)->GetDocument());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->bSubTable, 1);
    EXPECT_EQ(sub->sSubNo, QStringLiteral("2"));
    view = FirstPane(subFrame);
    EXPECT_EQ(subFrame->windowTitle(), QStringLiteral("(%1)%2\\2").arg(reportNo).arg(kReportName));

    // F5 on the whole table: the fetched cells in the first pass, the totals in the second.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));  // the table's corner
    QString area;
    WithModalDialog(
        [&] { scenario.Command(kCalculate); },
        [&](QWidget* dialog) {
            area = qobject_cast<QLabel*>(Control(dialog, CReportCalcDlg::kArea))->text();
            ClickButton(dialog, CReportCalcDlg::kGo);
            EXPECT_EQ(qobject_cast<QPushButton*>(Control(dialog, CReportCalcDlg::kGo))->text(),
                      QStringLiteral("&S.确认"));
            ClickButton(dialog, CReportCalcDlg::kGo);
        });
    EXPECT_EQ(area, QStringLiteral("全部：A1 至 E7"));
    for (const Cell& cell : ExpectedFigures()) {
        SCOPED_TRACE(
            QStringLiteral("%1%2").arg(QChar(u'A' + cell.column)).arg(cell.row + 1).toStdString());
        EXPECT_EQ(sub->GetCellLayer(cell.column, cell.row, 3), cell.text);
    }
    // A click on the empty corner cell E7 ends the block selection, the figures in plain view.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, CellCentre(4, 6));
    QTRY_VERIFY(ToolBarsAreUpToDate(scenario));
    ExpectScreenshot(subFrame, QStringLiteral("tour-04-report"));

    // F7: the total agrees with its rows; the cash rule fails on these books.
    const double cash =
        OpeningOf(QStringLiteral("1001")) + MovedOn(QStringLiteral("1001"), 1, 2, Side::Net);
    ASSERT_LT(cash, 10000);  // the rule is meant to fail on the year's data
    QList<QStringList> findings;
    WithModalDialog([&] { scenario.Command(kAudit); },
                    [&](QWidget* dialog) {
                        ClickButton(dialog, CReportAuditDlg::kGo);
                        auto* list =
                            qobject_cast<ui::ListControl*>(Control(dialog, CReportAuditDlg::kList));
                        for (int r = 0; r < list->GetItemCount(); ++r) {
                            QStringList row;
                            for (int c = 0; c < 4; ++c) row << list->GetItemText(r, c);
                            findings << row;
                        }
                        ExpectScreenshot(dialog, QStringLiteral("tour-04-report-audit"));
                        ClickButton(dialog, CReportAuditDlg::kGo);
                    });
    const QList<QStringList> expectedFindings = {
        {QStringLiteral("C2"), QStringLiteral("库存现金不低于一万元"), QStringLiteral("错误!"),
         cashRule},
        {QStringLiteral("C5"), QStringLiteral("资产期末合计相符"), QStringLiteral("正确!"),
         totalRule},
    };
    EXPECT_EQ(findings, expectedFindings);

    // Printed on one page with its captions and figures.
    const QString pdf = Scenario::PdfPath(QStringLiteral("04-report"));
    {
        platform::print::ScriptedPrintTargets targets;
        targets.PrintToPdf(pdf);
        EXPECT_TRUE(scenario.Command(ui::ID_FILE_PRINT));
    }
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
    const QString printed = PdfPageTexts(pdf).value(0);
    for (const Cell& cell : Captions())
        EXPECT_TRUE(printed.contains(cell.text)) << cell.text.toStdString();
    for (const Cell& cell : ExpectedFigures())
        EXPECT_TRUE(printed.contains(Grouped(cell.text))) << cell.text.toStdString();

    // Saved: February's figures stay in the year file; the window closes without a question.
    ASSERT_TRUE(scenario.Command(platform::app::ID_FILE_SAVE));
    int filled = 0;
    for (const Cell& cell : ExpectedFigures()) filled += cell.text.isEmpty() ? 0 : 1;
    EXPECT_EQ(scenario.Count(QStringLiteral("Select Count(*) From bbInfo6 Where nNo=%1 And "
                                            "sSubNo='2'")
                                 .arg(reportNo)),
              filled);
    EXPECT_EQ(scenario.Text(QStringLiteral("Select RTrim(sValue) From bbInfo6 Where nNo=%1 And "
                                           "sSubNo='2' And nx=3 And ny=5")
                                .arg(reportNo)),
              FigureAt(2, kTotalRow));
    EXPECT_TRUE(subFrame->close());
    QTRY_VERIFY(scenario.Frame()->IsModuleBarVisible());

    // Opened again from the tree, February's sub-table shows the figures it was saved with.
    tree->SelectPath({QString::number(reportNo), QStringLiteral("2")});
    ASSERT_TRUE(scenario.Command(platform::app::ID_FILE_OPEN));
    CVoduChildFrm* reopened = ActiveReportFrame(scenario);
    ASSERT_NE(reopened, nullptr);
    auto* stored = dynamic_cast<CVoduDoc*>(FirstPane(reopened)->GetDocument());
    ASSERT_NE(stored, nullptr);
    for (const Cell& cell : ExpectedFigures())
        EXPECT_EQ(stored->GetCellLayer(cell.column, cell.row, 3), cell.text);
    EXPECT_TRUE(reopened->close());
    QTRY_VERIFY(scenario.Frame()->IsModuleBarVisible());
    EXPECT_TRUE(scenario.Frame()->GetChildFrames().empty());
    EXPECT_EQ(scenario.Messages().Texts().size(), messagesBefore)
        << scenario.Messages().Texts().join(u'|').toStdString();
}
