// The report window's format commands chosen in its menus and on its toolbars, with their
// dialogs answered, and the format toolbar's drop-down lists.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "report/ReportCommands.h"
#include "report/format/FormatDialogs.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"
#include "ui/frames/CommandIds.h"

namespace {

// Presses commands in an open report window and checks what they leave in the document: cell
// texts, the grid, alignment and number format arrays, and the undo stack. Formats inside a cell
// text are codes that start with this escape character, such as G for bold and P20 for size 20.
// Many checks count undo records, because a command that changes nothing must not add one. Cells
// are addressed column first, then row. Menu, toolbar and status texts follow the document with a
// delay, so they are polled with the QTRY macros.
const QChar kEsc(0x1B);

class FormatCommandsTest : public ReportWindowFixture {
protected:
    // Reads the line styles and colours of the current selection. The check is an EXPECT because
    // ASSERT macros cannot be used in a function that returns a value; after a failure the state
    // is still returned.
    CVoduDoc::LinesState Lines() {
        CVoduDoc::LinesState state;
        EXPECT_TRUE(doc->GetLinesState(state));
        return state;
    }
    // Chooses a command whose dialog gets the field values typed and OK.
    void RunWithDialog(int id, const QList<QPair<int, QString>>& fields) {
        WithModalDialog([&] { ASSERT_TRUE(Press(id)); },
                        [&](QWidget* dialog) {
                            for (const auto& f : fields) Retype(dialog, f.first, f.second);
                            ClickButton(dialog, 1);
                        });
    }
};

}  // namespace

