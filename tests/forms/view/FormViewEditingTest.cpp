// Input, editing, clipboard and undo of the grid engine, driven with keys, the input method and
// the edit commands of the window's menus and their keys over a shown view.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMouseEvent>

#include "core/text/TypedInput.h"
#include "tests/forms/support/FormCells.h"
#include "tests/forms/support/ViewWindow.h"
#include "tests/forms/view/CellKinds.h"
#include "tests/forms/view/GridTestView.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/MenuDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/frames/CommandIds.h"

namespace {

// The tests show a GridTestView in a window and drive it with key, mouse and input method events
// or with the window's edit commands. They then check the view's rows, the cursor m_current and
// its anchor, the undo and redo lists and the clipboard. Open must come first, because it creates
// the window and view that the other helpers use. Caret positions count bytes, a Chinese character
// taking two. An untouched cell reads like r4c3, except in number column 2, which holds the row
// number plus one.
class FormViewEditing : public ::testing::Test {
protected:
    void Open(int rows = 10) {
        window = std::make_unique<ViewWindow<GridTestView>>(new GridTestView(rows));
        view = &window->View();
        view->m_bEditing = true;
    }
    // Delivers composed text the way an input method does, which key clicks cannot do for Chinese
    // characters. sendEvent returns after the view has handled the event, so the result can be
    // checked at once and the event can live on the stack.
    void Commit(const QString& text) {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(view, &event);
    }
    // Chooses the command's item in the window's menus.
    bool Choose(int id) { return PressCommand(&window->Main(), id); }
    // Presses the key its menu item shows.
    bool Press(int id) { return PressCommandKey(&window->Main(), id); }
    bool IsEnabled(int id) {
        return IsMenuItemEnabled(&window->Main(), CommandMenuPath(&window->Main(), id));
    }
    // Returns a reference, so a test can also write the cell directly, without an edit step and
    // its undo entry.
    QString& At(int row, int column) { return view->rows[row][column]; }
    // Clicks the body cell, then moves the caret right by that many characters.
    void Click(int row, int column, int characters = 0) {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // its next statement.
        ASSERT_TRUE(ClickFormCell(*view, row, column));
        // One Right key passes a whole character, so the count is in characters and not in bytes.
        for (int i = 0; i < characters; ++i) QTest::keyClick(view, Qt::Key_Right);
    }
    // Selects the block between two body cells: a click, then a click with Shift.
    void Select(int row1, int column1, int row2, int column2) {
        Click(row1, column1);
        // The second click moves m_current and leaves the anchor on the first cell. Commands that
        // write to the current cell therefore write to the second one.
        ASSERT_TRUE(ClickFormCell(*view, row2, column2, kText, Qt::ShiftModifier));
    }
    std::unique_ptr<ViewWindow<GridTestView>> window;
    // Points into the window, so it is valid only as long as the window exists.
    GridTestView* view = nullptr;
};

}  // namespace

