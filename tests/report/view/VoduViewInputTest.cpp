// The report view's mouse and keys: header clicks, drag selection with auto-scroll, resizing at
// the header boundaries, caret and cell movement, typing with its undo records, read-only
// reports and the context menu.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/report/view/DrawnCellText.h"
#include "tests/report/view/ReportViewFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/NumberEntry.h"
#include "tests/support/Waiting.h"

namespace {

// At 100 %: the row numbers 30 wide, the letters 20 high, cells 113 × 26.
QPoint CellCentre(int column, int row) {
    return QPoint(30 + 113 * column + 56, 20 + 26 * row + 13);
}

class VoduViewInputTest : public ReportViewFixture {
protected:
    void Click(QPoint point, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, point);
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(view, Qt::Key(key), modifiers);
    }
    QString Text(int column, int row) { return Data().CellText(column, row); }
};

}  // namespace

TEST_F(VoduViewInputTest, HeaderClicksSelectTheTableOrAColumn) {
    ASSERT_TRUE(Open(ReportGrid(5, 6)));
    Click(QPoint(10, 10));  // the corner
    EXPECT_EQ(Data().nSelMode, 2);
    EXPECT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(0, 0));
    EXPECT_EQ(QPoint(Data().nSelFromCol, Data().nSelFromRow), QPoint(0, 0));
    EXPECT_EQ(QPoint(Data().nSelToCol, Data().nSelToRow), QPoint(4, 5));

    Click(QPoint(30 + 113 * 2 + 40, 10));  // the letter C
    EXPECT_EQ(Data().nSelMode, 2);
    EXPECT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(2, 0));
    EXPECT_EQ(Data().nSelFromCol, 2);
    EXPECT_EQ(Data().nSelToCol, 2);
    EXPECT_EQ(QPoint(Data().nSelFromRow, Data().nSelToRow), QPoint(0, 5));
    EXPECT_TRUE(doc->IsCellSelected(2, -1));

    // A plain click on a cell collapses the block onto it; Shift extends a new block.
    Click(CellCentre(1, 3));
    EXPECT_EQ(Data().nSelMode, 0);
    EXPECT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(1, 3));
    Click(CellCentre(3, 4), Qt::ShiftModifier);
    EXPECT_EQ(Data().nSelMode, 2);
    EXPECT_EQ(QPoint(Data().nSelToCol, Data().nSelToRow), QPoint(3, 4));
}

TEST_F(VoduViewInputTest, ADragPastTheBottomEdgeAddsARowEveryTickAndScrolls) {
    ASSERT_TRUE(Open(ReportGrid(5, 60)));
    frame->resize(600, 300);
    QTRY_VERIFY(view->height() < 280);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, CellCentre(1, 1));
    QTest::mouseMove(view, CellCentre(3, 3));
    EXPECT_EQ(Data().nSelMode, 2);
    EXPECT_EQ(QPoint(Data().nSelToCol, Data().nSelToRow), QPoint(3, 3));
    QTest::mouseMove(view, QPoint(CellCentre(3, 0).x(), view->height() + 40));
    const int reached = Data().nSelToRow;
    QTRY_VERIFY(Data().nSelToRow >= reached + 3 && view->nTopRow > 0);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier,
                        QPoint(CellCentre(3, 0).x(), view->height() + 40));
    EXPECT_EQ(view->bCaptured, 0);
    EXPECT_EQ(QPoint(Data().nSelFromCol, Data().nSelFromRow), QPoint(1, 1));
    const int stopped = Data().nSelToRow;
    // Three periods of the view's auto-scroll timer (100 ms) go by, counted by a timer of the same
    // period that the event loop serves in turn with the view's: one still running would have
    // moved the selection on by now.
    int periods = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] { ++periods; });
    clock.start(100);
    QTRY_VERIFY(periods >= 3);
    EXPECT_EQ(Data().nSelToRow, stopped);
}

