// The selection operations of the report document: which cells are selected, and reading and
// setting the alignment, merging, lines, number formats and sizes of the selected blocks.

#include <algorithm>

#include "core/files/FileTools.h"
#include "report/document/VoduDoc.h"

namespace {

// Screen pixels per tenth of a millimetre at zoom 100 %, in both directions.
constexpr double kPxPerTenthMm = 0.379147;

// Columns and rows are ordered independently, so a selection drawn in any direction works: from
// column 5, row 2 to column 3, row 7 gives left 3, top 2, right 5, bottom 7.
CIntRect Normalised(int fromCol, int fromRow, int toCol, int toRow) {
    return {std::min(fromCol, toCol), std::min(fromRow, toRow), std::max(fromCol, toCol),
            std::max(fromRow, toRow)};
}

QString VisibleText(QString text) {
    int count = int(text.size()) * 2 + 2;
    CFileTools::StripEscapeCodes(text, count);
    return text;
}

}  // namespace

// The list is never empty: the main block, or the current cell outside mode 2, comes last, after
// the extra blocks. Blocks may overlap or reach past the grid, so callers clip them and must cope
// with meeting a cell twice.
QList<CIntRect> CVoduDoc::SelectionBlocks() const {
    const CVoduData& d = m_data;
    QList<CIntRect> blocks = d.extraSelRects;
    if (d.nSelMode == 2)
        blocks.append(Normalised(d.nSelFromCol, d.nSelFromRow, d.nSelToCol, d.nSelToRow));
    else
        blocks.append({d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow});
    return blocks;
}

// A negative row stands for a column header, a negative column for a row header, and both for the
// corner. A header is hit only if the block spans the full length: in a report of 10 rows, a block
// over rows 0 to 9 hits its column headers, one over rows 0 to 8 does not.
int CVoduDoc::HitTestBlock(const CIntRect& rect, int column, int row) const {
    const CVoduData& d = m_data;
    const bool allRows = rect.top <= 0 && rect.bottom >= d.nRowNum - 1;
    const bool allColumns = rect.left <= 0 && rect.right >= d.nColNum - 1;
    const bool hasColumn = column >= rect.left && column <= rect.right;
    const bool hasRow = row >= rect.top && row <= rect.bottom;
    if (column < 0 && row < 0) return allRows && allColumns;
    if (row < 0) return allRows && hasColumn;
    if (column < 0) return allColumns && hasRow;
    return hasColumn && hasRow;
}

// Outside mode 2 the answer is 0 even for the current cell, although SelectionBlocks would list
// it.
int CVoduDoc::IsCellSelected(int column, int row) const {
    if (m_data.nSelMode != 2) return 0;
    for (const CIntRect& block : SelectionBlocks())
        if (HitTestBlock(block, column, row)) return 1;
    return 0;
}

// Returns 1 only when a plain click has dropped extra blocks. A click with shift leaves the
// selection data untouched.
int CVoduDoc::OnSelectClick(int column, int row, bool shift, bool ctrl) {
    CVoduData& d = m_data;
    if (shift) return 0;
    if (!ctrl) {
        const bool had = !d.extraSelRects.isEmpty();
        d.extraSelRects.clear();
        return had ? 1 : 0;
    }
    d.nSelMode = 2;
    // The main block has to be saved among the extra ones before the next two lines overwrite it
    // with the clicked cell, which starts a new main block.
    d.extraSelRects.append(Normalised(d.nSelFromCol, d.nSelFromRow, d.nSelToCol, d.nSelToRow));
    d.nSelFromCol = d.nSelToCol = column;
    d.nSelFromRow = d.nSelToRow = row;
    return 0;
}