TEST(FormViewInput, TypedInputLimitsFromEditWidthAndDecimals) {
    // A number's integer digits are its width less the decimals and one place for the point: 12 -
    // 2 - 1 = 9. Without decimals there is no point, so width 8 gives 8. Width 0 stays 0, and 3
    // with 4 decimals would be negative and gives 1. The string types keep their full width and
    // get 0 decimals, even when 3 are passed.
    const struct {
        const char* type;
        int width, decimals, first, second;
    } cases[] = {
        {"NUMBER", 12, 2, 9, 2}, {"NUMBER 0 +", 8, 0, 8, 0},   {"NUMBER", 0, 2, 0, 2},
        {"NUMBER", 3, 4, 1, 4},  {"STRING NOT", 20, 0, 20, 0}, {"CLASSNOSTRING", 15, 3, 15, 0},
    };
    for (const auto& c : cases) {
        // Starts from -1, a value no case expects, so an output that is never written is noticed.
        int first = -1, second = -1;
        CQvFormView::TypedInputLimits(QString::fromLatin1(c.type), c.width, c.decimals, first,
                                      second);
        EXPECT_EQ(first, c.first) << c.type << " " << c.width;
        EXPECT_EQ(second, c.second) << c.type << " " << c.width;
    }
    // What the limits let through: 9 integer digits and 2 decimals; 4 Chinese characters in 8.
    int first, second;
    CQvFormView::TypedInputLimits(QStringLiteral("NUMBER"), 12, 2, first, second);
    // Typing 9 at position 8 gives 123456789.5, which is nine integer digits. The next call would
    // make ten, and the one after it a third decimal.
    EXPECT_TRUE(ValidateTypedInput("9", "12345678.5", 8, "NUMBER", first, second));
    EXPECT_FALSE(ValidateTypedInput("9", "123456789", 9, "NUMBER", first, second));
    EXPECT_FALSE(ValidateTypedInput("1", "1.25", 4, "NUMBER", first, second));
    CQvFormView::TypedInputLimits(QStringLiteral("STRING NOT"), 8, 0, first, second);
    // The caret 6 is a byte position, after three characters. A fourth makes 8 bytes, which just
    // fits; in the next call a fifth would make 10.
    EXPECT_TRUE(ValidateTypedInput(QStringLiteral("账"), QStringLiteral("会计科"), 6, "STRING NOT",
                                   first, second));
    EXPECT_FALSE(ValidateTypedInput(QStringLiteral("账"), QStringLiteral("会计科目"), 8,
                                    "STRING NOT", first, second));
}

TEST_F(FormViewEditing, AChineseCharacterMovesTheCaretByTwoAndOneBackspaceRemovesIt) {
    Open();
    At(1, 0) = QStringLiteral("ab");
    Click(1, 0, 2);
    Commit(QStringLiteral("中"));
    EXPECT_EQ(At(1, 0), QStringLiteral("ab中"));
    EXPECT_EQ(view->m_current.caret, 4);
    // From 4 the caret goes to 2 and not to 3, which would lie inside the character.
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(view->m_current.caret, 2);
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Backspace);
    EXPECT_EQ(At(1, 0), QStringLiteral("ab"));
    EXPECT_EQ(view->m_current.caret, 2);
    // A caret between the bytes of a character never stays there.
    At(1, 0) = QStringLiteral("中文");
    // Bytes 2 and 3 belong to the second character, so position 3 falls inside it and is moved
    // back to 2. Delete then removes that character whole instead of leaving half of it.
    view->SetCurrentCell(1, 0, 3, kText);  // as a find or a program puts it
    EXPECT_EQ(view->m_current.caret, 2);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(At(1, 0), QStringLiteral("中"));
}

TEST_F(FormViewEditing, NumberCellsTakeTheChineseFullStopAsAPoint) {
    Open();
    At(0, 2) = QStringLiteral("12");
    Click(0, 2, 2);
    Commit(QStringLiteral("。"));
    // The full stop has turned 12 into "12.", so the 5 lands behind the point. The x is refused by
    // the number type.
    QTest::keyClicks(view, QStringLiteral("5x"));
    EXPECT_EQ(At(0, 2), QStringLiteral("12.5"));
    // A text cell keeps it as it is.
    At(0, 1) = QString();
    Click(0, 1);
    Commit(QStringLiteral("。"));
    EXPECT_EQ(At(0, 1), QStringLiteral("。"));
}

TEST_F(FormViewEditing, ACellThatMayNotBeEditedDoesNotChange) {
    Open();
    // Locks one cell. The lines below try keys, the input method, Delete and both ways to paste on
    // it.
    view->editable = [](int row, int column, const QString&) { return !(row == 3 && column == 1); };
    Click(3, 1);
    QTest::keyClicks(view, QStringLiteral("xy"));
    Commit(QStringLiteral("中"));
    QTest::keyClick(view, Qt::Key_Delete);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    ASSERT_TRUE(Choose(ui::ID_EDIT_PASTE));
    ASSERT_TRUE(Press(ui::ID_EDIT_PASTE));
    EXPECT_EQ(At(3, 1), QStringLiteral("r3c1"));
    // A refused edit must leave no undo step and must not mark the view as changed.
    EXPECT_TRUE(view->m_undoList.empty());
    EXPECT_FALSE(view->IsEdited());
}

