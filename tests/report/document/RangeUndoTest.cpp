// Selection operations and undo records of the report document: merging, lines, number formats,
// the calculator's sum text, the 20-record limit and the change counters.

#include <gtest/gtest.h>

#include "report/document/VoduDoc.h"

namespace {

// The counts are set before SizeArrays, which sizes the arrays from them.
void Size(CVoduDoc& doc, int columns, int rows) {
    CVoduData& d = doc.GetData();
    d.nColNum = columns;
    d.nRowNum = rows;
    d.SizeArrays();
}

// Mode 2 selects a block between two corners, both inclusive and in either order. In mode 0 the
// operations work on the current cell instead.
void SelectBlock(CVoduDoc& doc, int left, int top, int right, int bottom) {
    CVoduData& d = doc.GetData();
    d.nSelMode = 2;
    d.nSelFromCol = left;
    d.nSelFromRow = top;
    d.nSelToCol = right;
    d.nSelToRow = bottom;
}

// Only the kind is filled in, which is enough for the tests that look at the stacks and counters
// and never apply the record.
ReportUndoRecord Record(int kind) {
    ReportUndoRecord record;
    record.kind = kind;
    return record;
}

}  // namespace

TEST(RangeUndoTest, SpanningModeMergesAndACellSetAloneUnmergesItsBlock) {
    CVoduDoc doc;
    Size(doc, 8, 8);
    CVoduData& d = doc.GetData();
    SelectBlock(doc, 4, 5, 2, 5);  // corners given right to left
    // Mode 6 spans columns. The corners 4 and 2 are put in order, and each cell of the block
    // stores the same range 2 to 4, so the whole block can be found from any of its cells. The x
    // members hold the horizontal part and the y members the vertical one.
    EXPECT_EQ(doc.SetAlignment(6, 0, true, false), 1);
    for (int c = 2; c <= 4; ++c) {
        EXPECT_EQ(d.cellAlign[d.CellIndex(c, 5)].x, 6);
        EXPECT_EQ(d.cellMergeFrom[d.CellIndex(c, 5)].x, 2);
        EXPECT_EQ(d.cellMergeTo[d.CellIndex(c, 5)].x, 4);
    }
    // Now only the middle cell of the merged block is addressed, with a mode that does not span.
    d.nSelMode = 0;
    d.nCurCol = 3;
    d.nCurRow = 5;
    EXPECT_EQ(doc.SetAlignment(1, 0, true, false), 1);
    // The merge is dissolved for the whole block: column 3 takes the new mode 1, while columns 2
    // and 4 fall back to 0. If only the current cell were reset, its neighbours would still point
    // at a range that no longer exists.
    const int expected[] = {0, 1, 0};
    for (int c = 2; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(d.cellAlign[d.CellIndex(c, 5)].x, expected[c - 2]);
        EXPECT_EQ(d.cellMergeFrom[d.CellIndex(c, 5)].x, 0);
        EXPECT_EQ(d.cellMergeTo[d.CellIndex(c, 5)].x, 0);
    }
    // The same mode again changes nothing.
    EXPECT_EQ(doc.SetAlignment(1, 0, true, false), 0);
}

TEST(RangeUndoTest, SpanningOverSeveralRectanglesIsRefusedOthersApplyToEachBlock) {
    CVoduDoc doc;
    Size(doc, 6, 6);
    CVoduData& d = doc.GetData();
    SelectBlock(doc, 0, 0, 1, 0);
    EXPECT_EQ(doc.OnSelectClick(3, 3, false, true), 0);  // Ctrl-click keeps the first block
    // The click starts a new block at column 3 of row 3, and this stretches it to column 4. The
    // first block now sits in extraSelRects, apart from the current one.
    d.nSelToCol = 4;
    ASSERT_EQ(d.extraSelRects.size(), 1);
    const QList<CIntPair> before = d.cellAlign;
    // Spanning mode 4 is refused as a whole. The result 0 and the unchanged array show that not
    // even the first rectangle was merged.
    EXPECT_EQ(doc.SetAlignment(4, 0, true, false), 0);
    EXPECT_EQ(d.cellAlign, before);
    EXPECT_EQ(doc.SetAlignment(2, 0, true, false), 1);
    EXPECT_EQ(d.cellAlign[d.CellIndex(1, 0)].x, 2);
    EXPECT_EQ(d.cellAlign[d.CellIndex(4, 3)].x, 2);
    // Column 2 of row 3 lies in neither rectangle, so a mode applied to one box around both would
    // show up here.
    EXPECT_EQ(d.cellAlign[d.CellIndex(2, 3)].x, 0);
    EXPECT_EQ(doc.IsCellSelected(0, 0), 1);
    EXPECT_EQ(doc.IsCellSelected(2, 0), 0);
    // A second Ctrl-click adds the current block; a plain click drops them all.
    doc.OnSelectClick(5, 5, false, true);
    EXPECT_EQ(d.extraSelRects.size(), 2);
    // With the third argument true the click keeps the collected rectangles. Only the click with
    // both flags false empties the list, and it reports that with 1.
    EXPECT_EQ(doc.OnSelectClick(5, 5, true, false), 0);
    EXPECT_EQ(d.extraSelRects.size(), 2);
    EXPECT_EQ(doc.OnSelectClick(5, 5, false, false), 1);
    EXPECT_TRUE(d.extraSelRects.isEmpty());
}

