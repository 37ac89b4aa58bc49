// Copy, cut and paste of report cells through the report window's Edit menu, and the replay of
// undo and redo records.

#include <QApplication>
#include <QClipboard>

#include "report/ReportCommands.h"
#include "report/format/FormatDialogs.h"
#include "tests/report/view/ReportWindowFixture.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"

namespace {

// Presses the Edit commands in an open report window and compares the cells, layer by layer, with
// the clipboard and the undo stack. Paste has two sources: the block copied inside the program,
// which keeps style codes, and the plain text on the clipboard, which takes over once other text
// is set there. Each paste starts at the current cell, so a click on the target comes first. Undo
// and redo then have to restore texts, edited layer, selection and row structure.
constexpr int kCopy = ui::ID_EDIT_COPY;
constexpr int kCut = ui::ID_EDIT_CUT;
constexpr int kPaste = ui::ID_EDIT_PASTE;
constexpr int kUndo = ui::ID_EDIT_UNDO;
constexpr int kRedo = ui::ID_EDIT_REDO;

class ReportClipboardTest : public ReportWindowFixture {
protected:
    bool Enabled(int id) { return Shown(id).enabled; }
    // Column and row count from 0. Layer 0 is the mother layer and layer 1 holds the fetch
    // formulas.
    QString Layer(int column, int row, int layer = 0) {
        return doc->GetCellLayer(column, row, layer);
    }
};

}  // namespace

TEST_F(ReportClipboardTest, CopyPastesBackWithStylesUntilAnotherProgramSetsTheClipboard) {
    CVoduData data = ReportGrid(4, 4);
    // The escape character and the G after it are a style code stored in the cell text; the
    // clipboard text below has only the "a".
    data.cellText[0] = QStringLiteral("\x1BGa");
    data.cellText[1] = QStringLiteral("b");
    data.cellText[4] = QStringLiteral("c");
    data.cellText[5] = QStringLiteral("d");
    ASSERT_TRUE(Open(data));
    ASSERT_EQ(Layer(1, 0), QStringLiteral("b"));
    ClickCell(0, 0);
    EXPECT_FALSE(Enabled(kCopy));  // only the current cell
    SelectCells(0, 0, 1, 1);
    ASSERT_TRUE(Enabled(kCopy));
    ASSERT_TRUE(Press(kCopy));
    // Tabs separate the cells and a line feed ends every row, the last one included.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\nc\td\n"));

    ClickCell(2, 2);
    ASSERT_TRUE(Press(kPaste));
    // The style code is not in the clipboard text, so its return shows that the copied block
    // itself was pasted.
    EXPECT_EQ(Layer(2, 2), QStringLiteral("\x1BGa"));
    EXPECT_EQ(Layer(3, 3), QStringLiteral("d"));
    // One undo takes back the whole pasted block.
    ASSERT_TRUE(Press(kUndo));
    EXPECT_EQ(Layer(2, 2), QString());
    EXPECT_EQ(Layer(3, 3), QString());

    // Another program's text, its lines ending in CR LF.
    CopyTextToClipboard(QStringLiteral("x\r\ny\r\n"), ui::CF_TEXT);
    ClickCell(0, 2);
    ASSERT_TRUE(Press(kPaste));
    EXPECT_EQ(Layer(0, 2), QStringLiteral("x"));
    EXPECT_EQ(Layer(0, 3), QStringLiteral("y"));
    // These are the same characters as the copy above, so only the missing style code in C1 tells
    // the two sources apart.
    CopyTextToClipboard(QStringLiteral("a\tb\nc\td\n"), ui::CF_TEXT);
    ClickCell(2, 0);
    ASSERT_TRUE(Press(kPaste));
    EXPECT_EQ(Layer(2, 0), QStringLiteral("a"));  // the buffer went with the other text

    // A block selected only collapses.
    SelectCells(0, 0, 1, 1);
    ASSERT_TRUE(Press(kPaste));
    EXPECT_EQ(Data().nSelMode, 0);
    EXPECT_EQ(Layer(0, 0), QStringLiteral("\x1BGa"));
}