TEST_F(FormViewEditing, UndoAndRedoStepThroughTypedCharacters) {
    Open();
    At(2, 0) = QString();
    Click(2, 0);
    // Two keys make two undo steps, which are taken back one at a time below.
    QTest::keyClicks(view, QStringLiteral("ab"));
    EXPECT_EQ(At(2, 0), QStringLiteral("ab"));
    EXPECT_FALSE(IsEnabled(ui::ID_EDIT_REDO));
    ASSERT_TRUE(Choose(ui::ID_EDIT_UNDO));
    EXPECT_EQ(At(2, 0), QStringLiteral("a"));
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_EQ(At(2, 0), QString());
    // Nothing left: the item greys and its key does nothing.
    EXPECT_FALSE(IsEnabled(ui::ID_EDIT_UNDO));
    // The result says that the key could be pressed, not that the command did something; the cell
    // text shows that it did not.
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_EQ(At(2, 0), QString());
    ASSERT_TRUE(Choose(ui::ID_EDIT_REDO));
    EXPECT_EQ(At(2, 0), QStringLiteral("a"));
    ASSERT_TRUE(Press(ui::ID_EDIT_REDO));
    EXPECT_EQ(At(2, 0), QStringLiteral("ab"));
    EXPECT_EQ(view->m_current.caret, 2);
    // A new edit after an undo drops the redo list.
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    // The undone b was recorded for a text that no longer exists once c is typed, so it must not
    // be offered again.
    QTest::keyClick(view, 'c');
    EXPECT_EQ(At(2, 0), QStringLiteral("ac"));
    EXPECT_TRUE(view->m_redoList.empty());
    EXPECT_FALSE(IsEnabled(ui::ID_EDIT_REDO));
}

TEST_F(FormViewEditing, EnterWrapsToTheNextRowTabStopsAtTheLastCell) {
    Open();
    Click(4, 3);
    // Column 4 is the last of five, so the first Tab reaches it and the second stays.
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->m_current.column, 4);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_EQ(view->m_current.column, 4);
    EXPECT_EQ(view->m_current.row, 4);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->m_current.row, 5);
    EXPECT_EQ(view->m_current.column, 0);
    // The same limit holds on the left: in column 0 Backtab does not go back to the row above.
    QTest::keyClick(view, Qt::Key_Backtab);
    EXPECT_EQ(view->m_current.column, 0);
}

TEST_F(FormViewEditing, UpAndDownCrossIntoTheNotes) {
    Open(3);
    Click(0, 2);
    QTest::keyClick(view, Qt::Key_Up);
    // The last head row has one cell: the column is clamped to it.
    EXPECT_EQ(view->m_current.region, kHead);
    // The head has rows 0 and 1, and coming from the body the cursor enters at the lower one.
    EXPECT_EQ(view->m_current.row, 1);
    EXPECT_EQ(view->m_current.column, 0);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->m_current.row, 0);
    QTest::keyClick(view, Qt::Key_Down);
    // Two steps, head row 0 to 1 and then into body row 0.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->m_current.region, kText);
    EXPECT_EQ(view->m_current.row, 0);
    // From the last row of an empty body row: the foot note, no new row.
    view->rows[2] = QStringList(GridTestView::kColumns, QString());
    // The row was emptied above because Down from a last row with content would append a row
    // instead of reaching the foot.
    Click(2, 1);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->m_current.region, QStringLiteral("FOOT"));
    EXPECT_EQ(view->rows.size(), 3u);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(view->m_current.region, kText);
    EXPECT_EQ(view->m_current.row, 2);
}