TEST(RangeUndoTest, LinesStateSamplesTheInnerLineBetweenRowsAndSetLinesUndoes) {
    CVoduDoc doc;
    Size(doc, 4, 4);
    CVoduData& d = doc.GetData();
    // A grid point holds the lines that start there: y is the horizontal line along the top of the
    // cell with the same indices, x the vertical line along its left side. The line between rows 1
    // and 2 is therefore at grid row 2.
    d.gridStyle[d.GridIndex(1, 2)].y = 2;  // inner horizontal line between rows 1 and 2
    d.gridStyle[d.GridIndex(2, 2)].y = 2;
    SelectBlock(doc, 1, 1, 2, 2);
    CVoduDoc::LinesState state;
    ASSERT_EQ(doc.GetLinesState(state), 1);
    EXPECT_EQ(state.innerStyle, 2);
    EXPECT_EQ(state.sameInnerStyle, 0);  // the inner vertical lines are thin
    EXPECT_EQ(state.sameStyle[0], 1);

    // SetLines does not hand back the old state, so the arrays are copied first and BuildLinesUndo
    // compares them with the document afterwards.
    const QList<CIntPair> styles = d.gridStyle;
    const QList<CIntPair> colours = d.gridColor;
    const QList<int32_t> backgrounds = d.cellBkColor;
    CVoduDoc::LinesChange change;
    change.styles = {3, 3, 3, 3};
    change.applyStyle = {true, true, true, true};
    change.background = 255;
    change.applyBackground = true;
    doc.SetLines(change);
    // The block covers rows 1 and 2, so its bottom edge is the y of grid row 3. The x of that same
    // point is the left line of the cell below and must stay as it was.
    EXPECT_EQ(d.gridStyle[d.GridIndex(1, 3)].x, 1);  // below the block: untouched
    // This horizontal line starts at the lower right corner of the block and runs away from it, so
    // it stays thin.
    EXPECT_EQ(d.gridStyle[d.GridIndex(3, 3)].y, 1);
    EXPECT_EQ(d.gridStyle[d.GridIndex(1, 3)].y, 3);  // bottom edge
    EXPECT_EQ(d.cellBkColor[d.CellIndex(2, 2)], 255);
    ReportUndoRecord record;
    ASSERT_EQ(doc.BuildLinesUndo(styles, colours, backgrounds, record), 1);
    EXPECT_EQ(record.kind, 5);
    doc.ApplyLinesUndo(record);
    EXPECT_EQ(d.gridStyle, styles);
    EXPECT_EQ(d.cellBkColor, backgrounds);

    d.extraSelRects.append({0, 0, 0, 0});
    // The state describes one block only; a further rectangle makes the query return 0.
    EXPECT_EQ(doc.GetLinesState(state), 0);
}

TEST(RangeUndoTest, NumberFormatTextsRoundTrip) {
    CVoduDoc doc;
    Size(doc, 3, 2);
    CVoduData& d = doc.GetData();
    // This cell already has the wanted format, so only cell 0,0 can appear in the undo text.
    d.cellNumFmt[d.CellIndex(1, 0)] = {0, 4};
    SelectBlock(doc, 0, 0, 1, 0);
    // With false as the last argument nothing is changed: the next call still finds the old format
    // 2 2.
    EXPECT_EQ(doc.SetNumberFormat(0, 4, false), QString());
    const QString old = doc.SetNumberFormat(0, 4, true);
    // Each line holds column, row, minimum and maximum. Applying such a text returns the text that
    // reverses it, here back to 0 4, so undo and redo can use the same call.
    EXPECT_EQ(old, QStringLiteral("0 0 2 2\n"));  // only the differing cell
    EXPECT_EQ(doc.ApplyNumberFormatText(old), QStringLiteral("0 0 0 4\n"));
    EXPECT_EQ(d.cellNumFmt[d.CellIndex(0, 0)], (CIntPair{2, 2}));
    // A missing maximum reads as 2.
    doc.ApplyNumberFormatText(QStringLiteral("2 1 5\n"));
    EXPECT_EQ(d.cellNumFmt[d.CellIndex(2, 1)], (CIntPair{5, 2}));
}

TEST(RangeUndoTest, SumTextJoinsTheNumbersOfTheSelection) {
    CVoduDoc doc;
    Size(doc, 3, 1);
    CVoduData& d = doc.GetData();
    d.cellText[0] = QStringLiteral("12");
    // The escape ends before G, which is no hex digit, so the cell holds a style code followed by
    // 3.5. The sum drops the code and skips abc, which is not a number.
    d.cellText[1] = QStringLiteral("\x1BG3.5");
    d.cellText[2] = QStringLiteral("abc");
    SelectBlock(doc, 0, 0, 2, 0);
    EXPECT_EQ(doc.GetSelectionSumText(), QStringLiteral("12+3.5"));
    d.cellText[0] = d.cellText[1] = QString();
    EXPECT_EQ(doc.GetSelectionSumText(), QString());
    // Without a block there is no sum text, even though the current cell holds a number.
    d.nSelMode = 0;
    d.cellText[0] = QStringLiteral("7");
    EXPECT_EQ(doc.GetSelectionSumText(), QString());
}

