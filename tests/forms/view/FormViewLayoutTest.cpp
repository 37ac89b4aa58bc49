// Layout, scrolling, drawing and printing of the grid engine; printed through the File menu of
// its window.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <set>

#include "platform/app/ScriptedMessages.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintTargets.h"
#include "tests/forms/support/FormCells.h"
#include "tests/forms/support/ViewWindow.h"
#include "tests/forms/view/CellKinds.h"
#include "tests/forms/view/GridTestView.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "tests/ui/print/PdfProbe.h"
#include "tests/ui/print/TestPrintHosts.h"

using platform::print::ID_FILE_PRINT;
using platform::print::PrintQuestion;
using platform::print::ScriptedPrintTargets;

namespace {

// Checks the geometry of the grid view and what reaches the paper. Some tests lay out a bare
// GridTestView with OnInitialUpdate and ask it for positions; the others put the view in a Window
// and run the File Print command into a PDF in a temporary directory. The measurements for paper
// are taken from the same view after a print, because printing prepares the scale and the fonts
// they depend on. Refusals and warnings are read back from the scripted messages.
const QString kFoot = QStringLiteral("FOOT");

using Window = ViewWindow<GridTestView>;

// Prints the window's view with File Print through the PDF host into `pdf`; the scales and the
// printer fonts stay prepared.
void PrintToPdf(Window& window, const QString& pdf) {
    ScriptedPrintTargets targets;
    targets.PrintToPdf(pdf);
    // A fatal assertion in a helper returns from the helper only, so the calling test still goes
    // on to its own checks.
    ASSERT_TRUE(PressCommand(&window.Main(), ID_FILE_PRINT));
}

}  // namespace

// Three rows on a page of ten leave row 0 as the only valid scroll position, so each target is
// clamped back to 0. The wheel and the keys must respect the same limit as SetScrollRow.
TEST(FormViewLayout, AFormShorterThanAPageNeverScrolls) {
    GridTestView view(3);
    view.linesPerPage = 10;
    view.OnInitialUpdate();
    ShowActive(&view);
    for (int target : {1, 2, 5, 100}) {
        view.SetScrollRow(target);
        EXPECT_EQ(view.GetScrollRow(), 0) << target;
    }
    // A vertical angle delta of -120 is one wheel notch downwards, the direction that would scroll
    // a longer form.
    QWheelEvent wheel(QPointF(50, 200), QPointF(50, 200), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    QTest::keyClick(&view, Qt::Key_PageDown);
    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.GetScrollRow(), 0);
    // The keys still move the current cell, to row 2, the last of three counted from zero, while
    // the scroll position stays.
    EXPECT_EQ(view.m_current.row, 2);
}

TEST(FormViewLayout, ScrollingMovesOnlyTheBodyRows) {
    GridTestView view(200);
    view.OnInitialUpdate();
    const int lines = view.GetLinesPerPage(false);
    ASSERT_GT(lines, 3);
    FormDC dc;
    const int head = view.GetRowY(1, dc, kHead), foot = view.GetRowY(0, dc, kFoot);
    const int row20 = view.GetRowY(20, dc, kText);
    view.SetScrollRow(15);
    // GetRowY takes the first visible row from the FormDC, so the new scroll position has to be
    // copied into it. Row 35 then lies 35 - 15 = 20 rows below the first one, where row 20 lay
    // before.
    dc.firstRow = view.GetScrollRow();
    EXPECT_EQ(view.GetScrollRow(), 15);
    EXPECT_EQ(view.GetRowY(1, dc, kHead), head);
    EXPECT_EQ(view.GetRowY(0, dc, kFoot), foot);
    EXPECT_EQ(view.GetRowY(35, dc, kText), row20);
    // The last position shows a full last page.
    view.SetScrollRow(100000);
    // With 12 lines per page, for example, the last start row is 188 and the page shows rows 188
    // to 199.
    EXPECT_EQ(view.GetScrollRow(), 200 - lines);
}

