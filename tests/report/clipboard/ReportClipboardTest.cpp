// Copy, cut and paste of report cells through the report window's commands, and the replay of
// undo and redo records.

#include <QApplication>
#include <QClipboard>

#include "tests/report/view/ReportViewFixture.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/Clipboard.h"

namespace {

constexpr int kCopy = ui::ID_EDIT_COPY;
constexpr int kCut = ui::ID_EDIT_CUT;
constexpr int kPaste = ui::ID_EDIT_PASTE;
constexpr int kUndo = ui::ID_EDIT_UNDO;
constexpr int kRedo = ui::ID_EDIT_REDO;

class ReportClipboardTest : public ReportViewFixture {
protected:
    void Select(int left, int top, int right, int bottom) {
        CVoduData& d = Data();
        d.nSelMode = 2;
        d.nSelFromCol = left;
        d.nSelFromRow = top;
        d.nSelToCol = right;
        d.nSelToRow = bottom;
        d.nCurCol = left;
        d.nCurRow = top;
    }
    void Go(int column, int row) {
        CVoduData& d = Data();
        d.nSelMode = 0;
        d.nCurCol = d.nSelFromCol = d.nSelToCol = column;
        d.nCurRow = d.nSelFromRow = d.nSelToRow = row;
        d.nCaretPos = d.nSelTextStart = d.nSelTextEnd = 0;
    }
    bool Enabled(int id) {
        platform::app::CommandState state(id);
        view->OnUpdateCommand(state);
        return state.IsEnabled();
    }
    QString Layer(int column, int row, int layer = 0) {
        return doc->GetCellLayer(column, row, layer);
    }
};

}  // namespace

TEST_F(ReportClipboardTest, CopyPastesBackWithStylesUntilAnotherProgramSetsTheClipboard) {
    CVoduData data = ReportGrid(4, 4);
    data.cellText[0] = QStringLiteral("\x1BGa");
    data.cellText[1] = QStringLiteral("b");
    data.cellText[4] = QStringLiteral("c");
    data.cellText[5] = QStringLiteral("d");
    ASSERT_TRUE(Open(data));
    ASSERT_EQ(Layer(1, 0), QStringLiteral("b"));
    Go(0, 0);
    EXPECT_FALSE(Enabled(kCopy));  // only the current cell
    Select(0, 0, 1, 1);
    ASSERT_TRUE(Enabled(kCopy));
    view->OnCommand(kCopy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\nc\td\n"));

    Go(2, 2);
    view->OnCommand(kPaste);
    EXPECT_EQ(Layer(2, 2), QStringLiteral("\x1BGa"));
    EXPECT_EQ(Layer(3, 3), QStringLiteral("d"));
    view->OnCommand(kUndo);
    EXPECT_EQ(Layer(2, 2), QString());
    EXPECT_EQ(Layer(3, 3), QString());

    // Another program's text, its lines ending in CR LF.
    CopyTextToClipboard(QStringLiteral("x\r\ny\r\n"), ui::CF_TEXT);
    Go(0, 2);
    view->OnCommand(kPaste);
    EXPECT_EQ(Layer(0, 2), QStringLiteral("x"));
    EXPECT_EQ(Layer(0, 3), QStringLiteral("y"));
    CopyTextToClipboard(QStringLiteral("a\tb\nc\td\n"), ui::CF_TEXT);
    Go(2, 0);
    view->OnCommand(kPaste);
    EXPECT_EQ(Layer(2, 0), QStringLiteral("a"));  // the buffer went with the other text

    // A block selected only collapses.
    Select(0, 0, 1, 1);
    view->OnCommand(kPaste);
    EXPECT_EQ(Data().nSelMode, 0);
    EXPECT_EQ(Layer(0, 0), QStringLiteral("\x1BGa"));
}

TEST_F(ReportClipboardTest, PastedBlocksAreClippedAndTabsWithoutLineFeedPasteNothing) {
    ASSERT_TRUE(Open(ReportGrid(4, 4)));
    CopyTextToClipboard(QStringLiteral("1\t2\t3\n4\t5\t6\n7\t8\t9\n"), ui::CF_TEXT);
    Go(2, 0);
    view->OnCommand(kPaste);
    EXPECT_EQ(Layer(2, 0), QStringLiteral("1"));
    EXPECT_EQ(Layer(3, 2), QStringLiteral("8"));
    EXPECT_EQ(doc->undoStack.size(), 1);

    CopyTextToClipboard(QStringLiteral("p\tq"), ui::CF_TEXT);
    Go(0, 0);
    view->OnCommand(kPaste);
    EXPECT_EQ(Layer(0, 0), QString());
    EXPECT_EQ(doc->undoStack.size(), 1);

    // One cell goes in at the caret; one undo restores it.
    doc->SetCellText(0, 0, QStringLiteral("ab"));
    Data().nCaretPos = 1;
    CopyTextToClipboard(QStringLiteral("Z"), ui::CF_TEXT);
    view->OnCommand(kPaste);
    EXPECT_EQ(Layer(0, 0), QStringLiteral("aZb"));
    view->OnCommand(kUndo);
    EXPECT_EQ(Layer(0, 0), QStringLiteral("ab"));
    view->OnCommand(kRedo);
    EXPECT_EQ(Layer(0, 0), QStringLiteral("aZb"));
}

TEST_F(ReportClipboardTest, CutEmptiesOnlyTheEditedLayer) {
    CVoduData data = ReportGrid(2, 2);
    data.cellText[0] = QStringLiteral(
        "m\x01"
        "f");
    ASSERT_TRUE(Open(data));
    doc->SetEditLayer(1);
    Select(0, 0, 1, 0);
    view->OnCommand(kCut);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("f\t\n"));
    EXPECT_EQ(Layer(0, 0, 0), QStringLiteral("m"));
    EXPECT_EQ(Layer(0, 0, 1), QString());
    // Undo of a change in the fetch formula layer returns to that layer.
    doc->SetEditLayer(0);
    view->OnCommand(kUndo);
    EXPECT_EQ(doc->GetEditLayer(), 1);
    EXPECT_EQ(Layer(0, 0, 1), QStringLiteral("f"));
}

