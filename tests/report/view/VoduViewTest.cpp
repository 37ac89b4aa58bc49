// The report window: its frame, format toolbar and status bar, the panes of the splitter, and
// the grid drawing (headers, rich texts, lines).

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "platform/app/CommandAction.h"
#include "report/ReportCommands.h"
#include "shell/mainframe/QvMainFrm.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/ScrollBarDriving.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

// Both bytes belong to the style codes inside a cell's text: the escape opens a code, and a size
// such as P24 also needs kFs after its digits, while G is followed directly by the text it styles.
const QChar kEscape(0x1B);
const QChar kFs(0x1C);

class VoduViewTest : public ReportViewFixture {};

// The report window inside the main window, where its View menu and keys are.
class VoduViewWindowTest : public ReportWindowFixture {
protected:
    // Drags the splitter's box for a row split (above the vertical bar) or a column split (left
    // of the horizontal bar) from its corner to the point of the box's coordinates.
    void DragSplitBox(bool rows, QPoint to) {
        // The boxes are found by shape among the splitter's visible direct children that are not
        // panes: the row box is wider than it is tall, the column box taller than it is wide.
        QWidget* box = nullptr;
        for (QWidget* child :
             frame->GetSplitter()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!qobject_cast<CVoduView*>(child) && child->isVisible() &&
                (rows ? child->width() > child->height() : child->height() > child->width()))
                box = child;
        // A fatal assertion ends only this helper, not the test that called it, so callers check
        // the number of panes or rows after dragging.
        ASSERT_NE(box, nullptr);
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseMove(box, to);
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, to);
    }
};

// The pane's own scroll bar of the orientation.
QScrollBar* Bar(const CVoduView* pane, Qt::Orientation orientation) {
    // Only direct children count, so a scroll bar nested deeper in the pane is not taken for the
    // pane's own.
    for (QScrollBar* bar : pane->findChildren<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation) return bar;
    // This failure does not stop the test; the caller gets null and passes it on to the driving
    // helper.
    ADD_FAILURE() << "the pane has no scroll bar of orientation " << int(orientation);
    return nullptr;
}

QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
}

// A styled report: bold and large texts, a merged title, thick outer lines.
CVoduData StyledReport() {
    // Row 0 is the merged title, row 1 the column headings and rows 2 to 11 the items, so one
    // picture covers styled, merged, coloured and thick-lined cells.
    CVoduData data = ReportGrid(6, 12);
    const auto set = [&data](int c, int r, const QString& text) {
        data.cellText[data.CellIndex(c, r)] = text;
    };
    set(0, 0,
        QString(kEscape) + QStringLiteral("P24") + kFs + kEscape + QStringLiteral("G资产负债表"));
    // Each of the six cells of the title row carries the whole merged range, (0, 0) to (5, 0), not
    // just the first one.
    for (int c = 0; c < 6; ++c) {
        data.cellAlign[data.CellIndex(c, 0)] = {6, 0};
        data.cellMergeFrom[data.CellIndex(c, 0)] = {0, 0};
        data.cellMergeTo[data.CellIndex(c, 0)] = {5, 0};
    }
    set(0, 1, QStringLiteral("项目"));
    set(1, 1, QString(kEscape) + QStringLiteral("G期初数"));
    set(2, 1, QString(kEscape) + QStringLiteral("A期末数"));
    // The second column grows with the row and keeps two decimals: row 2 gets 2469.00, row 3 gets
    // 3703.50.
    for (int r = 2; r < 12; ++r) {
        set(0, r, QStringLiteral("科目%1").arg(r));
        set(1, r, QString::number(r * 1234.5, 'f', 2));
        data.cellAlign[data.CellIndex(1, r)] = {1, 0};
        data.cellBkColor[data.CellIndex(2, r)] = 0xE0FFFF;
    }
    // Style 2 is the thick line, and x holds a cell's left line. It starts at row 1, so the title
    // above keeps its default left edge.
    for (int r = 1; r < 12; ++r) data.gridStyle[data.GridIndex(0, r)].x = 2;
    for (int c = 0; c < 6; ++c) data.gridStyle[data.GridIndex(c, 1)].y = 2;
    return data;
}

}  // namespace

