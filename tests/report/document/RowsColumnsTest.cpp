// Inserting and deleting rows and columns keeps every array of the report consistent.

#include <gtest/gtest.h>

#include "report/document/VoduDoc.h"

namespace {

// Every cell gets its own column and row as text, so a test can tell after an insert or delete
// where each cell came from.
void Resize(CVoduDoc& doc, int columns, int rows) {
    CVoduData& d = doc.GetData();
    d.nColNum = columns;
    d.nRowNum = rows;
    d.SizeArrays();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            d.cellText[d.CellIndex(c, r)] = QStringLiteral("%1,%2").arg(c).arg(r);
}

// The grid arrays have one row and one column more than the cells, because lines also run along
// the far edges: 2 columns by 5 rows make 10 cells but 3 × 6 = 18 grid points. An operation that
// misses one array shows up here as a wrong size.
void ExpectConsistent(const CVoduData& d) {
    const qsizetype cells = qsizetype(d.nRowNum) * d.nColNum;
    const qsizetype points = qsizetype(d.nRowNum + 1) * (d.nColNum + 1);
    EXPECT_EQ(d.cellText.size(), cells);
    EXPECT_EQ(d.cellAlign.size(), cells);
    EXPECT_EQ(d.cellMergeFrom.size(), cells);
    EXPECT_EQ(d.cellMergeTo.size(), cells);
    EXPECT_EQ(d.cellBkColor.size(), cells);
    EXPECT_EQ(d.cellNumFmt.size(), cells);
    EXPECT_EQ(d.gridStyle.size(), points);
    EXPECT_EQ(d.gridColor.size(), points);
    EXPECT_EQ(d.nRowHeight.size(), d.nRowNum);
    EXPECT_EQ(d.nColWidth.size(), d.nColNum);
}

// Writes the merge straight into the arrays, so the tests do not depend on SetAlignment. Every
// cell of the block needs the same range, given here in the y members, with 5 as the spanning mode
// for rows.
void MergeRows(CVoduData& d, int column, int top, int bottom) {
    for (int r = top; r <= bottom; ++r) {
        const int i = d.CellIndex(column, r);
        d.cellAlign[i].y = 5;
        d.cellMergeFrom[i].y = top;
        d.cellMergeTo[i].y = bottom;
    }
}

// The counterpart for columns uses the x members and mode 6.
void MergeColumns(CVoduData& d, int row, int left, int right) {
    for (int c = left; c <= right; ++c) {
        const int i = d.CellIndex(c, row);
        d.cellAlign[i].x = 6;
        d.cellMergeFrom[i].x = left;
        d.cellMergeTo[i].x = right;
    }
}

}  // namespace

TEST(RowsColumnsTest, InsertedRowsCopyTheReferenceRowsFormatsButNotItsText) {
    CVoduDoc doc;
    Resize(doc, 2, 5);
    CVoduData& d = doc.GetData();
    d.nRowHeight[3] = 123;
    d.cellBkColor[d.CellIndex(1, 3)] = 255;
    d.cellAlign[d.CellIndex(1, 3)] = {2, 1};
    d.gridStyle[d.GridIndex(1, 3)] = {2, 3};
    d.cellNumFmt[d.CellIndex(1, 3)] = {0, 0};
    // The rows go in before row 3, which also serves as the reference. The new ones are rows 3 and
    // 4, and the old rows 3 and 4 move to 5 and 6.
    doc.InsertRows(3, 2);
    ExpectConsistent(d);
    ASSERT_EQ(d.nRowNum, 7);
    for (int r : {3, 4}) {
        SCOPED_TRACE(r);
        EXPECT_EQ(d.CellText(1, r), QString());
        EXPECT_EQ(d.nRowHeight[r], 123);
        EXPECT_EQ(d.cellBkColor[d.CellIndex(1, r)], 255);
        EXPECT_EQ(d.cellAlign[d.CellIndex(1, r)], (CIntPair{2, 1}));
        EXPECT_EQ(d.gridStyle[d.GridIndex(1, r)], (CIntPair{2, 3}));
        // The number format is the one format that is not copied: new rows get 2 2, while the
        // moved reference row keeps its 0 0.
        EXPECT_EQ(d.cellNumFmt[d.CellIndex(1, r)], (CIntPair{2, 2}));
    }
    EXPECT_EQ(d.CellText(1, 5), QStringLiteral("1,3"));
    EXPECT_EQ(d.cellNumFmt[d.CellIndex(1, 5)], (CIntPair{0, 0}));
    EXPECT_EQ(d.CellText(0, 6), QStringLiteral("0,4"));
}