TEST(RangeUndoTest, TheTwentyFirstRecordDropsTheOldestWithItsSnapshot) {
    CVoduDoc doc;
    Size(doc, 2, 2);
    // A structure record goes with a snapshot of the report, so the two are added together here.
    doc.undoSnapshots.append(CVoduData());
    doc.PushUndo(Record(ReportUndoRecord::kStructure), true, true, true);
    // Starting at 1 gives 19 more records, 20 with the structure record: exactly the limit, with
    // nothing dropped yet.
    for (int i = 1; i < 20; ++i) doc.PushUndo(Record(ReportUndoRecord::kSizes), true, true, true);
    ASSERT_EQ(doc.undoStack.size(), 20);
    doc.PushUndo(Record(ReportUndoRecord::kLines), true, true, true);
    EXPECT_EQ(doc.undoStack.size(), 20);
    // The structure record was the oldest and is gone. Its snapshot has to go with it, or the two
    // lists would no longer match.
    EXPECT_EQ(doc.undoStack.front().kind, ReportUndoRecord::kSizes);
    EXPECT_TRUE(doc.undoSnapshots.isEmpty());
}

TEST(RangeUndoTest, UndoingEveryChangeSinceTheSaveLeavesNoCountedChange) {
    CVoduDoc doc;
    Size(doc, 2, 2);
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 102, 103};
    // Nine kinds in two layers make 18 records, which stays below the limit of 20. A dropped
    // record could not be undone and would leave its change counted.
    for (int layer : {0, 3}) {
        doc.SetEditLayer(layer);
        for (int kind : kinds) doc.PushUndo(Record(kind), true, true, true);
    }
    EXPECT_EQ(doc.HasCountedChanges(), 1);
    ReportUndoRecord record;
    while (doc.PopUndo(record, true)) {
        // The layer is set before the push so that the record is counted back in the layer where
        // the change was made. Pushed with the flags false, it lands on the redo stack, which is
        // why that ends with all 18.
        doc.SetEditLayer(record.layer);
        doc.PushUndo(record, false, false, false);
    }
    EXPECT_EQ(doc.HasCountedChanges(), 0);
    EXPECT_EQ(doc.redoStack.size(), 18);
    EXPECT_EQ(doc.PopUndo(record, true), 0);
}

TEST(RangeUndoTest, StyleChangeOfABlockRecordsItsOldTexts) {
    CVoduDoc doc;
    Size(doc, 2, 2);
    CVoduData& d = doc.GetData();
    d.cellText = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                  QStringLiteral("d")};
    SelectBlock(doc, 0, 0, 1, 1);
    LogFont bold = CVoduDoc::DefaultStyle();
    bold.lfWeight = 700;
    // This call pushes its undo record itself. The record holds the old texts of the block, with a
    // tab between columns and a newline after each row.
    doc.ApplyStyleToSelection(bold, 0, QStringLiteral("\x1BG"));
    ASSERT_EQ(doc.undoStack.size(), 1);
    EXPECT_EQ(doc.undoStack[0].kind, ReportUndoRecord::kBlock);
    EXPECT_EQ(doc.undoStack[0].text, QStringLiteral("a\tb\nc\td\n"));
    // The style is kept inside the cell text, so a change of style alone changes the text, and
    // restoring the text also restores the style.
    EXPECT_NE(d.cellText[0], QStringLiteral("a"));
    // Pasting the record's block back restores the texts.
    d.PasteBlockText(doc.undoStack[0].text, 0, 0);
    EXPECT_EQ(d.cellText[0], QStringLiteral("a"));
}

TEST(RangeUndoTest, SizesFromPixelsAndTheirUndo) {
    CVoduDoc doc;
    Size(doc, 3, 3);
    CVoduData& d = doc.GetData();
    d.nScrFact = 200;
    const QList<int32_t> widths = d.nColWidth;
    SelectBlock(doc, 0, 0, 1, 2);
    // The size is given in screen pixels for column 0 but goes to both selected columns, cut to
    // the whole number 100. Column 2 is outside the block and keeps 300.
    doc.ResizeSelectedLines(1, 0, 76);  // 76 / (200 × 0.379147 × 0.01) = 100.2
    EXPECT_EQ(d.nColWidth[0], 100);
    EXPECT_EQ(d.nColWidth[1], 100);
    EXPECT_EQ(d.nColWidth[2], 300);
    ReportUndoRecord record;
    ASSERT_EQ(doc.BuildSizesUndo(widths, d.nRowHeight, record), 1);
    // The second number is the column and the third its old width. The row heights are passed as
    // their own old values, so they add no lines.
    EXPECT_EQ(record.text, QStringLiteral("0 0 300\n0 1 300\n"));
    doc.ApplySizesUndo(record);
    EXPECT_EQ(d.nColWidth, widths);
}