TEST_F(FormViewEditing, DownFromALastRowWithContentAppendsARow) {
    Open(3);
    Click(2, 0);
    // Row 2 still holds its default texts, which count as content, so the body grows from 3 rows
    // to 4.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->rows.size(), 4u);
    // The row count kept by the view has to follow the rows themselves.
    EXPECT_EQ(view->m_textRows, 4);
    EXPECT_EQ(view->m_current.row, 3);
    // Only a NUMBER cell of 0 in the new row: no content, so no further row.
    At(3, 2) = QStringLiteral("0.00");
    // Were 0.00 taken as content, a new row with a zero amount would let Down append without end.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->rows.size(), 4u);
    // A view that may not add rows never appends.
    view->editingAllowed = false;
    Click(3, 0);
    // Gives the row content, so that the missing permission is the one thing left to stop the
    // append.
    At(3, 0) = QStringLiteral("x");
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->rows.size(), 4u);
}

TEST_F(FormViewEditing, CopyOfABlockGivesTabsBetweenCellsAndALineFeedAfterEachRow) {
    Open();
    Select(1, 1, 2, 3);
    ASSERT_TRUE(Choose(ui::ID_EDIT_COPY));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("r1c1\t2\tr1c3\nr2c1\t3\tr2c3\n"));
    // Within one cell: the selected bytes.
    Click(4, 0);
    // Three steps from caret 0 select the first three bytes of r4c0.
    for (int i = 0; i < 3; ++i) QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_TRUE(Press(ui::ID_EDIT_COPY));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("r4c"));
    // Nothing selected: the item greys, and its key copies nothing.
    Click(5, 0);
    // A plain click leaves no selection. The clipboard must keep the earlier r4c and not be
    // emptied.
    EXPECT_FALSE(IsEnabled(ui::ID_EDIT_COPY));
    ASSERT_TRUE(Press(ui::ID_EDIT_COPY));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("r4c"));
}