// A row pitch too large for the page leaves no room for even one row. Printing must stop with the
// message before it asks for a target, so the PDF answer prepared here stays unused and no file
// appears.
TEST(FormViewLayout, ZeroRowsPerPageRefusesPrinting) {
    platform::app::ScriptedMessages messages;
    Window window(new GridTestView(5));
    GridTestView& view = window.View();
    view.m_style.PageRow = 20000;
    QTemporaryDir dir;
    ScriptedPrintTargets targets;
    targets.PrintToPdf(dir.filePath(QStringLiteral("none.pdf")));
    ASSERT_TRUE(PressCommand(&window.Main(), ID_FILE_PRINT));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("行距太大，或纸张太小！")});
    EXPECT_TRUE(targets.Asked().empty());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none.pdf"))));
}

TEST(FormViewLayout, MarginsInsideTheUnprintableBorderWarnAndStillPrint) {
    platform::app::ScriptedMessages messages;
    BorderedPrinterHost bordered(50);
    // The host is declared before the object that installs it, so it is still alive when that
    // object is destroyed.
    InstalledPrintHost installed(bordered);
    Window window(new GridTestView(5));
    GridTestView& view = window.View();
    view.m_style.PageLeft = view.m_style.PageTop = view.m_style.PageRight =
        view.m_style.PageBottom = 0;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bordered.pdf"));
    PrintToPdf(window, pdf);
    // Margins of zero fall inside the border of 50, which brings up one warning but does not stop
    // the job: the five rows still come out on one page.
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("左上右下边纸边距太小！")});
    EXPECT_EQ(ReadPdfInfo(pdf).pages, 1);
}

TEST(FormViewLayout, NoPrinterStopsThePrintout) {
    platform::app::ScriptedMessages messages;
    NoPrinterHost none;
    InstalledPrintHost installed(none);
    Window window(new GridTestView(5));
    ScriptedPrintTargets targets;
    // The command counts as delivered although nothing is printed; the failure shows only in the
    // message, and the question for a target is never reached.
    ASSERT_TRUE(PressCommand(&window.Main(), ID_FILE_PRINT));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("未安装打印机！")});
    EXPECT_TRUE(targets.Asked().empty());
}

// Column starts are snapped to multiples of the width of one "T", counted from the first column. A
// column's share of the page is rarely a whole number of characters, so the leftover is carried on
// to later columns, and the last column ends exactly at the right margin.
TEST(FormViewLayout, PrintedColumnsStartAtWholeCharactersAndEndAtTheMargin) {
    platform::app::ScriptedMessages messages;
    Window window(new GridTestView(5));
    GridTestView& view = window.View();
    // Equal widths make sure that a difference between printed columns comes from the rounding
    // alone.
    view.SetColumnWidths(std::vector<int>(7, 10));
    QTemporaryDir dir;
    for (int pageWidth : {2100, 2101, 2237}) {
        view.m_style.PageWidth = pageWidth;
        // Each page width needs a print of its own before measuring, because m_scaleX and the
        // printer fonts are prepared by it.
        PrintToPdf(window, dir.filePath(QStringLiteral("columns.pdf")));
        int lm, tm, rm, bm;
        view.GetMargins(true, lm, tm, rm, bm);
        const int t = view.GetTextWidth(QStringLiteral("T"), kText, true);
        const int usable = int(pageWidth * view.m_scaleX) - rm - lm;
        std::set<int> widths;
        const int first = view.GetColumnX(0, true, kText);
        EXPECT_EQ(first, lm + t);
        for (int c = 0; c < 7; ++c) {
            EXPECT_EQ((view.GetColumnX(c, true, kText) - first) % t, 0) << pageWidth << " " << c;
            // The last column is left out of the set: it ends at the margin, not at a whole
            // character, so its width may differ by another amount.
            if (c < 6)
                widths.insert(view.GetColumnX(c + 1, true, kText) -
                              view.GetColumnX(c, true, kText));
        }
        // Index 7 is one past the last column and gives the right edge of the table.
        EXPECT_EQ(view.GetColumnX(7, true, kText), int(pageWidth * view.m_scaleX) - rm);
        // Equal widths differ only by the one character the carried remainder adds.
        EXPECT_LE(*widths.rbegin() - *widths.begin(), t);
        if (usable % t != 0 && pageWidth == 2237) {
            EXPECT_EQ(widths.size(), 2u) << usable;
        }
    }
}