void CVoduDoc::ClampBlock() {
    CVoduData& d = m_data;
    const auto clamp = [](int32_t& value, int count) {
        // With a count of 0 the upper bound becomes 0 instead of -1, because std::clamp needs a
        // lower bound that is not above the upper one.
        value = std::clamp(value, 0, std::max(count - 1, 0));
    };
    clamp(d.nSelFromCol, d.nColNum);
    clamp(d.nSelToCol, d.nColNum);
    clamp(d.nSelFromRow, d.nRowNum);
    clamp(d.nSelToRow, d.nRowNum);
}

// --- Alignment and merging --------------------------------------------------------------------

void CVoduDoc::GetAlignmentState(CIntPair& pair, int& sameH, int& sameV, int& severalRects) {
    CVoduData& d = m_data;
    severalRects = 0;
    if (d.nRowNum <= 0 || d.nColNum <= 0) {
        pair = {};
        sameH = sameV = 1;
        return;
    }
    if (d.nSelMode != 2) {
        if (!d.IsCellInside(d.nCurCol, d.nCurRow)) {
            pair = {};
            sameH = sameV = 1;
            return;
        }
        pair = d.cellAlign[d.CellIndex(d.nCurCol, d.nCurRow)];
        // Values from 4 up mark a merged axis, so a single merged cell reports its alignment as
        // not uniform.
        sameH = pair.x < 4 ? 1 : 0;
        sameV = pair.y < 4 ? 1 : 0;
        return;
    }
    // This changes the stored selection. The From corner is used as an index on the next line and
    // must lie inside the grid; the check for an empty report above makes that possible.
    ClampBlock();
    pair = d.cellAlign[d.CellIndex(d.nSelFromCol, d.nSelFromRow)];
    sameH = sameV = 1;
    // The cells of all blocks, extra ones included, are compared with the From corner of the main
    // block. The flags start at 1 and can only be cleared.
    for (const CIntRect& block : SelectionBlocks())
        for (int r = std::max(block.top, 0); r <= std::min(block.bottom, d.nRowNum - 1); ++r)
            for (int c = std::max(block.left, 0); c <= std::min(block.right, d.nColNum - 1); ++c) {
                const CIntPair& cell = d.cellAlign[d.CellIndex(c, r)];
                if (cell.x != pair.x) sameH = 0;
                if (cell.y != pair.y) sameV = 0;
            }
    severalRects = d.extraSelRects.isEmpty() ? 0 : 1;
}

// In mode 2 the result is 1 whenever the blocks were processed, even if the values were the same
// already; for a single cell it is 1 only on a real change.
int CVoduDoc::SetAlignment(int horizontal, int vertical, bool applyH, bool applyV) {
    CVoduData& d = m_data;
    if (d.nRowNum <= 0 || d.nColNum <= 0) return 0;
    if (d.nSelMode == 2) {
        // A merge is refused while there are extra blocks, before anything has been touched.
        if (!d.extraSelRects.isEmpty() &&
            ((horizontal >= 4 && applyH) || (vertical >= 4 && applyV)))
            return 0;
        for (const CIntRect& block : SelectionBlocks()) {
            // Old merges go first. One may reach beyond the selection, and its outer cells would
            // otherwise keep a merge range whose inner cells have been given other values.
            UnmergeInRect(block, applyH, applyV);
            SetAlignmentInRect(horizontal, vertical, block, applyH, applyV);
        }
        return 1;
    }
    if (!d.IsCellInside(d.nCurCol, d.nCurRow)) return 0;
    const int index = d.CellIndex(d.nCurCol, d.nCurRow);
    CIntPair pair = d.cellAlign[index];
    // A single cell cannot be merged, so a merge mode is reduced to the plain value beneath it: 5
    // becomes 1 and 4 becomes 0.
    if (applyH) pair.x = horizontal % 4;
    if (applyV) pair.y = vertical % 4;
    // Compared before unmerging, so that a call without effect leaves the cell alone. A merged
    // cell does not stop here on an applied axis, as the reduced value is below 4.
    if (pair == d.cellAlign[index]) return 0;
    UnmergeCellBlock(d.nCurCol, d.nCurRow, applyH, applyV);
    d.cellAlign[index] = pair;
    return 1;
}

