// Inserting and deleting rows and columns: every array of the report changes at once, so that
// sizes, grid lines, formats, merge bounds, texts and the editing position stay consistent.

#include <algorithm>

#include "report/document/VoduDoc.h"

namespace {

// What rows and columns get without a reference to copy.
constexpr int32_t kWindowColour = 16777215;
constexpr int32_t kNewRowHeight = 70;
constexpr int32_t kNewColumnWidth = 300;

// Only the position is clamped: a position at or past the end appends, and a short list is never
// addressed beyond its size. The count is passed on unchanged, so callers check that it is
// positive.
template <class T>
void InsertCopies(QList<T>& list, qsizetype at, qsizetype count, const T& value) {
    list.insert(std::clamp<qsizetype>(at, 0, list.size()), count, value);
}

// Moves one merge bound after a deletion of `count` lines from `start` on.
void MoveBound(int32_t& bound, int start, int count, bool first) {
    const int behind = start + count;
    if (bound >= behind)
        bound -= count;
    else if (bound >= start)
        bound = first ? start : start - 1;
}

}  // namespace

// A start outside the report appends. The new rows copy height, colours, modes and grid lines from
// the reference row, which is the row at `start` or, when appending, the last one; texts begin
// empty. The row count is raised last, so the positions above are all reckoned in old rows.
void CVoduDoc::InsertRows(int start, int count) {
    CVoduData& d = m_data;
    if (count <= 0) return;
    const int columns = d.nColNum;
    if (start < 0 || start >= d.nRowNum) start = d.nRowNum;
    const int ref = d.nRowNum > 0 ? std::min(start, d.nRowNum - 1) : -1;
    if (ref >= 0) {
        // A block that reaches the reference row grows over the new rows.
        for (int i = 0; i < d.cellAlign.size(); ++i) {
            // A mode of 4 or more marks a merge across rows. With 2 rows inserted at row 3, a
            // block 3..5 becomes 3..7, 2..3 becomes 2..5, 4..6 becomes 6..8 and 1..2 stays. This
            // runs before the cell arrays grow, so the new cells copy bounds that are already
            // moved.
            if (d.cellAlign[i].y < 4) continue;
            if (d.cellMergeFrom[i].y > ref) d.cellMergeFrom[i].y += count;
            if (d.cellMergeTo[i].y >= ref) d.cellMergeTo[i].y += count;
        }
    }
    InsertCopies(d.nRowHeight, start, count, ref >= 0 ? d.nRowHeight[ref] : kNewRowHeight);

    // The grid has one point more per row than there are columns, and one row more than there are
    // rows, for the right and bottom edges.
    const int points = columns + 1;
    if (ref >= 0) {
        // Taken out as separate lists first, because each insert below shifts or reallocates the
        // grid. The copies go behind the reference row's own line, so appended rows still leave
        // the bottom line last.
        const QList<CIntPair> styles = d.gridStyle.mid(qsizetype(ref) * points, points);
        const QList<CIntPair> colours = d.gridColor.mid(qsizetype(ref) * points, points);
        for (int n = 0; n < count; ++n) {
            d.gridStyle.insert(qsizetype(ref + 1) * points, styles.size(), CIntPair{});
            d.gridColor.insert(qsizetype(ref + 1) * points, colours.size(), CIntPair{});
            std::copy(styles.begin(), styles.end(), d.gridStyle.begin() + (ref + 1) * points);
            std::copy(colours.begin(), colours.end(), d.gridColor.begin() + (ref + 1) * points);
        }
    } else {
        // Inserting at the front keeps the bottom line, if the grid already holds it, behind the
        // new rows.
        InsertCopies(d.gridStyle, 0, qsizetype(count) * points, CIntPair{1, 1});
        InsertCopies(d.gridColor, 0, qsizetype(count) * points,
                     CIntPair{CVoduContent::kGridGrey, CVoduContent::kGridGrey});
    }

    const qsizetype formatAt = ref >= 0 ? qsizetype(ref + 1) * columns : 0;
    // Each insert at the same position pushes the earlier ones to the right, so the columns run
    // backwards: c, b, a inserted in turn read a, b, c. The position lies behind the reference
    // row, whose own cells therefore do not move while they are copied.
    for (int n = 0; n < count; ++n)
        for (int c = columns - 1; c >= 0; --c) {
            const int source = ref >= 0 ? d.CellIndex(c, ref) : -1;
            d.cellBkColor.insert(formatAt, source >= 0 ? d.cellBkColor[source] : kWindowColour);
            d.cellAlign.insert(formatAt, source >= 0 ? d.cellAlign[source] : CIntPair{});
            d.cellMergeFrom.insert(formatAt, source >= 0 ? d.cellMergeFrom[source] : CIntPair{});
            d.cellMergeTo.insert(formatAt, source >= 0 ? d.cellMergeTo[source] : CIntPair{});
        }
    // Texts go in at `start`, not behind the reference row. With 2 rows inserted at row 1, the old
    // texts of row 1 move to row 3 and rows 1 and 2 are empty, while rows 1 to 3 all look like the
    // old row 1.
    InsertCopies(d.cellNumFmt, qsizetype(start) * columns, qsizetype(count) * columns,
                 CIntPair{2, 2});
    InsertCopies(d.cellText, qsizetype(start) * columns, qsizetype(count) * columns, QString());
    d.nRowNum += count;
}