TEST_F(VoduViewInputTest, BoundaryDragsResizeTheHiddenColumnAndTheRowsAbove) {
    CVoduData data = ReportGrid(5, 8);
    data.nColWidth[2] = 0;
    ASSERT_TRUE(Open(data));
    // Right of the boundary of B, where hidden C starts: C is resized, not B.
    const int edge = 30 + 113 * 2;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(edge + 1, 10));
    EXPECT_EQ(view->nHitKind, CVoduView::kHitHiddenBoundary);
    QTest::mouseMove(view, QPoint(edge + 41, 10));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(edge + 41, 10));
    EXPECT_EQ(Data().nColWidth[1], 300);
    EXPECT_EQ(Data().nColWidth[2], int(40 / 0.379147));
    ASSERT_EQ(doc->undoStack.size(), 1);
    EXPECT_EQ(doc->undoStack.back().kind, ReportUndoRecord::kSizes);

    // The bottom of row 4 dragged 10 pixels above its top: row 4 takes 0, row 3 the rest.
    const int bottom = 20 + 26 * 4;
    const int line = 20 + 26 * 3 - 10;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, bottom));
    EXPECT_EQ(view->nHitKind, CVoduView::kHitBoundary);
    QTest::mouseMove(view, QPoint(10, line));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, line));
    EXPECT_EQ(Data().nRowHeight[3], 0);
    EXPECT_EQ(Data().nRowHeight[2], int(16 / 0.379147));
    EXPECT_EQ(Data().nRowHeight[1], 70);
    ASSERT_EQ(doc->undoStack.size(), 2);
    EXPECT_EQ(doc->undoStack.back().kind, ReportUndoRecord::kSizes);
    EXPECT_TRUE(doc->undoStack.back().text.contains(QStringLiteral("1 3 70\n")));
}

TEST_F(VoduViewInputTest, RightMovesTheCaretThenToTheNextVisibleColumn) {
    CVoduData data = ReportGrid(5, 3);
    data.cellText[0] = QStringLiteral("a中");
    data.nColWidth[1] = 0;
    data.nColWidth[4] = 0;
    ASSERT_TRUE(Open(data));
    Key(Qt::Key_Right);
    EXPECT_EQ(Data().nCaretPos, 1);
    Key(Qt::Key_Right);
    EXPECT_EQ(Data().nCaretPos, 3);  // the Chinese character is two bytes
    EXPECT_EQ(Data().nCurCol, 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(Data().nCurCol, 2);  // B is hidden
    Key(Qt::Key_Left);
    EXPECT_EQ(Data().nCurCol, 0);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Data().nCurCol, 3);  // the last column wider than 0
    Key(Qt::Key_Down);
    EXPECT_EQ(Data().nCurRow, 1);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(Data().nSelMode, 2);
    EXPECT_EQ(Data().nSelToRow, 2);
    EXPECT_EQ(Data().nCurRow, 1);
}

TEST_F(VoduViewInputTest, TypingInOneCellIsOneUndoRecordAndABlockOnlyCollapses) {
    ASSERT_TRUE(Open(ReportGrid(4, 4)));
    view->RedrawCurrentCell(1, 1, false, 0);
    EXPECT_TRUE(view->HasCaret());
    QTest::keyClicks(view, QStringLiteral("abc"));
    EXPECT_EQ(Text(1, 1), QStringLiteral("abc"));
    ASSERT_EQ(doc->undoStack.size(), 1);
    EXPECT_EQ(doc->undoStack.back().kind, ReportUndoRecord::kTyping);
    EXPECT_EQ(doc->undoStack.back().text, QString());

    // Another cell, or another layer of the same cell, starts a new record.
    Key(Qt::Key_Down);
    QTest::keyClicks(view, QStringLiteral("x"));
    EXPECT_EQ(doc->undoStack.size(), 2);
    doc->SetEditLayer(1);
    QTest::keyClicks(view, QStringLiteral("y"));
    EXPECT_EQ(doc->undoStack.size(), 3);
    EXPECT_EQ(Text(1, 2), QStringLiteral("x") + QChar(0x01) + QStringLiteral("y"));
    doc->SetEditLayer(0);

    // A Chinese character arrives whole through the input method: two bytes of caret.
    Key(Qt::Key_Down);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(view, &commit);
    EXPECT_EQ(Text(1, 3), QStringLiteral("中"));
    EXPECT_EQ(Data().nCaretPos, 2);
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Text(1, 3), QString());
    EXPECT_EQ(doc->undoStack.back().kind, ReportUndoRecord::kCell);

    // With a block selected a key only collapses it.
    Click(CellCentre(0, 0));
    Click(CellCentre(2, 2), Qt::ShiftModifier);
    ASSERT_EQ(Data().nSelMode, 2);
    const int records = int(doc->undoStack.size());
    QTest::keyClicks(view, QStringLiteral("z"));
    EXPECT_EQ(Data().nSelMode, 0);
    EXPECT_EQ(Text(0, 0), QString());
    EXPECT_EQ(int(doc->undoStack.size()), records);
}