TEST_F(FormViewEditing, CopyAndCalculatorOverNoteRowsOfDifferentLengthsReadOnlyExistingCells) {
    Open();
    // Set directly, the block covers head rows 0 to 1 and columns 0 to 2. Row 0 has three cells
    // but row 1 has one, so two positions of the block have no cell behind them.
    view->m_current = {0, 1, 0, kHead};
    view->m_anchor = {0, 0, 2, kHead};
    ASSERT_TRUE(Choose(ui::ID_EDIT_COPY));
    // The copy still writes the tabs for the two absent cells, which keeps both lines equally
    // wide, but must not read them.
    EXPECT_EQ(view->missingReads, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("单位：测试\t2007年3月\t第1页\n摘要说明\t\t\n"));
    // The calculator's expression gathers the block's numbers: it must not read either.
    WithModalDialog([&] { Press(ui::ID_CALCULATOR); },
                    [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(view->missingReads, 0);
}

TEST_F(FormViewEditing, APastedBlockFromAnotherProgramLeavesNoCarriageReturn) {
    Open();
    Click(2, 1);
    // Lines end in CR LF here. A carriage return left on the last cell would make it "7\r", which
    // is no number.
    QGuiApplication::clipboard()->setText(QStringLiteral("x1\t7\r\ny1\t8\r\n"));
    ASSERT_TRUE(Choose(ui::ID_EDIT_PASTE));
    EXPECT_EQ(At(2, 1), QStringLiteral("x1"));
    EXPECT_EQ(At(2, 2), QStringLiteral("7"));
    EXPECT_EQ(At(3, 2), QStringLiteral("8"));
    // The line end after the last line does not count as a further row.
    EXPECT_EQ(view->rows.size(), 10u);
    // A value that the cell's type refuses is left out.
    Click(5, 1);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tnotanumber\n"));
    ASSERT_TRUE(Press(ui::ID_EDIT_PASTE));
    EXPECT_EQ(At(5, 1), QStringLiteral("a"));
    // The number cell keeps its own value, 5 + 1, while its neighbour takes the a: one refused
    // value does not stop the rest of the paste.
    EXPECT_EQ(At(5, 2), QStringLiteral("6"));
    // One value goes in at the caret.
    Click(6, 0, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("Z\r\n"));
    ASSERT_TRUE(Choose(ui::ID_EDIT_PASTE));
    // The caret stood at 2, between r6 and c0. The line end is dropped before the value is
    // inserted.
    EXPECT_EQ(At(6, 0), QStringLiteral("r6Zc0"));
}

TEST_F(FormViewEditing, DeletingWholeRowsClosesTheGapAndKeepsOneRow) {
    Open();
    // Columns 0 to 4 are the full width, which makes this a deletion of rows and not just of cell
    // texts.
    Select(2, 0, 4, 4);
    ASSERT_TRUE(Choose(ui::ID_LIST_DELETE));
    ASSERT_EQ(view->rows.size(), 7u);
    EXPECT_EQ(view->m_textRows, 7);
    // Three of ten rows are gone, so old row 5 moves to 2 and old row 9 to 6.
    EXPECT_EQ(At(2, 0), QStringLiteral("r5c0"));
    EXPECT_EQ(At(6, 0), QStringLiteral("r9c0"));
    EXPECT_EQ(view->m_current.row, 2);
    EXPECT_TRUE(view->IsEdited());

    Select(0, 0, 6, 4);
    ASSERT_TRUE(Choose(ui::ID_LIST_DELETE));
    // Deleting all rows leaves one blank row, so the cursor still has a cell to stand in.
    ASSERT_EQ(view->rows.size(), 1u);
    EXPECT_EQ(view->m_textRows, 1);
    EXPECT_EQ(view->rows[0], QStringList(GridTestView::kColumns, QString()));
}

TEST_F(FormViewEditing, ARowWithACellThatMayNotBeEditedStaysEmptied) {
    Open();
    view->editable = [](int row, int column, const QString&) { return !(row == 3 && column == 4); };
    Select(2, 0, 4, 4);
    ASSERT_TRUE(Choose(ui::ID_LIST_DELETE));
    // Rows 2 and 4 go, but row 3 stays because of its locked cell: 10 - 2 = 8. It moves up to row
    // 2 with its other cells emptied, and old row 5 follows at 3.
    ASSERT_EQ(view->rows.size(), 8u);
    EXPECT_EQ(view->rows[2], (QStringList{"", "", "", "", "r3c4"}));
    EXPECT_EQ(At(3, 0), QStringLiteral("r5c0"));
    // A block short of whole rows only empties its cells.
    Select(5, 1, 6, 2);
    ASSERT_TRUE(Choose(ui::ID_LIST_DELETE));
    EXPECT_EQ(view->rows.size(), 8u);
    EXPECT_EQ(At(5, 1), QString());
    EXPECT_EQ(At(6, 2), QString());
    // Since the first deletion each row from 3 on holds the row that was two further down, so row
    // 6 shows the texts of row 8. Column 3 lies outside the block and is kept.
    EXPECT_EQ(At(6, 3), QStringLiteral("r8c3"));
}

TEST_F(FormViewEditing, UndoAfterABlockDeletionNeverWritesIntoRowsThatMoved) {
    Open();
    Click(3, 0, 4);
    // Creates an undo step that refers to row 3, which the deletion below then removes.
    QTest::keyClick(view, 'q');
    ASSERT_EQ(At(3, 0), QStringLiteral("r3c0q"));
    Select(2, 0, 4, 4);
    ASSERT_TRUE(Choose(ui::ID_LIST_DELETE));
    EXPECT_TRUE(view->m_undoList.empty());
    EXPECT_TRUE(view->m_redoList.empty());
    EXPECT_FALSE(IsEnabled(ui::ID_EDIT_UNDO));
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    // Row 3 now holds old row 6. An undo step kept from before would have written r3c0 over it.
    EXPECT_EQ(At(3, 0), QStringLiteral("r6c0"));
}

TEST_F(FormViewEditing, FullWidthRowsPastedAtColumnZeroGoInBeforeTheRow) {
    Open();
    Click(5, 0, 4);
    QTest::keyClick(view, 'q');
    QString block;
    // Three lines of five cells, as wide as the grid. Narrower blocks, as in the paste test above,
    // overwrite the cells in place.
    for (int i = 0; i < 3; ++i) block += QStringLiteral("n%1\ta\t%2\tb\tc\n").arg(i).arg(i + 100);
    QGuiApplication::clipboard()->setText(block);
    Click(5, 0);
    ASSERT_TRUE(Choose(ui::ID_EDIT_PASTE));
    ASSERT_EQ(view->rows.size(), 13u);
    EXPECT_EQ(view->m_textRows, 13);
    EXPECT_EQ(At(5, 0), QStringLiteral("n0"));
    EXPECT_EQ(At(7, 2), QStringLiteral("102"));
    // The old row 5, with its typed q, is pushed down by three to 8, and the cursor goes with it.
    EXPECT_EQ(At(8, 0), QStringLiteral("r5c0q"));
    EXPECT_EQ(At(12, 0), QStringLiteral("r9c0"));
    EXPECT_EQ(view->m_current.row, 8);
    EXPECT_EQ(view->m_current.column, 0);
    // The paste moved rows: the typing before it cannot be undone into row 5.
    EXPECT_TRUE(view->m_undoList.empty());
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_EQ(At(5, 0), QStringLiteral("n0"));
}

TEST_F(FormViewEditing, DraggingARowEdgeToOnePixelLeavesThree) {
    Open(30);
    FormDC dc;
    // Row positions depend on the first visible row, so the measuring context needs the view's
    // scroll position.
    dc.firstRow = view->GetScrollRow();
    const int y = view->GetRowLineY(3, dc, kText);
    const int x = view->GetColumnX(1, false, kText) + 5;
    const int spacing = view->GetLineSpacing(false);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    // State 2 means that an edge is being dragged. If the press missed the line, the release would
    // prove nothing.
    ASSERT_EQ(view->m_mouseState, 2);
    // Releasing spacing - 1 pixels higher would leave a row height of 1, but the view stops at 3.
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y - spacing + 1));
    EXPECT_EQ(view->GetLineSpacing(false), 3);
    EXPECT_EQ(view->m_style.PageRow, 15);
    EXPECT_EQ(view->m_mouseState, 0);
}