// Works like InsertRows, with the column at `start` or the last one as reference. Because a column
// is spread over every row of the flat arrays, the grid and cell arrays are built anew and then
// swapped in.
void CVoduDoc::InsertColumns(int start, int count) {
    CVoduData& d = m_data;
    if (count <= 0) return;
    const int oldColumns = d.nColNum;
    if (start < 0 || start >= oldColumns) start = oldColumns;
    const int ref = oldColumns > 0 ? std::min(start, oldColumns - 1) : -1;
    if (ref >= 0) {
        for (int i = 0; i < d.cellAlign.size(); ++i) {
            if (d.cellAlign[i].x < 4) continue;
            if (d.cellMergeFrom[i].x > ref) d.cellMergeFrom[i].x += count;
            if (d.cellMergeTo[i].x >= ref) d.cellMergeTo[i].x += count;
        }
    }
    InsertCopies(d.nColWidth, start, count, ref >= 0 ? d.nColWidth[ref] : kNewColumnWidth);

    // Rebuilt row by row: grid rows (the bottom line included) and cell rows.
    const int oldPoints = oldColumns + 1;
    QList<CIntPair> styles, colours;
    // With 3 columns and 2 more inserted at column 1, the points 0 1 2 3 of a grid row become 0 1
    // 1 1 2 3. Without any column, the new points go before the single right edge point.
    for (int r = 0; r <= d.nRowNum; ++r) {
        const qsizetype base = qsizetype(r) * oldPoints;
        for (int c = 0; c < oldPoints; ++c) {
            if (ref < 0 && c == 0)
                for (int n = 0; n < count; ++n) {
                    styles.append({1, 1});
                    colours.append({CVoduContent::kGridGrey, CVoduContent::kGridGrey});
                }
            styles.append(d.gridStyle[base + c]);
            colours.append(d.gridColor[base + c]);
            if (c == ref)
                for (int n = 0; n < count; ++n) {
                    styles.append(d.gridStyle[base + c]);
                    colours.append(d.gridColor[base + c]);
                }
        }
    }
    d.gridStyle = styles;
    d.gridColor = colours;

    QList<int32_t> backgrounds;
    QList<CIntPair> align, from, to, numFmt;
    QList<QString> texts;
    for (int r = 0; r < d.nRowNum; ++r) {
        const qsizetype base = qsizetype(r) * oldColumns;
        // The loop goes one step past the last column so that appended columns, where `start`
        // equals the old count, still get their empty texts; it breaks off before reading a cell
        // there. In the example above the formats run 0 1 1 1 2 and the texts 0, empty, empty, 1,
        // 2.
        for (int c = 0; c <= oldColumns; ++c) {
            if (c == start)
                for (int n = 0; n < count; ++n) {
                    numFmt.append({2, 2});
                    texts.append(QString());
                }
            if (ref < 0 && c == 0)
                for (int n = 0; n < count; ++n) {
                    backgrounds.append(kWindowColour);
                    align.append(CIntPair{});
                    from.append(CIntPair{});
                    to.append(CIntPair{});
                }
            if (c == oldColumns) break;
            backgrounds.append(d.cellBkColor[base + c]);
            align.append(d.cellAlign[base + c]);
            from.append(d.cellMergeFrom[base + c]);
            to.append(d.cellMergeTo[base + c]);
            numFmt.append(d.cellNumFmt[base + c]);
            texts.append(d.cellText[base + c]);
            if (c == ref)
                for (int n = 0; n < count; ++n) {
                    backgrounds.append(d.cellBkColor[base + c]);
                    align.append(d.cellAlign[base + c]);
                    from.append(d.cellMergeFrom[base + c]);
                    to.append(d.cellMergeTo[base + c]);
                }
        }
    }
    d.cellBkColor = backgrounds;
    d.cellAlign = align;
    d.cellMergeFrom = from;
    d.cellMergeTo = to;
    d.cellNumFmt = numFmt;
    d.cellText = texts;
    d.nColNum += count;
}