TEST_F(VoduViewTest, TheFormatBarShowsTheZoomAndNoFaceOrSizeAfterOpening) {
    // The source is taken by reference, so the assignment below replaces what views read from then
    // on. The names are unsorted and hold one duplicate, which gives the combo something to sort
    // and to merge.
    auto& families = CVoduView::FontFamilySource();
    const auto saved = families;
    families = [] { return QStringList{"宋体", "Arial", "宋体", "Courier"}; };
    CVoduData data = ReportGrid(3, 3);
    data.nScrFact = 110;
    ASSERT_TRUE(Open(data));
    families = saved;
    CVoduFormatBar* bar = frame->GetFormatBar();
    // A face reported twice is listed once, the list sorted.
    EXPECT_EQ(
        Items(bar->pFontCombo),
        (QStringList{QStringLiteral("Arial"), QStringLiteral("Courier"), QStringLiteral("宋体")}));
    // Index -1 is a combo with nothing chosen, although both lists are filled.
    EXPECT_EQ(bar->pFontCombo->currentIndex(), -1);
    EXPECT_EQ(bar->pSizeCombo->currentIndex(), -1);
    const QStringList sizes = Items(bar->pSizeCombo);
    EXPECT_EQ(sizes.size(), 16);
    EXPECT_EQ(sizes.front(), QStringLiteral("8"));
    EXPECT_EQ(sizes[5], QStringLiteral("14"));
    EXPECT_EQ(sizes.back(), QStringLiteral("72"));
    // Zoom 110 is no multiple of 25: it shows as 100 %.
    EXPECT_EQ(bar->pZoomCombo->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(bar->pZoomCombo->count(), 8);
    // The call returns the number of sizes. The counts checked after the split show that filling
    // the combos a second time appended nothing.
    EXPECT_EQ(view->FillSizeAndZoomCombos(), 16);

    // Four panes add nothing to the combos.
    ASSERT_TRUE(frame->GetSplitter()->SplitRow(150));
    // These panes are made with the saved font source back in place, so a count of 3 still stems
    // from the four names supplied on opening.
    ASSERT_TRUE(frame->GetSplitter()->SplitColumn(300));
    EXPECT_EQ(bar->pFontCombo->count(), 3);
    EXPECT_EQ(bar->pSizeCombo->count(), 16);
    EXPECT_EQ(bar->pZoomCombo->count(), 8);

    // The counterpart of zoom 110: 25 is in the list, so it is shown as it is, padded with a space
    // to the width of 100%.
    CVoduData small = ReportGrid(2, 2);
    small.nScrFact = 25;
    CVoduDocTemplate other;
    ASSERT_TRUE(small.SaveFile(QDir(dir.path()).filePath("z.QXR")));
    CVoduDoc* zoomed =
        other.OpenReport(QDir(dir.path()).filePath("z.QXR"), false, -1, QString(), false);
    ASSERT_NE(zoomed, nullptr);
    auto* zoomedFrame = qobject_cast<CVoduChildFrm*>(zoomed->GetFrames().front());
    EXPECT_EQ(zoomedFrame->GetFormatBar()->pZoomCombo->currentText(), QStringLiteral(" 25%"));
}

TEST_F(VoduViewWindowTest, TheStatusBarAndTheBarsOfTheViewMenu) {
    ASSERT_TRUE(Open(ReportGrid(3, 3)));
    EXPECT_EQ(frame->GetPaneText(3), QStringLiteral("大写"));
    EXPECT_EQ(frame->GetPaneText(4), QStringLiteral("数字"));
    // The product is formed before the division, so the factor is 2.5 rounded down to a whole
    // pixel (41 gives 102); 5 / 2 on its own would be 2.
    EXPECT_EQ(frame->GetStatusPane(2)->width(), frame->GetStatusPane(3)->width() * 5 / 2);
    EXPECT_GT(frame->GetStatusPane(0)->width(), frame->GetStatusPane(2)->width());

    // Each command is pressed twice, which hides the bar and brings it back, so the next round
    // starts with all three bars showing. The check mark has to follow the bar both times.
    for (int id : {report::ID_FORMAT_BAR, ui::ID_VIEW_TOOLBAR, ui::ID_VIEW_STATUS_BAR}) {
        SCOPED_TRACE(id);
        QWidget* bar = frame->GetStatusBar();
        if (id == report::ID_FORMAT_BAR) bar = frame->GetFormatBar();
        if (id == ui::ID_VIEW_TOOLBAR) bar = frame->GetToolBar();
        EXPECT_TRUE(Shown(id).checked);
        ASSERT_TRUE(Press(id));
        QTRY_VERIFY(!bar->isVisible());
        EXPECT_FALSE(Shown(id).checked);
        ASSERT_TRUE(Press(id));
        QTRY_VERIFY(bar->isVisible());
        EXPECT_TRUE(Shown(id).checked);
    }
    // The format toolbar's combos by their ids.
    EXPECT_NE(frame->findChild<QComboBox*>("1070"), nullptr);
    // The ids are the combos' object names, which findChild looks up at any depth below the frame.
    EXPECT_NE(frame->findChild<QComboBox*>("1072"), nullptr);
}

TEST_F(VoduViewWindowTest, FourPanesShareTheirStripsAndF6MovesBetweenThem) {
    ASSERT_TRUE(Open(ReportGrid(20, 60)));
    CVoduSplitter* splitter = frame->GetSplitter();
    DragSplitBox(true, QPoint(3, 150));
    DragSplitBox(false, QPoint(300, 3));
    ASSERT_EQ(splitter->AllPanes().size(), 4u);
    // Each pane is a view of its own on the one document, so the document's list of views grows
    // with the splits.
    EXPECT_EQ(doc->GetViews().size(), 4u);
    // Only the top-left pane has the corner; the top-right one letters but no numbers.
    EXPECT_EQ(Pane(0, 0)->GetHeaderSize(), QSize(30, 20));
    EXPECT_EQ(Pane(0, 0)->GetPaneIndex(), 0);
    EXPECT_EQ(Pane(0, 1)->GetHeaderSize(), QSize(0, 20));
    EXPECT_EQ(Pane(0, 1)->GetPaneIndex(), 1);
    EXPECT_EQ(Pane(1, 0)->GetHeaderSize(), QSize(30, 0));
    EXPECT_EQ(Pane(1, 1)->GetHeaderSize(), QSize(0, 0));

    // A pane column shares its first column, a pane row its first row.
    ASSERT_TRUE(ClickScrollBar(Bar(Pane(1, 1), Qt::Horizontal), QStyle::SC_ScrollBarAddLine));
    // Only the bottom-right pane's bars are clicked. The column step must therefore reach the
    // top-right pane and the row page the bottom-left one, while the top-left pane shares neither
    // and stays at 0.
    ASSERT_TRUE(ClickScrollBar(Bar(Pane(1, 1), Qt::Vertical), QStyle::SC_ScrollBarAddPage));
    QTRY_COMPARE(Pane(0, 1)->nLeftCol, 1);
    EXPECT_EQ(Pane(0, 0)->nLeftCol, 0);
    EXPECT_GT(Pane(1, 0)->nTopRow, 0);
    EXPECT_EQ(Pane(1, 0)->nTopRow, Pane(1, 1)->nTopRow);
    EXPECT_EQ(Pane(0, 0)->nTopRow, 0);

    // The pane keys count from the pane that has the focus, so the click first puts it into the
    // top-left one.
    QTest::mouseClick(Pane(0, 0), Qt::LeftButton, {}, Pane(0, 0)->GetCellRect(0, 0).center());
    QTRY_VERIFY(Pane(0, 0)->hasFocus());
    EXPECT_TRUE(PressCommandKey(&main, ui::ID_NEXT_PANE));
    QTRY_VERIFY(Pane(0, 1)->hasFocus());
    EXPECT_TRUE(PressCommandKey(&main, ui::ID_PREV_PANE));
    QTRY_VERIFY(Pane(0, 0)->hasFocus());

    // The bars dragged to the left and the top edge join the panes again.
    const int column = Pane(0, 0)->width() + 2;
    // Two pixels past the pane's edge lies the bar itself, which belongs to the splitter, so the
    // press goes there and not to a pane.
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(column, 40));
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(2, 40));
    const int row = Pane(0, 0)->height() + 2;
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(100, row));
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(100, 2));
    EXPECT_EQ(doc->GetViews().size(), 1u);
}