TEST_F(ReportClipboardTest, PastedBlocksAreClippedAndTabsWithoutLineFeedPasteNothing) {
    ASSERT_TRUE(Open(ReportGrid(4, 4)));
    CopyTextToClipboard(QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9\n"), ui::CF_TEXT);
    ClickCell(2, 0);
    ASSERT_TRUE(Press(kPaste));
    EXPECT_EQ(Layer(2, 0), QStringLiteral("1"));
    // Only two columns fit to the right of C1: 8 lands in D3, while 3, 6 and 9 fall outside the
    // grid and are dropped.
    EXPECT_EQ(Layer(3, 2), QStringLiteral("8"));
    EXPECT_EQ(doc->undoStack.size(), 1);

    CopyTextToClipboard(QStringLiteral("p\tq"), ui::CF_TEXT);
    ClickCell(0, 0);
    ASSERT_TRUE(Press(kPaste));
    EXPECT_EQ(Layer(0, 0), QString());
    // A paste that changes nothing must not leave an undo record either.
    EXPECT_EQ(doc->undoStack.size(), 1);

    // One cell goes in at the caret; one undo restores it.
    doc->SetCellText(0, 0, QStringLiteral("ab"));
    ClickCell(0, 0);
    QTest::keyClick(view, Qt::Key_Home);
    QTest::keyClick(view, Qt::Key_Right);
    // Home and one step right put the caret between "a" and "b", where the Z has to go in.
    ASSERT_EQ(Data().nCaretPos, 1);
    CopyTextToClipboard(QStringLiteral("Z"), ui::CF_TEXT);
    ASSERT_TRUE(Press(kPaste));
    EXPECT_EQ(Layer(0, 0), QStringLiteral("aZb"));
    ASSERT_TRUE(Press(kUndo));
    EXPECT_EQ(Layer(0, 0), QStringLiteral("ab"));
    ASSERT_TRUE(Press(kRedo));
    EXPECT_EQ(Layer(0, 0), QStringLiteral("aZb"));
}

TEST_F(ReportClipboardTest, CutEmptiesOnlyTheEditedLayer) {
    CVoduData data = ReportGrid(2, 2);
    // The literal is split because a hex escape takes in every hex digit after it: "\x01f" would
    // be the single character 0x1F, not the layer separator followed by "f".
    data.cellText[0] = QStringLiteral(
        "m\x01"
        "f");
    ASSERT_TRUE(Open(data));
    ASSERT_TRUE(Press(report::ID_FETCH_LAYER));
    ASSERT_EQ(doc->GetEditLayer(), 1);
    SelectCells(0, 0, 1, 0);
    ASSERT_TRUE(Press(kCut));
    // B1 is empty in this layer but still gets its place after the tab.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("f\t\n"));
    EXPECT_EQ(Layer(0, 0, 0), QStringLiteral("m"));
    EXPECT_EQ(Layer(0, 0, 1), QString());
    // Undo of a change in the fetch formula layer returns to that layer.
    ASSERT_TRUE(Press(report::ID_MOTHER_LAYER));
    // Leaving the fetch layer first shows that undo itself switches back to it.
    ASSERT_EQ(doc->GetEditLayer(), 0);
    ASSERT_TRUE(Press(kUndo));
    EXPECT_EQ(doc->GetEditLayer(), 1);
    EXPECT_EQ(Layer(0, 0, 1), QStringLiteral("f"));
}

TEST_F(ReportClipboardTest, TwentyOfTwentyOneChangesUndoAndRowInsertionsReplay) {
    ASSERT_TRUE(Open(ReportGrid(2, 3)));
    for (int i = 0; i < 21; ++i) {
        // The click closes the typing of the cell before: each digit is a change of its own.
        ClickCell(0, 0);
        QTest::keyClicks(view, QString::number(i % 10));
    }
    // Closes the typing of the last digit, so that it counts as a change as well.
    ClickCell(1, 0);
    int undone = 0;
    while (Enabled(kUndo)) {
        ASSERT_TRUE(Press(kUndo));
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    // The stack keeps 20 changes and the oldest of the 21 has dropped out, so the first digit
    // typed can no longer be undone.
    EXPECT_EQ(Layer(0, 0), QStringLiteral("0"));

    // Two rows inserted before row 2 by the Format menu.
    doc->SetCellText(1, 1, QStringLiteral("kept"));
    SelectCells(0, 1, 1, 2);
    WithModalDialog([&] { ASSERT_TRUE(Press(report::ID_INSERT_ROWS_COLUMNS)); },
                    [](QWidget* dialog) {
                        Retype(dialog, CRowColumnDlg::kStartRow, QStringLiteral("2"));
                        Retype(dialog, CRowColumnDlg::kRowCount, QStringLiteral("2"));
                        Retype(dialog, CRowColumnDlg::kColumnCount, QStringLiteral("0"));
                        ClickButton(dialog, 1);
                    });
    // The dialog counts rows from 1 and the recorded edit from 0: row 2 becomes 1, followed by no
    // columns and two rows.
    ASSERT_EQ(doc->structureEdits, (QList<StructureEdit>{{0, 1, 0, 2}}));
    ClickCell(0, 4);
    ASSERT_EQ(Data().nRowNum, 5);

    CVariable variable;
    variable.name = QStringLiteral("X");
    // Added after the insertion was recorded, so undo would lose it if it restored the variables
    // too.
    Data().variables.variables.Add(variable);
    ASSERT_TRUE(Press(kUndo));
    EXPECT_EQ(Data().variables.variables.GetSize(), 1);  // the variables of now stay
    EXPECT_EQ(Data().nRowNum, 3);
    EXPECT_EQ(Layer(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(Data().nSelToRow, 1);  // the selection of before, collapsed to its current cell
    EXPECT_EQ(Data().nCurRow, 1);
    EXPECT_TRUE(doc->structureEdits.isEmpty());
    ASSERT_TRUE(Press(kRedo));
    EXPECT_EQ(Data().nRowNum, 5);
    // The two inserted rows push the text from row index 1 to 3 again.
    EXPECT_EQ(Layer(1, 3), QStringLiteral("kept"));
    EXPECT_EQ(doc->structureEdits, (QList<StructureEdit>{{0, 1, 0, 2}}));
}