void CVoduDoc::UnmergeCellBlock(int column, int row, bool applyH, bool applyV) {
    CVoduData& d = m_data;
    if (!d.IsCellInside(column, row)) return;
    const int index = d.CellIndex(column, row);
    // Mode and range are copied, not referenced, because the loop below clears the entries they
    // come from.
    const CIntPair mode = d.cellAlign[index];
    const bool mergedH = applyH && mode.x >= 4;
    const bool mergedV = applyV && mode.y >= 4;
    if (!mergedH && !mergedV) return;
    const CIntPair from = d.cellMergeFrom[index];
    const CIntPair to = d.cellMergeTo[index];
    // The stored range counts only on an axis that is merged; on the other axis the block is just
    // this cell's column or row. A cell at column 3, row 2, merged horizontally from 2 to 4 and
    // not vertically, gives columns 2 to 4 of row 2.
    const int left = mode.x >= 4 ? from.x : column;
    const int right = mode.x >= 4 ? to.x : column;
    const int top = mode.y >= 4 ? from.y : row;
    const int bottom = mode.y >= 4 ? to.y : row;
    for (int r = std::max(top, 0); r <= std::min(bottom, d.nRowNum - 1); ++r)
        for (int c = std::max(left, 0); c <= std::min(right, d.nColNum - 1); ++c) {
            const int i = d.CellIndex(c, r);
            // An axis that is not applied keeps both its alignment and its merge range.
            if (applyH) {
                d.cellAlign[i].x = 0;
                d.cellMergeFrom[i].x = d.cellMergeTo[i].x = 0;
            }
            if (applyV) {
                d.cellAlign[i].y = 0;
                d.cellMergeFrom[i].y = d.cellMergeTo[i].y = 0;
            }
        }
}

void CVoduDoc::UnmergeInRect(const CIntRect& rect, bool applyH, bool applyV) {
    CVoduData& d = m_data;
    for (int r = std::max(rect.top, 0); r <= std::min(rect.bottom, d.nRowNum - 1); ++r)
        for (int c = std::max(rect.left, 0); c <= std::min(rect.right, d.nColNum - 1); ++c) {
            // Read anew for each cell: the first cell met of a merged block clears the whole
            // block, so its other cells no longer ask for it.
            const CIntPair mode = d.cellAlign[d.CellIndex(c, r)];
            if ((applyH && mode.x >= 4) || (applyV && mode.y >= 4))
                UnmergeCellBlock(c, r, applyH, applyV);
        }
}

void CVoduDoc::SetAlignmentInRect(int horizontal, int vertical, const CIntRect& rect, bool applyH,
                                  bool applyV) {
    CVoduData& d = m_data;
    for (int r = std::max(rect.top, 0); r <= std::min(rect.bottom, d.nRowNum - 1); ++r)
        for (int c = std::max(rect.left, 0); c <= std::min(rect.right, d.nColNum - 1); ++c) {
            const int i = d.CellIndex(c, r);
            if (applyH) {
                d.cellAlign[i].x = horizontal;
                // Each cell of a merge stores the range of the whole block, which lets
                // UnmergeCellBlock start from any of them. Merging columns 2 to 4 writes from 2
                // and to 4 into all three; a plain alignment resets the range to 0.
                d.cellMergeFrom[i].x = horizontal >= 4 ? rect.left : 0;
                d.cellMergeTo[i].x = horizontal >= 4 ? rect.right : 0;
            }
            if (applyV) {
                d.cellAlign[i].y = vertical;
                d.cellMergeFrom[i].y = vertical >= 4 ? rect.top : 0;
                d.cellMergeTo[i].y = vertical >= 4 ? rect.bottom : 0;
            }
        }
}

// --- Lines ---------------------------------------------------------------------------------------