TEST_F(VoduViewTest, ScrollingMovesInWholeCellsAndAnEmptyReportDrawsOnlyItsHeaders) {
    CVoduData data = ReportGrid(10, 10);
    data.nColWidth[2] = 0;  // hidden
    ASSERT_TRUE(Open(data));
    // 220 tenths are 83 pixels at 100 % and 20 at 25 %.
    Data().nColWidth[0] = 220;
    // A width in tenths is multiplied by 0.379147 and by the zoom, and the fraction is dropped:
    // 220 gives 83.4, shown as 83, and a quarter of that is 20.
    EXPECT_EQ(view->ColumnPixels(0), 83);
    Data().nScrFact = 25;
    EXPECT_EQ(view->ColumnPixels(0), 20);
    // The headers scale and round down in the same way: 30 × 20 at 25 % is 7.5 × 5, taken as 7 ×
    // 5.
    EXPECT_EQ(view->GetHeaderSize(), QSize(7, 5));
    Data().nScrFact = 100;
    // Zoom and width go back to their first values because the scroll positions below count on
    // columns 113 pixels wide.
    Data().nColWidth[0] = 300;

    // The thumb dragged shows the column under its position at the left edge.
    ASSERT_TRUE(DragScrollThumb(Bar(view, Qt::Horizontal), 113 + 50));
    // Position 163 lies inside column 1, which covers 113 to 225. The view snaps to the start of
    // that column, so the scroll position reads 113 and not 163.
    QTRY_COMPARE(view->nLeftCol, 1);
    EXPECT_EQ(view->ScrollPosition().x(), 113);
    // Paging never leaves a hidden column first.
    ASSERT_TRUE(ClickScrollBar(Bar(view, Qt::Horizontal), QStyle::SC_ScrollBarSubLine));
    QTRY_COMPARE(view->nLeftCol, 0);
    ASSERT_TRUE(ClickScrollBar(Bar(view, Qt::Horizontal), QStyle::SC_ScrollBarAddPage));
    QTRY_VERIFY(view->nLeftCol > 0);
    EXPECT_NE(view->nLeftCol, 2);
    EXPECT_GT(view->ColumnPixels(view->nLeftCol), 0);
    ASSERT_TRUE(ChooseScrollBarMenuItem(Bar(view, Qt::Vertical), QStringLiteral("底部")));
    // The last of the ten rows can become the top row; scrolling does not stop once the end of the
    // report is in view.
    QTRY_COMPARE(view->nTopRow, 9);
    ASSERT_TRUE(ChooseScrollBarMenuItem(Bar(view, Qt::Vertical), QStringLiteral("顶端")));
    QTRY_COMPARE(view->nTopRow, 0);

    CVoduDocTemplate other;
    CVoduDoc* empty = other.OpenReport(QString(), false, -1, QString(), false);
    ASSERT_NE(empty, nullptr);
    auto* emptyView = qobject_cast<CVoduView*>(empty->GetViews().front());
    auto* emptyFrame = qobject_cast<CVoduChildFrm*>(empty->GetFrames().front());
    emptyFrame->resize(500, 400);
    ShowActive(emptyFrame);
    // Its bars, clicked a line down and a page right, scroll nothing.
    ASSERT_TRUE(ClickScrollBar(Bar(emptyView, Qt::Vertical), QStyle::SC_ScrollBarAddLine));
    ASSERT_TRUE(ClickScrollBar(Bar(emptyView, Qt::Horizontal), QStyle::SC_ScrollBarAddPage));
    EXPECT_EQ(emptyView->nTopRow, 0);
    EXPECT_EQ(emptyView->nLeftCol, 0);
    CVoduView::DrawTrace trace;
    emptyView->SetDrawTrace(&trace);
    // Grabbing paints the widget at once, so the trace is filled when the call returns. It records
    // text runs and grid lines, and with no cells both lists stay empty.
    emptyView->grab();
    EXPECT_TRUE(trace.runs.empty());
    EXPECT_TRUE(trace.lines.empty());
}