TEST(RowsColumnsTest, AppendingBelowABlockMergedOverTheLastRowsGrowsIt) {
    CVoduDoc doc;
    Resize(doc, 2, 5);
    CVoduData& d = doc.GetData();
    MergeRows(d, 0, 3, 4);
    // A start of -1 appends at the end. The block over rows 3 and 4 touches the last row, so the
    // new row 5 joins it, and the old cells must get the new end as well.
    doc.InsertRows(-1, 1);
    ExpectConsistent(d);
    for (int r = 3; r <= 5; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(d.cellAlign[d.CellIndex(0, r)].y, 5);
        EXPECT_EQ(d.cellMergeFrom[d.CellIndex(0, r)].y, 3);
        EXPECT_EQ(d.cellMergeTo[d.CellIndex(0, r)].y, 5);
    }
}

TEST(RowsColumnsTest, AReportWithoutRowsOrColumnsGetsTheFixedNewValues) {
    CVoduDoc doc;
    CVoduData& d = doc.GetData();
    // There is no reference row or column to copy from, and while the rows are inserted there are
    // no columns either. The arrays still have to fit once the columns follow.
    doc.InsertRows(0, 2);
    doc.InsertColumns(0, 3);
    ExpectConsistent(d);
    EXPECT_EQ(d.nRowHeight, (QList<int32_t>{70, 70}));
    EXPECT_EQ(d.nColWidth, (QList<int32_t>{300, 300, 300}));
    for (int i = 0; i < d.cellBkColor.size(); ++i) EXPECT_EQ(d.cellBkColor[i], 16777215);
    for (const CIntPair& p : d.gridStyle) EXPECT_EQ(p, (CIntPair{1, 1}));
    for (const CIntPair& p : d.gridColor) EXPECT_EQ(p, (CIntPair{12632256, 12632256}));
    // A count of 0 changes nothing.
    doc.InsertRows(0, 0);
    EXPECT_EQ(d.nRowNum, 2);
}

TEST(RowsColumnsTest, InsertedColumnsCopyTheReferenceColumnAndGrowBlocks) {
    CVoduDoc doc;
    Resize(doc, 4, 2);
    CVoduData& d = doc.GetData();
    d.nColWidth[1] = 111;
    d.gridStyle[d.GridIndex(1, 2)] = {0, 3};  // bottom line under column 1
    MergeColumns(d, 0, 1, 2);
    doc.InsertColumns(1, 2);
    ExpectConsistent(d);
    // Inserting two columns before column 1 makes them columns 1 and 2 with its width 111, and the
    // old column 1 becomes column 3.
    EXPECT_EQ(d.nColWidth, (QList<int32_t>{300, 111, 111, 111, 300, 300}));
    // Grid row 2 is the edge below the last of the two rows. It belongs to no cell row, so a copy
    // that stops at the cell rows would lose this line.
    EXPECT_EQ(d.gridStyle[d.GridIndex(2, 2)], (CIntPair{0, 3}));
    EXPECT_EQ(d.CellText(3, 1), QStringLiteral("1,1"));
    EXPECT_EQ(d.CellText(1, 1), QString());
    EXPECT_EQ(d.cellMergeFrom[d.CellIndex(1, 0)].x, 1);
    // The block began at the insert position. The new columns join it instead of pushing it right,
    // so 1 to 2 becomes 1 to 4.
    EXPECT_EQ(d.cellMergeTo[d.CellIndex(1, 0)].x, 4);
    EXPECT_EQ(d.cellAlign[d.CellIndex(2, 0)].x, 6);
}