TEST_F(FormViewEditing, DraggingAColumnEdgeSetsTheWidthInCharacters) {
    Open();
    // Widths are counted in units of the width of a T.
    const int t = view->GetTextWidth(QStringLiteral("T"), kText, false);
    const int x = view->GetColumnLineX(2, false, kText);
    FormDC dc;
    const int y = view->GetRowY(1, dc, kText) + 2;
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    ASSERT_EQ(view->m_mouseState, 2);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(x + 3 * t, y));
    EXPECT_EQ(view->m_widths[1], 11);
}

TEST_F(FormViewEditing, ClicksPlaceTheCaretAndHeadersSelectRowsAndColumns) {
    Open();
    FormDC dc;
    const int y = view->GetRowY(4, dc, kText) + 2;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->GetColumnX(3, false, kText) + 1, y));
    EXPECT_EQ(view->m_current.row, 4);
    EXPECT_EQ(view->m_current.column, 3);
    // One pixel inside the cell is before the middle of the first character, so the caret goes to
    // the start.
    EXPECT_EQ(view->m_current.caret, 0);
    // Two pixels past the end of the text, where the caret must stop after its fourth character.
    const int end = view->GetColumnX(3, false, kText) +
                    view->GetTextWidth(QStringLiteral("r4c3"), kText, false) + 2;
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(end, y));
    EXPECT_EQ(view->m_current.caret, 4);
    // Left of the first column: the whole row.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(view->GetColumnLineX(0, false, kText) - 4, y));
    // The anchor is in the last column and the cursor in the first, so the selection runs
    // backwards but covers the row.
    EXPECT_EQ(view->m_anchor.column, 4);
    EXPECT_EQ(view->m_current.column, 0);
    // Alt+E opens the Edit menu, C copies.
    ASSERT_TRUE(ChooseMenuItemByKeys(&window->Main(),
                                     {QStringLiteral("编辑(&E)"), QStringLiteral("复制(&C)")}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), view->rows[4].join(QLatin1Char('\t')) + "\n");
}