TEST_F(VoduViewTest, RichTextsDrawTheirStylesAndPageBytesShowNothingOnTheScreen) {
    CVoduData data = ReportGrid(3, 3);
    data.cellText[data.CellIndex(1, 1)] = QStringLiteral("A") + kEscape + QStringLiteral("GB");
    ASSERT_TRUE(Open(data));
    CVoduView::DrawTrace trace;
    view->SetDrawTrace(&trace);
    view->grab();
    // The zeros stand for a run that was never drawn, so a missing letter fails the checks just as
    // a wrong weight does.
    int weightA = 0;
    int weightB = 0;
    for (const auto& run : trace.runs) {
        if (run.text == QStringLiteral("A")) weightA = run.weight;
        if (run.text == QStringLiteral("B")) weightB = run.weight;
    }
    // The style code in the middle of the cell splits the text into two runs: A is drawn before it
    // at normal weight, B after it in bold.
    EXPECT_EQ(weightA, 400);
    EXPECT_EQ(weightB, 700);

    const QString tall = QString(kEscape) + QStringLiteral("P20") + kFs + QStringLiteral("x");
    const QRect clip(0, 0, 200, 50);
    // Only the returned size matters here. The height follows the size code and the zoom: P20
    // gives 20 pixels at 100 % and 10 at 50 %.
    EXPECT_EQ(view->DrawRichText(nullptr, 0, 0, nullptr, clip, tall).height, 20);
    Data().nScrFact = 50;
    EXPECT_EQ(view->DrawRichText(nullptr, 0, 0, nullptr, clip, tall).height, 10);
    Data().nScrFact = 100;
    const QString pages = QString(QChar(0x14)) + QChar(0x15);
    EXPECT_EQ(view->DrawRichText(nullptr, 0, 0, nullptr, clip, pages).width, 0);
}