TEST(FormViewLayout, AHeadNoteAtFiveHundredStartsMidWidth) {
    GridTestView view(5);
    view.OnInitialUpdate();
    int lm, tm, rm, bm;
    view.GetMargins(false, lm, tm, rm, bm);
    const int tableWidth = view.GetTableWidth(false);
    ASSERT_GT(tableWidth, 100);
    // Note positions are thousandths of the table width: before any cells are set, the second cell
    // of this row starts at 450, which is 360 pixels into a table of 800.
    EXPECT_EQ(view.GetColumnX(1, false, kHead, 0), lm + tableWidth * 450 / 1000);
    view.SetNoteCells(kHead, 0, {{500, 4}});
    EXPECT_EQ(view.GetColumnX(0, false, kHead, 0), lm + tableWidth / 2);
    // With false as the last argument the first one is no cell index but the position itself, so
    // 500 gives the middle without any cell being there.
    EXPECT_EQ(view.GetColumnX(500, false, QStringLiteral("TAIL"), 0, false), lm + tableWidth / 2);
    // Only existing note rows take cells.
    EXPECT_FALSE(view.SetNoteCells(kFoot, 3, {{0, 4}}));
    EXPECT_FALSE(view.SetNoteCells(kText, 0, {{0, 4}}));
}

// The grid has five columns. A stored list of three is dropped as a whole, and the view's own
// widths are written back into the style; a list of five is taken over.
TEST(FormViewLayout, SyncColumnWidthsKeepsOnlyAStoredListOfTheSameLength) {
    GridTestView view(5);
    view.OnInitialUpdate();
    view.m_style.SetColumnWidths({4, 5, 6});
    view.SyncColumnWidths();
    EXPECT_EQ(view.m_widths, (std::vector<int>{10, 8, 12, 8, 10}));
    ASSERT_EQ(view.m_style.ColumnWidths.GetSize(), 5);
    EXPECT_EQ(view.m_style.ColumnWidths[2], 12);

    // In a list of the right length the entries that are not positive, 0 and -1, are replaced by
    // 14 and the others stay.
    view.m_style.SetColumnWidths({4, 0, 6, -1, 9});
    view.SyncColumnWidths();
    EXPECT_EQ(view.m_widths, (std::vector<int>{4, 14, 6, 14, 9}));
}

TEST(FormViewLayout, PageCountFollowsLinesPerPage) {
    platform::app::ScriptedMessages messages;
    Window window(new GridTestView(95));
    GridTestView& view = window.View();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    PrintToPdf(window, pdf);
    const int lines = view.GetLinesPerPage(true);
    ASSERT_GT(lines, 0);
    // Subtracting 1 first avoids an empty page when the rows fill the last one exactly: 95 rows at
    // 40 lines give 94 / 40 + 1 = 3 pages, at 95 lines just one.
    EXPECT_EQ(view.GetPageCount(true), (95 - 1) / lines + 1);
    EXPECT_EQ(ReadPdfInfo(pdf).pages, view.GetPageCount(true));
    // Page 2 holds the rows after the first page's.
    const QStringList pages = PdfPageTexts(pdf);
    ASSERT_GE(pages.size(), 2);
    // Rows count from zero, so page 1 ends with row lines - 1 and page 2 begins with row `lines`.
    // The closing "c0" keeps row 4 from matching row 40.
    EXPECT_TRUE(pages[1].contains(QStringLiteral("r%1c0").arg(lines)));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("r%1c0").arg(lines - 1)));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("单位：测试")));
}

TEST(FormViewLayout, ScreenshotsOnScreenAndOfAPrintedPage) {
    platform::app::ScriptedMessages messages;
    Window window(new GridTestView(40));
    GridTestView& view = window.View();
    view.m_bEditing = true;
    ASSERT_TRUE(ClickFormCell(view, 2, 1));
    ExpectScreenshot(&view, QStringLiteral("form_view_screen"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    PrintToPdf(window, pdf);
    // For the printed page the test asks only that page 1 renders to something that is not empty.
    EXPECT_FALSE(RenderPdfPage(pdf, 1, QStringLiteral("form_view_printed_page")).isEmpty());
}
