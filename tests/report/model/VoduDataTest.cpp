// The report data block: initial values, copies, cell layers and the block texts that undo
// records and the clipboard carry.

#include <gtest/gtest.h>

#include "report/model/VoduData.h"

namespace {

// Two control characters with different jobs: 0x01 parts the layers inside one cell text, and 0x03
// in a block stands for a cell that keeps its text.
const QChar kCellSeparator(0x01);
const QString kSame(QChar(0x03));

// A report of the size whose cell (c, r) holds "c,r".
CVoduData Numbered(int columns, int rows) {
    CVoduData data;
    // SizeArrays takes no arguments, so both counts must be set before it is called and before a
    // cell is written.
    data.nColNum = columns;
    data.nRowNum = rows;
    data.SizeArrays();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            data.cellText[data.CellIndex(c, r)] = QStringLiteral("%1,%2").arg(c).arg(r);
    return data;
}

TEST(VoduDataTest, ANewReportHasTheInitialValues) {
    const CVoduData data;
    EXPECT_EQ(data.nRowNum, 0);
    EXPECT_EQ(data.nColNum, 0);
    // The grid lists already hold one pair although the report has no rows or columns.
    EXPECT_EQ(data.gridStyle, (QList<CIntPair>{{1, 1}}));
    EXPECT_EQ(data.gridColor, (QList<CIntPair>{{12632256, 12632256}}));
    EXPECT_EQ(data.rectBound, (CIntRect{200, 250, 200, 200}));
    EXPECT_EQ(data.rectStatic, (CIntRect{1, 2, 1, 1}));
    EXPECT_EQ(data.sizePaper, (CIntPair{2100, 2970}));
    EXPECT_EQ(data.nScrFact, 100);
    EXPECT_EQ(data.nLpFact, 100);
    EXPECT_EQ(data.sCopyRight, "Vodu-> 1.0");
    EXPECT_EQ(data.variables.variables.GetSize(), 0);
    EXPECT_EQ(data.variables.nSoft, 3);
}

TEST(VoduDataTest, CopiesTakeEverythingButTheVariables) {
    CVoduData source = Numbered(2, 2);
    source.sNa = QStringLiteral("资产负债表");
    source.variables.variables.Add(CVariable("#s", "1", 4, ""));
    CVoduData target;
    // The target gets a variable of its own, so the test can tell keeping it from clearing it or
    // taking over #s.
    target.variables.variables.Add(CVariable("#t", "2", 4, ""));

    target = source;
    EXPECT_EQ(target.sNa, source.sNa);
    EXPECT_EQ(target.cellText, source.cellText);
    ASSERT_EQ(target.variables.variables.GetSize(), 1);
    EXPECT_EQ(target.variables.variables[0].name, "#t");

    // A copy by constructor has no earlier variables to keep, so it starts with none.
    const CVoduData copy(source);
    EXPECT_EQ(copy.cellText, source.cellText);
    EXPECT_EQ(copy.variables.variables.GetSize(), 0);
}

TEST(VoduDataTest, LayersAreSplitAtTheSeparator) {
    // The two separators in a row give an empty layer 2. It must keep its place, or D would move
    // up from layer 3.
    const QString four =
        QStringLiteral("A") + kCellSeparator + "B" + kCellSeparator + kCellSeparator + "D";
    EXPECT_EQ(CVoduData::GetLayer(four, 0), "A");
    EXPECT_EQ(CVoduData::GetLayer(four, 1), "B");
    EXPECT_EQ(CVoduData::GetLayer(four, 2), "");
    EXPECT_EQ(CVoduData::GetLayer(four, 3), "D");
    // A text without a separator is layer 0 as a whole. The higher layers read as empty, not as
    // the same text.
    for (int layer = 1; layer <= 3; ++layer)
        EXPECT_EQ(CVoduData::GetLayer(QStringLiteral("只有母表"), layer), "") << layer;
    EXPECT_EQ(CVoduData::GetLayer(QStringLiteral("只有母表"), 0), "只有母表");
}

TEST(VoduDataTest, PastingABlockReturnsWhatPastingBackRestores) {
    CVoduData data = Numbered(3, 3);
    const CVoduData before = data;
    // Cell (1,1) keeps its text through 0x03, cell (2,1) is given its own text again.
    const QString block = QStringLiteral("x\ty\n") + kSame + "\t2,1\n";
    // The block goes in with its top left cell at column 1, row 0, and the former texts come back
    // in the same form. Cell (2,1) got the text it already had, so it returns as 0x03 just like
    // the cell that was kept.
    const QString undo = data.PasteBlockText(block, 1, 0);
    EXPECT_EQ(data.CellText(1, 0), "x");
    EXPECT_EQ(data.CellText(2, 0), "y");
    EXPECT_EQ(data.CellText(1, 1), "1,1");
    EXPECT_EQ(undo, QStringLiteral("1,0\t2,0\n") + kSame + "\t" + kSame + "\n");

    data.PasteBlockText(undo, 1, 0);
    EXPECT_EQ(data.cellText, before.cellText);
}

TEST(VoduDataTest, PastingSkipsCellsBeyondTheReport) {
    CVoduData data = Numbered(2, 2);
    // Of the 3 by 3 block put at (1,1) of a 2 by 2 report, just "a" falls inside.
    const QString undo = data.PasteBlockText(QStringLiteral("a\tb\tc\nd\te\tf\ng\th\ti\n"), 1, 1);
    EXPECT_EQ(data.CellText(1, 1), "a");
    EXPECT_EQ(data.CellText(0, 1), "0,1");
    EXPECT_EQ(undo, "1,1\n");  // one column and one row inside: no TAB
    // Without a line feed a block has no rows and changes nothing.
    EXPECT_EQ(data.PasteBlockText(QStringLiteral("p\tq"), 0, 0), "");
    EXPECT_EQ(data.CellText(0, 0), "0,0");
}

TEST(VoduDataTest, TheChangedBlockCoversTheDifferingCells) {
    const CVoduData before = Numbered(5, 6);
    CVoduData after = before;
    // The odd starting value shows that rect is left untouched when nothing differs, so a caller
    // must look at the text first.
    CIntRect rect{-7, -7, -7, -7};
    EXPECT_EQ(after.GetChangedBlockText(before, rect), "");
    EXPECT_EQ(rect, (CIntRect{-7, -7, -7, -7}));

    after.cellText[after.CellIndex(1, 1)] = "B2";  // B2
    after.cellText[after.CellIndex(3, 4)] = "D5";  // D5
    // The block spans columns 1 to 3 and rows 1 to 4, twelve cells for two changes. It carries the
    // old texts of those two and 0x03 for the other ten, so pasting it cannot disturb unchanged
    // cells.
    const QString block = after.GetChangedBlockText(before, rect);
    EXPECT_EQ(rect, (CIntRect{1, 1, 3, 4}));
    QString expected;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c) {
            const bool changed = (c == 1 && r == 1) || (c == 3 && r == 4);
            expected += changed ? before.CellText(c, r) : kSame;
            expected += c < 3 ? u'\t' : u'\n';
        }
    EXPECT_EQ(block, expected);
    // Pasted over the changed report it undoes the change.
    after.PasteBlockText(block, rect.left, rect.top);
    EXPECT_EQ(after.cellText, before.cellText);
}

}  // namespace