TEST_F(VoduViewTest, AThickLeftLineOfTheFirstVisibleColumnShowsThin) {
    CVoduData data = ReportGrid(6, 4);
    for (int r = 0; r < 4; ++r) data.gridStyle[data.GridIndex(1, r)].x = 2;
    ASSERT_TRUE(Open(data));
    const auto thickLines = [this] {
        CVoduView::DrawTrace trace;
        view->SetDrawTrace(&trace);
        view->grab();
        // The trace is local to this lambda, so the view has to let go of it before the lambda
        // returns; a later paint would otherwise write to a dead object.
        view->SetDrawTrace(nullptr);
        int thick = 0;
        for (const auto& line : trace.lines)
            if (line.from.x() == line.to.x() && line.width == 3) ++thick;
        return thick;
    };
    // Only vertical lines three pixels wide are counted, one for each of the four rows. With
    // column 1 scrolled to the left edge the same four lines are still styled thick, yet none is
    // drawn so.
    EXPECT_EQ(thickLines(), 4);
    view->SetFirstCell(1, 0);
    EXPECT_EQ(thickLines(), 0);
}

TEST_F(VoduViewTest, ScreenshotsOfAStyledReportAndOfFourPanes) {
    ASSERT_TRUE(Open(StyledReport()));
    Data().nCurCol = 1;
    Data().nCurRow = 3;
    // The current cell was set directly in the data, which paints nothing by itself, so the panes
    // are redrawn before the picture is taken.
    view->RedrawAllPanes(true);
    ExpectScreenshot(frame, QStringLiteral("report-view-100"));
    ASSERT_TRUE(frame->GetSplitter()->SplitRow(200));
    ASSERT_TRUE(frame->GetSplitter()->SplitColumn(350));
    // One line down in the bottom-right pane also moves the pane to its left, so the picture shows
    // the lower pair scrolled and the upper pair still at the top.
    Pane(1, 1)->ScrollRowsSynced(CVoduView::kLineDown, 0);
    ExpectScreenshot(frame, QStringLiteral("report-view-four-panes"));
}