namespace {

// The block the lines operations work on: the main block in mode 2, else the current cell;
// false when there is none inside the report.
bool LinesBlock(const CVoduData& d, CIntRect& block) {
    if (d.nRowNum <= 0 || d.nColNum <= 0) return false;
    // Line operations handle one block only, so with extra blocks in mode 2 both the query and the
    // change do nothing.
    if (d.nSelMode == 2 && !d.extraSelRects.isEmpty()) return false;
    block = d.nSelMode == 2 ? Normalised(d.nSelFromCol, d.nSelFromRow, d.nSelToCol, d.nSelToRow)
                            : CIntRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    // Cuts the block to the grid, for example columns 2 to 9 of a report with 4 columns to 2 to 3.
    // The check for an empty report must come first, or the upper bound would be -1.
    block.left = std::clamp(block.left, 0, d.nColNum - 1);
    block.right = std::clamp(block.right, 0, d.nColNum - 1);
    block.top = std::clamp(block.top, 0, d.nRowNum - 1);
    block.bottom = std::clamp(block.bottom, 0, d.nRowNum - 1);
    return true;
}

}  // namespace

// Edges are numbered 0 left, 1 top, 2 right and 3 bottom, the order SetLines uses as well. When 0
// is returned the state has not been filled in.
int CVoduDoc::GetLinesState(LinesState& s) const {
    const CVoduData& d = m_data;
    CIntRect b;
    if (!LinesBlock(d, b)) return 0;
    const auto point = [&](int column, int row) { return d.GridIndex(column, row); };
    // Samples: x is the line down from a point, y the line right of it.
    const int samples[4] = {point(b.left, b.top), point(b.left, b.top),
                            point(b.right + 1, b.bottom), point(b.right, b.bottom + 1)};
    for (int e = 0; e < 4; ++e) {
        // Left and right edges are made of vertical lines, held in x; top and bottom are
        // horizontal, held in y.
        const bool vertical = e == 0 || e == 2;
        s.styles[e] = vertical ? d.gridStyle[samples[e]].x : d.gridStyle[samples[e]].y;
        s.colours[e] = vertical ? d.gridColor[samples[e]].x : d.gridColor[samples[e]].y;
        s.sameStyle[e] = s.sameColour[e] = 1;
    }
    const bool hasInner = b.bottom > b.top || b.right > b.left;
    // One sample stands for all inner lines: the first horizontal one if there are several rows,
    // else the first vertical one. Lines of both directions are later compared with it, so the
    // inner style is uniform only if they all agree.
    if (b.bottom > b.top) {
        s.innerStyle = d.gridStyle[point(b.left, b.top + 1)].y;
        s.innerColour = d.gridColor[point(b.left, b.top + 1)].y;
    } else if (b.right > b.left) {
        s.innerStyle = d.gridStyle[point(b.left + 1, b.top)].x;
        s.innerColour = d.gridColor[point(b.left + 1, b.top)].x;
    } else {
        // A single cell has no inner lines. It gets these fixed values, and the flags below are
        // set to 0.
        s.innerStyle = 1;
        s.innerColour = CVoduContent::kGridGrey;
    }
    s.sameInnerStyle = s.sameInnerColour = hasInner ? 1 : 0;
    const auto compare = [&](int index, bool vertical, int32_t style, int32_t colour,
                             int& sameStyle, int& sameColour) {
        if ((vertical ? d.gridStyle[index].x : d.gridStyle[index].y) != style) sameStyle = 0;
        if ((vertical ? d.gridColor[index].x : d.gridColor[index].y) != colour) sameColour = 0;
    };
    for (int r = b.top; r <= b.bottom; ++r) {
        compare(point(b.left, r), true, s.styles[0], s.colours[0], s.sameStyle[0], s.sameColour[0]);
        compare(point(b.right + 1, r), true, s.styles[2], s.colours[2], s.sameStyle[2],
                s.sameColour[2]);
        // Starts one column in, because the line at the left column is the outer edge compared
        // above; the row loop further down skips the top edge in the same way.
        for (int c = b.left + 1; c <= b.right; ++c)
            compare(point(c, r), true, s.innerStyle, s.innerColour, s.sameInnerStyle,
                    s.sameInnerColour);
    }
    for (int c = b.left; c <= b.right; ++c) {
        compare(point(c, b.top), false, s.styles[1], s.colours[1], s.sameStyle[1], s.sameColour[1]);
        compare(point(c, b.bottom + 1), false, s.styles[3], s.colours[3], s.sameStyle[3],
                s.sameColour[3]);
        for (int r = b.top + 1; r <= b.bottom; ++r)
            compare(point(c, r), false, s.innerStyle, s.innerColour, s.sameInnerStyle,
                    s.sameInnerColour);
    }
    s.background = d.cellBkColor[d.CellIndex(b.left, b.top)];
    s.sameBackground = 1;
    for (int r = b.top; r <= b.bottom; ++r)
        for (int c = b.left; c <= b.right; ++c)
            if (d.cellBkColor[d.CellIndex(c, r)] != s.background) s.sameBackground = 0;
    return 1;
}