TEST_F(VoduViewInputTest, AReadOnlyReportHasNoCaretAndTypingChangesNothing) {
    CVoduData data = ReportGrid(3, 3);
    data.cellText[0] = QStringLiteral("ab");
    ASSERT_TRUE(Open(data, true));
    QTRY_VERIFY(view->hasFocus());
    EXPECT_FALSE(view->HasCaret());
    QTest::keyClicks(view, QStringLiteral("q"));
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(0, 0), QStringLiteral("ab"));
    EXPECT_TRUE(doc->undoStack.isEmpty());
    // Right moves between cells, never through the text.
    Key(Qt::Key_Right);
    EXPECT_EQ(Data().nCurCol, 1);
    EXPECT_FALSE(view->HasCaret());

    std::unique_ptr<QMenu> menu(view->BuildContextMenu());
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 8);
    EXPECT_EQ(items[3]->text(), QStringLiteral("剪切(&T)\tCtrl+X"));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 2));
    view->UpdateContextMenu(menu.get());
    EXPECT_FALSE(items[3]->isEnabled());  // read-only
    EXPECT_TRUE(items[4]->isEnabled());   // copying a selection is fine
    EXPECT_EQ(items[7]->text(), QStringLiteral("报表计算...\tF5"));
    EXPECT_FALSE(items[7]->isEnabled());
}

TEST_F(VoduViewInputTest, TheContextMenuOffersCalculationOnlyInASubTable) {
    ASSERT_TRUE(Open(ReportGrid(3, 3), false, QStringLiteral("T.QXR")));
    std::unique_ptr<QMenu> menu(view->BuildContextMenu());
    ASSERT_NE(menu, nullptr);
    QList<QAction*> items = menu->actions();
    EXPECT_FALSE(items[7]->isEnabled());  // a mother table
    EXPECT_FALSE(items[0]->isEnabled());  // nothing to undo
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, CellCentre(2, 2));
    view->UpdateContextMenu(menu.get());
    EXPECT_TRUE(items[3]->isEnabled());

    // A new sub-table of the same mother table.
    QDir(dir.path()).mkdir(QStringLiteral("T"));
    CVoduDocTemplate subTables;
    CVoduDoc* sub = subTables.OpenReport(QDir(dir.path()).filePath(QStringLiteral("T/s.BSJ")),
                                         false, -1, QString(), false);
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->bSubTable, 1);
    auto* subView = qobject_cast<CVoduView*>(sub->GetViews().front());
    std::unique_ptr<QMenu> subMenu(subView->BuildContextMenu());
    EXPECT_TRUE(subMenu->actions()[7]->isEnabled());
    sub->SetEditLayer(2);
    subView->UpdateContextMenu(subMenu.get());
    EXPECT_FALSE(subMenu->actions()[7]->isEnabled());
}

TEST_F(VoduViewInputTest, HomeEndPagesAndAnInCellRangeByTheMouse) {
    CVoduData data = ReportGrid(3, 80);
    data.cellText[0] = QStringLiteral("abcdef");
    ASSERT_TRUE(Open(data));
    frame->resize(600, 300);
    QTRY_VERIFY(view->height() < 280);
    Key(Qt::Key_End);
    EXPECT_EQ(Data().nCaretPos, 6);
    Key(Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(Data().nSelMode, 1);
    EXPECT_EQ(Data().nCaretPos, 0);
    EXPECT_EQ(Data().nSelTextEnd, 0);
    // Typing over an in-cell range replaces it, as one more record.
    Data().nSelTextStart = 1;
    Data().nSelTextEnd = 3;
    Data().nCaretPos = 3;
    QTest::keyClicks(view, QStringLiteral("X"));
    EXPECT_EQ(Text(0, 0), QStringLiteral("aXdef"));
    EXPECT_EQ(Data().nSelMode, 0);

    // Page Down moves the current cell a page and scrolls; Ctrl+End goes to the last cell.
    Key(Qt::Key_PageDown);
    EXPECT_GT(Data().nCurRow, 3);
    EXPECT_GT(view->nTopRow, 0);
    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(2, 79));
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(QPoint(Data().nCurCol, Data().nCurRow), QPoint(0, 0));
    EXPECT_EQ(view->nTopRow, 0);

    // A drag inside the current cell selects characters.
    const QPoint left(30 + 4, 20 + 13);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, left);
    EXPECT_EQ(Data().nCaretPos, 0);
    QTest::mouseMove(view, QPoint(30 + 100, 20 + 13));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(30 + 100, 20 + 13));
    EXPECT_EQ(Data().nSelMode, 1);
    EXPECT_EQ(Data().nSelTextStart, 0);
    EXPECT_EQ(Data().nSelTextEnd, 5);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Text(0, 0), QString());
}