TEST_F(FormViewEditing, TheCalculatorSumsTheBlockIntoANumberCellAndCanBeUndone) {
    Open();
    // The thousands comma must not end the number, and the x in the next row must be passed over.
    At(3, 2) = QStringLiteral("1,000");
    At(4, 2) = QStringLiteral("x");
    Select(2, 1, 5, 2);  // column 1 holds texts, column 2 numbers
    QString expression;
    WithModalDialog([&] { Choose(ui::ID_CALCULATOR); },
                    [&](QWidget* dialog) {
                        auto* calculator = static_cast<CCalculatorDlg*>(dialog);
                        expression = calculator->GetExpressionText();
                        ClickButton(dialog, CCalculatorDlg::kSendButton);
                    });
    // Rows 2 to 5 of column 2 hold 3, 1,000, x and 6, and the texts of column 1 add nothing. The
    // current cell's own 6 is part of the sum 1009 that then replaces it.
    EXPECT_EQ(expression, QStringLiteral("3+1000+6"));
    EXPECT_EQ(At(5, 2), QStringLiteral("1009"));
    EXPECT_EQ(view->m_current.caret, 0);
    ASSERT_TRUE(Choose(ui::ID_EDIT_UNDO));
    // The result went in as one undo step, so a single undo brings the 6 back.
    EXPECT_EQ(At(5, 2), QStringLiteral("6"));
    // A text cell never takes a result.
    Click(5, 1);
    WithModalDialog([&] { Press(ui::ID_CALCULATOR); },
                    [](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_EQ(At(5, 1), QStringLiteral("r5c1"));
}

TEST_F(FormViewEditing, PageAndHomeEndKeys) {
    Open(200);
    // Depends on the height of the shown window, so the expected rows below are worked out from it
    // and not written as numbers.
    const int lines = view->GetLinesPerPage(false);
    ASSERT_GT(lines, 4);
    Click(1, 2);
    QTest::keyClick(view, Qt::Key_PageDown);
    EXPECT_EQ(view->m_current.row, 1 + lines);
    // The page key moves the cursor and the scroll position by the same amount, so the cursor
    // keeps its place on the screen.
    EXPECT_EQ(view->GetScrollRow(), lines);
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_EQ(view->m_current.row, 1);
    EXPECT_EQ(view->GetScrollRow(), 0);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view->m_current.row, 199);
    EXPECT_EQ(view->m_current.column, 4);
    // The last page is shown full: row 199 is its bottom line and not its top one.
    EXPECT_EQ(view->GetScrollRow(), 200 - lines);
    // Editing: Home and End move the caret; without editing they move along the row.
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->m_current.column, 4);
    EXPECT_EQ(view->m_current.caret, 0);
    QTest::keyClick(view, Qt::Key_End);
    // The text r199c4 has six characters.
    EXPECT_EQ(view->m_current.caret, 6);
    view->m_bEditing = false;
    QTest::keyClick(view, Qt::Key_Home);
    EXPECT_EQ(view->m_current.column, 0);
    QTest::keyClick(view, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view->m_current.row, 0);
    EXPECT_EQ(view->GetScrollRow(), 0);
    // Without editing nothing is typed.
    QTest::keyClick(view, 'z');
    EXPECT_EQ(At(0, 0), QStringLiteral("r0c0"));
    // Down past the page scrolls one row.
    view->m_bEditing = true;
    // With the scroll position at 0, this is the last full line on the screen, so the next Down
    // has to scroll.
    Click(lines - 1, 0);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(view->GetScrollRow(), 1);
}