void CVoduDoc::SetLines(const LinesChange& ch) {
    CVoduData& d = m_data;
    CIntRect b;
    if (!LinesBlock(d, b)) return;
    // Walks grid points, not cells, hence one more row and column than the block has: the right
    // and bottom edges hang on those extra points.
    for (int r = b.top; r <= b.bottom + 1; ++r)
        for (int c = b.left; c <= b.right + 1; ++c) {
            const int i = d.GridIndex(c, r);
            // The vertical segment below the point lies inside the block's rows only.
            if (r <= b.bottom) {
                // For a block over columns 2 to 3, point column 2 is the left edge, 3 is an inner
                // line (-1) and 4 is the right edge.
                const int edge = c == b.left ? 0 : c == b.right + 1 ? 2 : -1;
                const bool applyStyle = edge >= 0 ? ch.applyStyle[edge] : ch.applyInnerStyle;
                const bool applyColour = edge >= 0 ? ch.applyColour[edge] : ch.applyInnerColour;
                if (applyStyle) d.gridStyle[i].x = edge >= 0 ? ch.styles[edge] : ch.innerStyle;
                if (applyColour) d.gridColor[i].x = edge >= 0 ? ch.colours[edge] : ch.innerColour;
            }
            // The horizontal segment runs to the right of its point, so the extra last column has
            // none that belongs to the block.
            if (c <= b.right) {
                const int edge = r == b.top ? 1 : r == b.bottom + 1 ? 3 : -1;
                const bool applyStyle = edge >= 0 ? ch.applyStyle[edge] : ch.applyInnerStyle;
                const bool applyColour = edge >= 0 ? ch.applyColour[edge] : ch.applyInnerColour;
                if (applyStyle) d.gridStyle[i].y = edge >= 0 ? ch.styles[edge] : ch.innerStyle;
                if (applyColour) d.gridColor[i].y = edge >= 0 ? ch.colours[edge] : ch.innerColour;
            }
            // Backgrounds belong to cells, so the extra points are left out; they would address
            // cells beyond the block.
            if (ch.applyBackground && r <= b.bottom && c <= b.right)
                d.cellBkColor[d.CellIndex(c, r)] = ch.background;
        }
}

// --- Number formats ---------------------------------------------------------------------------

void CVoduDoc::GetNumberFormatState(CIntPair& pair, int& same) const {
    const CVoduData& d = m_data;
    // The reference is the current cell, even if it lies outside the selected blocks. Without a
    // valid current cell the pair 2, 2 takes its place.
    pair = d.IsCellInside(d.nCurCol, d.nCurRow) ? d.cellNumFmt[d.CellIndex(d.nCurCol, d.nCurRow)]
                                                : CIntPair{2, 2};
    same = 1;
    for (const CIntRect& block : SelectionBlocks())
        for (int r = std::max(block.top, 0); r <= std::min(block.bottom, d.nRowNum - 1); ++r)
            for (int c = std::max(block.left, 0); c <= std::min(block.right, d.nColNum - 1); ++c)
                if (!(d.cellNumFmt[d.CellIndex(c, r)] == pair)) same = 0;
}