TEST_F(VoduViewInputTest, ANumberCellKeepsTheNumberOfFullWidthFormsAndATextAsEntered) {
    constexpr int kText = -1;
    const struct {
        EntryRoad road;
        int format;  // minimum decimals, kText for a text cell
        const char* given;
        const char* kept;
        const char* shown;
    } cases[] = {
        {EntryRoad::Typed, 2, "１２．５", "12.5", "12.50"},
        {EntryRoad::Typed, 2, "12。5", "12.5", "12.50"},
        // Typed on past a number it was kept as: the whole entry as typed.
        {EntryRoad::Typed, 2, "２００７年", "２００７年", "２００７年"},
        {EntryRoad::Typed, kText, "１２３", "１２３", "１２３"},
        {EntryRoad::Committed, 2, "－３", "-3", "-3.00"},
        {EntryRoad::Committed, 2, "第１期", "第１期", "第１期"},
        {EntryRoad::Committed, 0, "１２３４", "1234", "1,234"},
        {EntryRoad::Pasted, 2, "１２３", "123", "123.00"},
        {EntryRoad::Pasted, kText, "－３", "－３", "－３"},
        {EntryRoad::Pasted, 2, "。", "。", "。"},
    };
    const int rows = int(std::size(cases));
    CVoduData data = ReportGrid(2, rows + 1);
    for (int row = 0; row < rows; ++row)
        data.cellNumFmt[data.CellIndex(0, row)] = {cases[row].format,
                                                   std::max(cases[row].format, 2)};
    ASSERT_TRUE(Open(data));
    QTRY_VERIFY(view->hasFocus());
    for (int row = 0; row < rows; ++row) {
        Click(CellCentre(0, row));
        EnterByRoad(view, cases[row].road, QString::fromUtf8(cases[row].given));
    }
    Click(CellCentre(1, rows));
    for (int row = 0; row < rows; ++row) {
        SCOPED_TRACE(cases[row].given);
        EXPECT_EQ(Text(0, row), QString::fromUtf8(cases[row].kept));
        EXPECT_EQ(DrawnCellText(view, 0, row), QString::fromUtf8(cases[row].shown));
    }
}

TEST_F(VoduViewInputTest, TypingOnInAKeptNumberGoesAfterItAndOneUndoTakesTheRun) {
    ASSERT_TRUE(Open(ReportGrid(2, 3)));
    QTRY_VERIFY(view->hasFocus());
    Click(CellCentre(0, 0));
    PressKeys(view, QStringLiteral("－１２．５"));
    EXPECT_EQ(Text(0, 0), QStringLiteral("-12.5"));
    EXPECT_EQ(Data().nCaretPos, 5);
    PressKeys(view, QStringLiteral("7"));
    EXPECT_EQ(Text(0, 0), QStringLiteral("-12.57"));
    // Left twice and a full-width digit there: the number it makes.
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    PressKeys(view, QStringLiteral("０"));
    EXPECT_EQ(Text(0, 0), QStringLiteral("-12.057"));
    EXPECT_EQ(Data().nCaretPos, 5);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(0, 0), QStringLiteral("-12.57"));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(0, 0), QString());

    // A block pasted from another program: each cell by itself.
    QApplication::clipboard()->setText(QStringLiteral("１２．５\t第１期\r\n－３\t１２３\r\n"));
    Click(CellCentre(0, 1));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Text(0, 1), QStringLiteral("12.5"));
    EXPECT_EQ(Text(1, 1), QStringLiteral("第１期"));
    EXPECT_EQ(Text(0, 2), QStringLiteral("-3"));
    EXPECT_EQ(Text(1, 2), QStringLiteral("123"));
}