TEST_F(ReportClipboardTest, TwentyOfTwentyOneChangesUndoAndRowInsertionsReplay) {
    ASSERT_TRUE(Open(ReportGrid(2, 3)));
    for (int i = 0; i < 21; ++i) {
        Go(0, 0);
        view->OnChar(QString::number(i % 10));
        doc->CloseTypingRecord();
    }
    int undone = 0;
    while (Enabled(kUndo)) {
        view->OnCommand(kUndo);
        ++undone;
    }
    EXPECT_EQ(undone, 20);
    EXPECT_EQ(Layer(0, 0), QStringLiteral("0"));

    // A row insertion as the insert command records it.
    doc->SetCellText(1, 1, QStringLiteral("kept"));
    Select(0, 1, 1, 2);
    doc->undoSnapshots.append(Data());
    doc->structureEdits.append({0, 1, 0, 2});
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kStructure;
    record.text = QStringLiteral("0 1 0 2 ");
    doc->PushUndo(record, true, true, true);
    doc->InsertRows(1, 2);
    Go(0, 4);
    ASSERT_EQ(Data().nRowNum, 5);

    CVariable variable;
    variable.name = QStringLiteral("X");
    Data().variables.variables.Add(variable);
    view->OnCommand(kUndo);
    EXPECT_EQ(Data().variables.variables.GetSize(), 1);  // the variables of now stay
    EXPECT_EQ(Data().nRowNum, 3);
    EXPECT_EQ(Layer(1, 1), QStringLiteral("kept"));
    EXPECT_EQ(Data().nSelToRow, 1);  // the selection of before, collapsed to its current cell
    EXPECT_EQ(Data().nCurRow, 1);
    EXPECT_TRUE(doc->structureEdits.isEmpty());
    view->OnCommand(kRedo);
    EXPECT_EQ(Data().nRowNum, 5);
    EXPECT_EQ(Layer(1, 3), QStringLiteral("kept"));
    EXPECT_EQ(doc->structureEdits, (QList<StructureEdit>{{0, 1, 0, 2}}));
}