// Deletes rows, columns or both in one call. A range that runs past the end is refused as a whole,
// not shortened, and nothing has changed at that point.
void CVoduDoc::DeleteRowsColumns(int startColumn, int startRow, int columnCount, int rowCount) {
    CVoduData& d = m_data;
    if (columnCount < 0 || rowCount < 0 || (columnCount == 0 && rowCount == 0)) return;
    if (startColumn < 0 || startRow < 0) return;
    if (startColumn >= d.nColNum && startRow >= d.nRowNum) return;
    if (columnCount > 0 && startColumn + columnCount > d.nColNum) return;
    if (rowCount > 0 && startRow + rowCount > d.nRowNum) return;

    // Rows go first, while the row length is still the old one; the column loops below then visit
    // only the rows that are left.
    if (rowCount > 0) {
        const qsizetype at = qsizetype(startRow) * d.nColNum;
        const qsizetype cells = qsizetype(rowCount) * d.nColNum;
        d.cellText.remove(at, cells);
        d.cellAlign.remove(at, cells);
        d.cellMergeFrom.remove(at, cells);
        d.cellMergeTo.remove(at, cells);
        d.cellBkColor.remove(at, cells);
        d.cellNumFmt.remove(at, cells);
        d.nRowHeight.remove(startRow, rowCount);
        // Each deleted row takes its top line; the line below the last one stays.
        const qsizetype points = qsizetype(d.nColNum) + 1;
        d.gridStyle.remove(startRow * points, rowCount * points);
        d.gridColor.remove(startRow * points, rowCount * points);
        d.nRowNum -= rowCount;
    }
    if (columnCount > 0) {
        // From the bottom up, so that the offsets of the rows still to come stay valid with the
        // old row length. In a 3 by 2 report, column 1 is removed at index 4 and then at 1; the
        // other way round, index 4 would already hold the next cell.
        for (int r = d.nRowNum - 1; r >= 0; --r) {
            const qsizetype at = qsizetype(r) * d.nColNum + startColumn;
            d.cellText.remove(at, columnCount);
            d.cellAlign.remove(at, columnCount);
            d.cellMergeFrom.remove(at, columnCount);
            d.cellMergeTo.remove(at, columnCount);
            d.cellBkColor.remove(at, columnCount);
            d.cellNumFmt.remove(at, columnCount);
        }
        d.nColWidth.remove(startColumn, columnCount);
        // Each deleted column takes its left line, in every grid row with the bottom line.
        for (int r = d.nRowNum; r >= 0; --r) {
            const qsizetype at = qsizetype(r) * (d.nColNum + 1) + startColumn;
            d.gridStyle.remove(at, columnCount);
            d.gridColor.remove(at, columnCount);
        }
        d.nColNum -= columnCount;
    }

    for (int i = 0; i < d.cellAlign.size(); ++i) {
        CIntPair& mode = d.cellAlign[i];
        CIntPair& from = d.cellMergeFrom[i];
        CIntPair& to = d.cellMergeTo[i];
        // The surviving cells of a block each carry its bounds, so each is adjusted alone. A block
        // shrunk to a single line is no longer merged: the mode drops back below 4, for example
        // from 6 to 2, and keeps the alignment part.
        if (mode.x >= 4) {
            MoveBound(from.x, startColumn, columnCount, true);
            MoveBound(to.x, startColumn, columnCount, false);
            if (from.x >= to.x) {
                mode.x %= 4;
                from.x = to.x = 0;
            }
        }
        if (mode.y >= 4) {
            MoveBound(from.y, startRow, rowCount, true);
            MoveBound(to.y, startRow, rowCount, false);
            if (from.y >= to.y) {
                mode.y %= 4;
                from.y = to.y = 0;
            }
        }
    }

    // A position inside the deleted range goes to `start` and is then held within the new size.
    // With 5 rows, deleting rows 3 and 4 moves position 4 to 3 and then to 2, the last row left.
    // An empty direction gives 0.
    const auto movePosition = [](int32_t& position, int start, int count, int size) {
        if (position >= start + count)
            position -= count;
        else if (position >= start)
            position = start;
        position = std::clamp(position, 0, std::max(size - 1, 0));
    };
    movePosition(d.nCurCol, startColumn, columnCount, d.nColNum);
    movePosition(d.nSelFromCol, startColumn, columnCount, d.nColNum);
    movePosition(d.nSelToCol, startColumn, columnCount, d.nColNum);
    movePosition(d.nCurRow, startRow, rowCount, d.nRowNum);
    movePosition(d.nSelFromRow, startRow, rowCount, d.nRowNum);
    movePosition(d.nSelToRow, startRow, rowCount, d.nRowNum);
    d.nSelMode = 0;
    // Rectangles of the old layout would select cells that moved.
    d.extraSelRects.clear();
}