TEST(RowsColumnsTest, DeletingColumnsShrinksOrUnmergesBlocks) {
    const struct {
        int start, count;
        int32_t mode, from, to;
    } cases[] = {
        {2, 2, 6, 2, 4},  // a block over 3-6 loses column 3 and shifts
        {2, 4, 2, 0, 0},  // only column 6 is left, now at 2: unmerged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CVoduDoc doc;
        Resize(doc, 8, 2);
        CVoduData& d = doc.GetData();
        MergeColumns(d, 1, 3, 6);
        // The arguments are start column, start row, number of columns and number of rows. Only
        // row 1 is merged.
        doc.DeleteRowsColumns(c.start, 0, c.count, 0);
        ExpectConsistent(d);
        // In both cases column 2 holds the first cell that survives from the block. After deleting
        // 2 and 3 it is the old column 4, with 5 and 6 behind it, hence 2 to 4. A single remaining
        // cell cannot span, so it loses the mode and the range.
        EXPECT_EQ(d.cellAlign[d.CellIndex(2, 1)].x, c.mode);
        EXPECT_EQ(d.cellMergeFrom[d.CellIndex(2, 1)].x, c.from);
        EXPECT_EQ(d.cellMergeTo[d.CellIndex(2, 1)].x, c.to);
    }
}

TEST(RowsColumnsTest, DeletingARowTakesItsTopLineAndMovesTheCurrentCell) {
    CVoduDoc doc;
    Resize(doc, 2, 5);
    CVoduData& d = doc.GetData();
    d.nRowHeight = {10, 11, 12, 13, 14};
    d.gridStyle[d.GridIndex(0, 2)].y = 2;  // line between rows 1 and 2
    d.gridStyle[d.GridIndex(0, 3)].y = 3;  // line between rows 2 and 3
    d.nCurRow = 2;
    d.nSelMode = 2;
    doc.DeleteRowsColumns(0, 2, 0, 1);
    ExpectConsistent(d);
    EXPECT_EQ(d.nRowHeight, (QList<int32_t>{10, 11, 13, 14}));
    // The line above row 2 goes with the row. The line between rows 2 and 3 moves up with the old
    // row 3 and now lies between rows 1 and 2.
    EXPECT_EQ(d.gridStyle[d.GridIndex(0, 2)].y, 3);
    EXPECT_EQ(d.CellText(0, 2), QStringLiteral("0,3"));
    // The index stays 2 and now means the old row 3. The block selection is dropped, since its
    // corners may no longer fit.
    EXPECT_EQ(d.nCurRow, 2);
    EXPECT_EQ(d.nSelMode, 0);
    // Four rows are left, and rows 2 and 3 go. The current row 3 would lie outside the report, so
    // it is pulled back to 1.
    d.nCurRow = 3;
    doc.DeleteRowsColumns(0, 2, 0, 2);
    EXPECT_EQ(d.nCurRow, 1);  // the new last row
}

TEST(RowsColumnsTest, RefusedDeletesChangeNothing) {
    // On a report of 4 by 4 these are rows 3 to 5 and columns 3 to 4, which run past the end, then
    // no count at all, a negative start, a negative column count beside a valid row count, and a
    // start outside. None is cut down to the part that would fit.
    const struct {
        int col, row, cols, rows;
    } cases[] = {{0, 3, 0, 3},  {3, 0, 2, 0},  {0, 0, 0, 0},
                 {-1, 0, 1, 0}, {0, 0, -1, 1}, {5, 5, 1, 1}};
    for (const auto& c : cases) {
        CVoduDoc doc;
        Resize(doc, 4, 4);
        const QList<QString> texts = doc.GetData().cellText;
        doc.DeleteRowsColumns(c.col, c.row, c.cols, c.rows);
        EXPECT_EQ(doc.GetData().nRowNum, 4);
        EXPECT_EQ(doc.GetData().nColNum, 4);
        EXPECT_EQ(doc.GetData().cellText, texts);
    }
}