TEST_F(VoduViewWindowTest, InTheMainWindowTheViewMenuAndTheKeysReachTheReportWindow) {
    ASSERT_TRUE(Open(ReportGrid(4, 40)));
    QTest::mouseClick(view, Qt::LeftButton, {}, view->GetCellRect(0, 0).center());
    QTRY_VERIFY(view->hasFocus());

    QAction* formatBar = nullptr;
    // The command is looked up by its id in each of the report's menus, so the search does not
    // depend on which menu holds it; the caption is checked separately.
    for (QMenu* menu : reports->GetMenus())
        if (QAction* found = platform::app::FindCommandAction(menu, report::ID_FORMAT_BAR))
            formatBar = found;
    ASSERT_NE(formatBar, nullptr);
    EXPECT_EQ(formatBar->text(), QStringLiteral("对话栏(&D)"));
    EXPECT_TRUE(Shown(report::ID_FORMAT_BAR).checked);
    ASSERT_TRUE(ChooseMenuItem(&main, {QStringLiteral("查看(&V)"), QStringLiteral("对话栏(&D)")}));
    // isHidden tells whether the bar itself was hidden, whatever the state of the windows around
    // it.
    QTRY_VERIFY(frame->GetFormatBar()->isHidden());
    EXPECT_FALSE(Shown(report::ID_FORMAT_BAR).checked);
    ASSERT_TRUE(
        ChooseMenuItemByKeys(&main, {QStringLiteral("查看(&V)"), QStringLiteral("对话栏(&D)")}));
    QTRY_VERIFY(!frame->GetFormatBar()->isHidden());

    // F6 moves to the next pane.
    DragSplitBox(true, QPoint(3, 120));
    ASSERT_EQ(frame->GetSplitter()->RowCount(), 2);
    // Splitting may leave the focus elsewhere, so the top pane is clicked again. With two rows and
    // one column, the next pane after it is the one below.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->GetCellRect(0, 0).center());
    QTRY_VERIFY(view->hasFocus());
    QTest::keyClick(view, Qt::Key_F6);
    QTRY_VERIFY(Pane(1, 0)->hasFocus());
}

TEST_F(VoduViewTest, DraggingTheSplitBoxSplitsAndDraggingTheBarAwayJoins) {
    ASSERT_TRUE(Open(ReportGrid(8, 40)));
    CVoduSplitter* splitter = frame->GetSplitter();
    QWidget* rowBox = nullptr;
    for (QWidget* child : splitter->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!qobject_cast<CVoduView*>(child) && child->isVisible() &&
            child->width() > child->height())
            rowBox = child;
    ASSERT_NE(rowBox, nullptr);
    QTest::mousePress(rowBox, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // No move event comes between press and release, so the position of the release alone has to
    // set the split.
    QTest::mouseRelease(rowBox, Qt::LeftButton, Qt::NoModifier, QPoint(3, 160));
    ASSERT_EQ(splitter->RowCount(), 2);
    // The height is the release position itself, 160, without taking off the 3 pixels at which the
    // box was gripped.
    EXPECT_EQ(Pane(0, 0)->height(), 160);
    // The bar dragged to the top edge joins the panes again.
    const int bar = Pane(0, 0)->height() + 2;
    QTest::mousePress(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(100, bar));
    QTest::mouseRelease(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(100, 2));
    EXPECT_EQ(splitter->RowCount(), 1);
    // Joining must also take the lower pane's view out of the document, not just remove it from
    // the window.
    EXPECT_EQ(doc->GetViews().size(), 1u);
}