// Returns the replaced formats as lines of column, row, minimum and maximum, which
// ApplyNumberFormatText can read to restore them. An empty result means that nothing changed.
QString CVoduDoc::SetNumberFormat(int minimum, int maximum, bool apply) {
    if (!apply) return QString();
    CVoduData& d = m_data;
    QString old;
    const CIntPair pair{minimum, maximum};
    for (const CIntRect& block : SelectionBlocks())
        for (int r = std::max(block.top, 0); r <= std::min(block.bottom, d.nRowNum - 1); ++r)
            for (int c = std::max(block.left, 0); c <= std::min(block.right, d.nColNum - 1); ++c) {
                CIntPair& cell = d.cellNumFmt[d.CellIndex(c, r)];
                // Besides saving work, this keeps a cell in overlapping blocks from being noted
                // twice: at the second visit it already has the new format, which must not be
                // recorded as the old one.
                if (cell == pair) continue;
                old += QStringLiteral("%1 %2 %3 %4\n").arg(c).arg(r).arg(cell.x).arg(cell.y);
                cell = pair;
            }
    return old;
}

// Returns the formats it replaced in the same form, so the result can be passed back in to reverse
// the step, provided each cell stands on one line only.
QString CVoduDoc::ApplyNumberFormatText(const QString& text) {
    CVoduData& d = m_data;
    QString old;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
        // Lines without a readable column and row inside the report are skipped; the remaining
        // lines still take effect.
        if (parts.size() < 2) continue;
        bool okColumn = false;
        bool okRow = false;
        const int column = parts[0].toInt(&okColumn);
        const int row = parts[1].toInt(&okRow);
        if (!okColumn || !okRow || !d.IsCellInside(column, row)) continue;
        // As "%d%d%d%d" reads it: a missing minimum or maximum is 2.
        CIntPair pair{2, 2};
        bool ok = parts.size() > 2;
        // A failed minimum also stops the maximum from being read, and toInt leaves 0 on failure,
        // hence the resets to 2. "3 5 1" gives 1 and 2, "3 5 a 4" gives 2 and 2.
        if (ok) pair.x = parts[2].toInt(&ok);
        if (!ok) pair.x = 2;
        if (ok && parts.size() > 3) pair.y = parts[3].toInt(&ok);
        if (!ok) pair.y = 2;
        CIntPair& cell = d.cellNumFmt[d.CellIndex(column, row)];
        if (cell == pair) continue;
        old += QStringLiteral("%1 %2 %3 %4\n").arg(column).arg(row).arg(cell.x).arg(cell.y);
        cell = pair;
    }
    return old;
}

// --- Sizes -----------------------------------------------------------------------------------

void CVoduDoc::GetSizesState(CIntRect& rect, int& width, int& height, int& sameWidth,
                             int& sameHeight) const {
    const CVoduData& d = m_data;
    // Only the main block or the current cell is described; extra blocks are not considered.
    rect = d.nSelMode == 2 ? Normalised(d.nSelFromCol, d.nSelFromRow, d.nSelToCol, d.nSelToRow)
                           : CIntRect{d.nCurCol, d.nCurRow, d.nCurCol, d.nCurRow};
    const auto widthAt = [&](int c) {
        // Columns without a stored width count as 0, so the range may reach beyond the list.
        return c >= 0 && c < d.nColWidth.size() ? d.nColWidth[c] : 0;
    };
    const auto heightAt = [&](int r) {
        return r >= 0 && r < d.nRowHeight.size() ? d.nRowHeight[r] : 0;
    };
    width = widthAt(rect.left);
    height = heightAt(rect.top);
    sameWidth = sameHeight = 1;
    for (int c = rect.left; c <= rect.right; ++c)
        if (widthAt(c) != width) sameWidth = 0;
    for (int r = rect.top; r <= rect.bottom; ++r)
        if (heightAt(r) != height) sameHeight = 0;
}