TEST_F(FormatCommandsTest, BorderPresetsSetEdgesAndGridAsNamed) {
    ASSERT_TRUE(Open(ReportGrid(4, 4)));
    SelectCells(0, 0, 2, 2);
    ASSERT_TRUE(Press(report::ID_BORDER_THICK_GRID_THIN));  // 框粗网细
    CVoduDoc::LinesState s = Lines();
    // Style 2 is thick, 1 is thin and 0 is no line. The four entries are the outer edges of the
    // selection; innerStyle describes the lines between its cells.
    EXPECT_EQ(s.styles, (std::array<int32_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(s.colours, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.innerStyle, 1);
    EXPECT_EQ(doc->undoStack.size(), 1);
    ASSERT_TRUE(Press(report::ID_BORDER_THICK_GRID_THIN));  // nothing changes: no second record
    EXPECT_EQ(doc->undoStack.size(), 1);

    // The outer colour changed by the dialog stays through "去掉边框线".
    for (int r = 0; r < 3; ++r) Data().gridColor[Data().GridIndex(0, r)].x = 0xFF;
    ASSERT_TRUE(Press(report::ID_NO_GRID));  // 去掉网格线
    s = Lines();
    EXPECT_EQ(s.styles, (std::array<int32_t, 4>{2, 2, 2, 2}));
    EXPECT_EQ(s.innerStyle, 0);
    EXPECT_EQ(s.colours[0], 0xFF);
    for (int r = 0; r < 3; ++r) Data().gridColor[Data().GridIndex(0, r)].x = 0xFF;
    ASSERT_TRUE(Press(report::ID_NO_BORDER));  // 去掉边框线
    s = Lines();
    EXPECT_EQ(s.styles, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.innerStyle, 0);
    // A colour outlives its line: the style is 0 by now, yet the colour is still stored.
    EXPECT_EQ(s.colours[0], 0xFF);

    // "框粗" keeps the grid lines and their colour.
    SelectCells(0, 0, 1, 1);
    ASSERT_TRUE(Press(report::ID_GRID_THIN));  // 网细
    Data().gridColor[Data().GridIndex(1, 0)].x = 0x00FF00;
    ASSERT_TRUE(Press(report::ID_BORDER_THICK));  // 框粗
    s = Lines();
    EXPECT_EQ(s.styles, (std::array<int32_t, 4>{2, 2, 2, 2}));
    // The first edge had 0xFF before these two presets and is back to 0 after them, while the
    // inner line keeps the colour written in between.
    EXPECT_EQ(s.colours, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(s.innerStyle, 1);
    EXPECT_EQ(Data().gridColor[Data().GridIndex(1, 0)].x, 0x00FF00);

    doc->SetCellText(0, 0, kEsc + QStringLiteral("G标题"));
    doc->SetCellText(1, 1, QStringLiteral("123.45"));
    // Moves the selection off the formatted cells before the picture is taken.
    ClickCell(3, 3);
    view->RedrawAllPanes(false);
    ExpectScreenshot(frame, QStringLiteral("report_formatted"));

    // Two Ctrl rectangles: nothing.
    const int records = int(doc->undoStack.size());
    ClickCell(0, 0);
    ClickCell(2, 2, Qt::ControlModifier);
    ClickCell(3, 3, Qt::ShiftModifier);
    // The Shift click stretches the second rectangle to 3,3. One rectangle is in extraSelRects
    // beside the current selection, which proves there really are two before the command is
    // pressed.
    ASSERT_EQ(Data().extraSelRects.size(), 1);
    const QList<CIntPair> before = Data().gridStyle;
    ASSERT_TRUE(Press(report::ID_BORDER_THICK_NO_GRID));
    EXPECT_EQ(Data().gridStyle, before);
    EXPECT_EQ(doc->undoStack.size(), records);
}

TEST_F(FormatCommandsTest, BoldAlignmentAndZoom) {
    CVoduData data = ReportGrid(3, 3);
    // The first cell starts bold and the second plain. On such a mixed selection the first press
    // makes both bold, and the second press clears both.
    data.cellText[0] = kEsc + QStringLiteral("Ga");
    data.cellText[1] = QStringLiteral("b");
    ASSERT_TRUE(Open(data));
    SelectCells(0, 0, 1, 0);
    ASSERT_TRUE(Press(report::ID_BOLD));
    EXPECT_TRUE(doc->GetCellLayer(1, 0, 0).contains(kEsc + QStringLiteral("G")));
    EXPECT_EQ(doc->bBold, 1);
    ASSERT_TRUE(Press(report::ID_BOLD));
    EXPECT_FALSE(doc->GetCellLayer(0, 0, 0).contains(kEsc + QStringLiteral("G")));
    EXPECT_FALSE(doc->GetCellLayer(1, 0, 0).contains(kEsc + QStringLiteral("G")));
    EXPECT_EQ(doc->undoStack.size(), 2);

    // "居左" where every cell is left already records nothing.
    SelectCells(0, 0, 2, 1);
    ASSERT_TRUE(Press(report::ID_ALIGN_LEFT));
    EXPECT_EQ(doc->undoStack.size(), 2);
    QTRY_VERIFY(Shown(report::ID_ALIGN_LEFT).checked);
    ASSERT_TRUE(Press(report::ID_ALIGN_ROWS_MIDDLE));  // 跨行居中
    // Centring across rows is stored as 4 in the y part of the alignment; 0 is the value without
    // it.
    EXPECT_EQ(Data().cellAlign[Data().CellIndex(1, 1)].y, 4);
    QTRY_VERIFY(Shown(report::ID_ALIGN_ROWS_MIDDLE).checked);
    EXPECT_EQ(doc->undoStack.size(), 3);
    ClickCell(2, 2);
    // A single cell has no rows to span, so its alignment stays 0.
    ASSERT_TRUE(Press(report::ID_ALIGN_ROWS_MIDDLE));
    EXPECT_EQ(Data().cellAlign[Data().CellIndex(2, 2)].y, 0);
    // This undo takes back the centring of the larger selection. Had the press on the single cell
    // added a record, that one would be undone instead and cell 1,1 would still hold 4.
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_EQ(Data().cellAlign[Data().CellIndex(1, 1)].y, 0);

    // The size combo sets the height of the selection and the bar follows the current cell.
    QComboBox* size = view->GetSizeCombo();
    ASSERT_NE(size, nullptr);
    SelectCells(0, 0, 1, 0);
    ASSERT_TRUE(ChooseInDropDown(size, QStringLiteral("20")));
    QTRY_VERIFY(doc->GetCellLayer(1, 0, 0).contains(kEsc + QStringLiteral("P20")));
    ClickCell(0, 0);
    QTRY_COMPARE(size->currentText(), QStringLiteral("20"));
    ClickCell(2, 0);
    // Column 2 lay outside the selection, so it still shows 16.
    QTRY_COMPARE(size->currentText(), QStringLiteral("16"));
    // The face shows too, also one this machine has no font of.
    QComboBox* font = view->GetFontCombo();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->currentText(), QStringLiteral("宋体"));

    QComboBox* zoom = view->GetZoomCombo();
    ASSERT_NE(zoom, nullptr);
    // Clears the counters so that the checks below see changes made by the zoom alone.
    doc->changeCount.fill(0);
    ASSERT_TRUE(ChooseInDropDown(zoom, QStringLiteral("100%")));  // at 100 already
    EXPECT_EQ(doc->HasCountedChanges(), 0);
    // The list entry has a leading blank, which has to be part of the text chosen.
    ASSERT_TRUE(ChooseInDropDown(zoom, QStringLiteral(" 25%")));
    QTRY_COMPARE(Data().nScrFact, 25);
    EXPECT_EQ(doc->changeCount[8], 1);
}

TEST_F(FormatCommandsTest, RowsAndColumnsAreOneUndoStepEach) {
    CVoduData data = ReportGrid(4, 5);
    // This cell and grid point lie inside the block deleted below. The escape code, the 0x01
    // character and the text after it let the comparison after undo notice a cell that comes back
    // incomplete.
    data.cellText[data.CellIndex(1, 2)] = kEsc + QStringLiteral("Gx") + QChar(0x01) + "f(1)";
    data.gridStyle[data.GridIndex(1, 2)] = {2, 2};
    ASSERT_TRUE(Open(data));
    const CVoduData before = Data();
    ClickCell(0, 0);
    RunWithDialog(report::ID_INSERT_ROWS_COLUMNS, {});  // 0 rows, 0 columns
    // Even an insertion of nothing is recorded, both as an undo step and as a structure edit of
    // zeros.
    EXPECT_EQ(doc->undoStack.size(), 1);
    EXPECT_EQ(doc->structureEdits, (QList<StructureEdit>{{0, 0, 0, 0}}));

    RunWithDialog(report::ID_DELETE_ROWS_COLUMNS, {{CRowColumnDlg::kStartRow, "2"},
                                                   {CRowColumnDlg::kStartColumn, "B"},
                                                   {CRowColumnDlg::kRowCount, "2"},
                                                   {CRowColumnDlg::kColumnCount, "2"}});
    EXPECT_EQ(Data().nRowNum, 3);
    EXPECT_EQ(Data().nColNum, 2);
    // Start row 2 and column B become the zero-based 1 and 1, and deleted counts are negative. Of
    // 5 rows and 4 columns, 3 and 2 remain.
    EXPECT_EQ(doc->structureEdits.back(), (StructureEdit{1, 1, -2, -2}));
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_EQ(Data().nRowNum, 5);
    EXPECT_EQ(Data().cellText, before.cellText);
    EXPECT_EQ(Data().gridStyle, before.gridStyle);
    // Undo also removes the matching structure edit, leaving the one from the empty insertion.
    EXPECT_EQ(doc->structureEdits.size(), 1);
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_TRUE(doc->structureEdits.isEmpty());
    EXPECT_EQ(Data().cellText, before.cellText);
}

TEST_F(FormatCommandsTest, KeepInTheNumberFormatDialogChangesNothing) {
    ASSERT_TRUE(Open(ReportGrid(3, 3)));
    // Gives the two selected cells different formats, without an undo record. With mixed formats
    // the dialog opens with "keep" checked.
    Data().cellNumFmt[1] = {0, 4};
    SelectCells(0, 0, 1, 0);
    WithModalDialog(
        [&] { ASSERT_TRUE(Press(report::ID_NUMBER_FORMAT)); },
        [&](QWidget* dialog) {
            EXPECT_TRUE(qobject_cast<QAbstractButton*>(Control(dialog, CCellNumberFormatDlg::kKeep))
                            ->isChecked());
            ClickButton(dialog, 1);
        });
    EXPECT_EQ(Data().cellNumFmt[1], (CIntPair{0, 4}));
    EXPECT_TRUE(doc->undoStack.isEmpty());
    WithModalDialog([&] { ASSERT_TRUE(Press(report::ID_NUMBER_FORMAT)); },
                    [&](QWidget* dialog) {
                        // The button was checked, so this click switches it off, and OK then gives
                        // both cells one format.
                        ClickButton(dialog, CCellNumberFormatDlg::kKeep);
                        ClickButton(dialog, 1);
                    });
    EXPECT_EQ(Data().cellNumFmt[1], Data().cellNumFmt[0]);
    EXPECT_EQ(doc->undoStack.size(), 1);
    ASSERT_TRUE(Press(ui::ID_EDIT_UNDO));
    EXPECT_EQ(Data().cellNumFmt[1], (CIntPair{0, 4}));
}

TEST_F(FormatCommandsTest, ReadOnlyGreysTheFormatMenuButSizesAndF3NeedsASubTable) {
    ASSERT_TRUE(Open(ReportGrid(3, 3), true));
    for (int id : {report::ID_FONT, report::ID_INSERT_ROWS_COLUMNS, report::ID_LINES,
                   report::ID_CELL_LAYOUT, report::ID_DELETE_ROWS_COLUMNS, report::ID_NUMBER_FORMAT,
                   report::ID_BORDER_THICK_GRID_THIN, report::ID_NO_BORDER})
        QTRY_VERIFY(!Shown(id).enabled) << id;
    EXPECT_TRUE(Shown(report::ID_SIZES).enabled);
    // Bold stays enabled in a read-only report, unlike the commands in the loop above.
    QTRY_VERIFY(Shown(report::ID_BOLD).enabled);
    EXPECT_FALSE(Shown(report::ID_SUB_TABLE_LAYER).enabled);
    EXPECT_TRUE(Shown(report::ID_FETCH_LAYER).enabled);
    ASSERT_TRUE(Press(report::ID_FETCH_LAYER));
    EXPECT_EQ(doc->GetEditLayer(), 1);
    EXPECT_TRUE(Shown(report::ID_FETCH_LAYER).checked);
    // The two print orders exclude each other: choosing columns switches rows off again.
    ASSERT_TRUE(Press(report::ID_PRINT_BY_ROWS));
    ASSERT_TRUE(Press(report::ID_PRINT_BY_COLUMNS));
    EXPECT_EQ(doc->bPrintByRows, 0);
    EXPECT_EQ(doc->bPrintByColumns, 1);
}

TEST_F(FormatCommandsTest, ADraggedLineShowsTheSizeItWouldGive) {
    ASSERT_TRUE(Open(ReportGrid(30, 3)));
    QLabel* pane = frame->GetStatusPane(0);
    ASSERT_NE(pane, nullptr);
    // A line taken in a header strip, moved away and back: the size it gives shows while it
    // moves, and nothing once it is let go.
    const auto drag = [&](QPoint line, QPoint away, const QString& shown) {
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, line);
        // Makes sure that the press caught the line itself and not the header cell beside it.
        EXPECT_EQ(view->nHitKind, CVoduView::kHitBoundary);
        QTest::mouseMove(view, line + away);
        QTest::mouseMove(view, line);
        QTRY_COMPARE(pane->text(), shown);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, line);
        QTRY_COMPARE(pane->text(), QString());
    };
    // The bottom of row 2 in the row numbers.
    const QPoint scroll = view->ScrollPosition();
    // The row's top plus its height of 26 pixels gives its bottom line, less the scroll offset. An
    // x of 10 falls in the strip of row numbers.
    drag(QPoint(10, view->GetCellOrigin(0, 1).y() + 26 - scroll.y()), QPoint(0, 10),
         QStringLiteral("2 行高：6.9毫米"));
    // Ctrl+End brings the last columns into view; the right edge of AB in the letters.
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    // Column 27 is measured after the view has scrolled; before that, the scroll position would
    // still be the old one.
    QTRY_VERIFY(view->nLeftCol > 0);
    // Counting from 0, Z is 25, AA is 26 and AB is 27. The column is 113 pixels wide, and the drag
    // starts one pixel inside its right edge.
    const int right = view->GetCellOrigin(27, 0).x() + 113 - view->ScrollPosition().x();
    drag(QPoint(right - 1, 10), QPoint(10, 0), QStringLiteral("AB 栏宽：29.8毫米"));
}