void CVoduDoc::SetSizes(const CIntRect& rect, int width, int height, bool applyWidth,
                        bool applyHeight) {
    CVoduData& d = m_data;
    const CIntRect n = Normalised(rect.left, rect.top, rect.right, rect.bottom);
    // After ordering, top is the smallest row, so a negative one skips the heights altogether. The
    // list grows with zeros up to the last row: with 3 stored heights and rows 5 to 6 to set, rows
    // 3 and 4 become 0.
    if (applyHeight && n.top >= 0) {
        while (d.nRowHeight.size() <= n.bottom) d.nRowHeight.append(0);
        for (int r = n.top; r <= n.bottom; ++r) d.nRowHeight[r] = height;
    }
    if (applyWidth && n.left >= 0) {
        while (d.nColWidth.size() <= n.right) d.nColWidth.append(0);
        for (int c = n.left; c <= n.right; ++c) d.nColWidth[c] = width;
    }
}

namespace {

// The fraction is cut off: at zoom 100, 100 pixels give 263 tenths, at zoom 50 they give 527. A
// zoom of 0 or less yields 0 instead of a division by zero.
int TenthsFromPixels(int pixels, int zoom) {
    const double perTenth = zoom * kPxPerTenthMm * 0.01;
    return perTenth > 0 ? int(pixels / perTenth) : 0;
}

}  // namespace

// Unlike SetSizes, this does not extend the list; a column without a stored width is ignored.
void CVoduDoc::SetColumnWidthFromPixels(int column, int pixels) {
    if (column >= 0 && column < m_data.nColWidth.size())
        m_data.nColWidth[column] = TenthsFromPixels(pixels, m_data.nScrFact);
}

void CVoduDoc::SetRowHeightFromPixels(int row, int pixels) {
    if (row >= 0 && row < m_data.nRowHeight.size())
        m_data.nRowHeight[row] = TenthsFromPixels(pixels, m_data.nScrFact);
}

void CVoduDoc::ResizeSelectedLines(int column, int row, int pixels) {
    const CVoduData& d = m_data;
    // Column -1 reaches HitTestBlock as a row header, which counts as selected only if the block
    // spans all columns; column headers likewise need all rows. A partly selected row or column
    // therefore does not pass its size on.
    if (d.nSelMode != 2 || !d.extraSelRects.isEmpty() || !IsCellSelected(column, row)) return;
    if (column == -1) {
        for (int r = d.nSelFromRow; r <= d.nSelToRow; ++r) SetRowHeightFromPixels(r, pixels);
    } else {
        for (int c = d.nSelFromCol; c <= d.nSelToCol; ++c) SetColumnWidthFromPixels(c, pixels);
    }
}

QString CVoduDoc::GetSelectionSumText() const {
    const CVoduData& d = m_data;
    if (d.nSelMode != 1 && d.nSelMode != 2) return QString();
    QList<CIntRect> blocks = d.extraSelRects;
    // The main block is added directly because SelectionBlocks would put the current cell in its
    // place in mode 1.
    blocks.append(Normalised(d.nSelFromCol, d.nSelFromRow, d.nSelToCol, d.nSelToRow));
    QStringList numbers;
    for (const CIntRect& block : blocks)
        for (int r = std::max(block.top, 0); r <= std::min(block.bottom, d.nRowNum - 1); ++r)
            for (int c = std::max(block.left, 0); c <= std::min(block.right, d.nColNum - 1); ++c) {
                QString text = VisibleText(CVoduData::GetLayer(d.CellText(c, r), m_nEditLayer));
                // Spaces would break up the joined expression, so "1 250" is taken as "1250".
                // Together with a cell holding 12 and one holding a word, the result is "12+1250".
                text.remove(u' ');
                if (CVoduData::IsNumberValue(text)) numbers.append(text);
            }
    return numbers.join(u'+');
}
