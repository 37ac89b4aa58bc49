// The undo and redo records of the report document and the change counters that make the
// report count as modified: every change a user sees is one record holding the values before it.

#include <algorithm>

#include "report/document/VoduDoc.h"

namespace {

// The numbers of one line of an undo text; false for a line that ends the text.
bool ReadLine(const QString& line, int minimumLength, int (&values)[4], int wanted) {
    // Gives up at the first part that is missing or not a number. Values may then be half filled,
    // so callers must not use them after false. With three numbers wanted, "0 3 80" yields 0, 3
    // and 80. The empty piece that split leaves after the last newline fails the length test,
    // which is how reading normally ends.
    if (line.size() < minimumLength) return false;
    const QStringList parts = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() < wanted) return false;
    for (int i = 0; i < wanted; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok) return false;
    }
    return true;
}

// Lengthens a list with a default value and leaves a longer one as it is, so the write that
// follows has a valid index.
template <class T>
void GrowTo(QList<T>& list, qsizetype size, const T& value) {
    while (list.size() < size) list.append(value);
}

}  // namespace

// A negative counter counts as a change as well, since PushUndo subtracts when a record goes to
// the redo stack.
int CVoduDoc::HasCountedChanges() const {
    return std::any_of(changeCount.begin(), changeCount.end(), [](int32_t c) { return c != 0; })
               ? 1
               : 0;
}

// Stores one record and moves the change counters with it. A push to the undo stack adds one and a
// push to the redo stack takes one off, so an edit and its undoing cancel out: 0, 1, 0. Pass
// emptyRedo false to keep the remaining redo records, and takeCurrentCell false when the caller
// has already set the position. The layer is overwritten in either case.
void CVoduDoc::PushUndo(ReportUndoRecord record, bool takeCurrentCell, bool toUndo,
                        bool emptyRedo) {
    if (toUndo && emptyRedo) {
        redoStack.clear();
        redoSnapshots.clear();
    }
    if (takeCurrentCell) {
        record.caret = m_data.nCaretPos;
        record.column = m_data.nCurCol;
        record.row = m_data.nCurRow;
    }
    record.layer = m_nEditLayer;
    if (toUndo) {
        // Only the undo stack is trimmed here; the redo stack has no limit of its own in this
        // method.
        if (undoStack.size() >= kMaxUndo) {
            // Snapshots and structure records stay paired: the oldest of each go together.
            if (undoStack.front().kind == ReportUndoRecord::kStructure && !undoSnapshots.isEmpty())
                undoSnapshots.removeFirst();
            undoStack.removeFirst();
        }
        undoStack.append(record);
    } else {
        redoStack.append(record);
    }
    // Structure records and read-only documents leave the counters alone, though the record itself
    // has been stored by now.
    if (record.kind == ReportUndoRecord::kStructure || bReadOnly) return;
    const int step = toUndo ? 1 : -1;
    const auto move = [&](int counter) {
        // An index outside changeCount is ignored, so a layer or kind without a counter does no
        // harm.
        if (counter >= 0 && counter < int(changeCount.size())) changeCount[counter] += step;
    };
    // These tests rely on the order of the kind constants: adding or moving one changes which
    // counters a record touches. Text kinds count under their layer and again under kind + 1, and
    // layer 0 also counts in counter 3.
    if (record.kind <= ReportUndoRecord::kBlock) {
        move(record.layer);
        if (record.layer == 0) move(3);
        move(record.kind + 1);
    } else if (record.kind < ReportUndoRecord::kStructure) {
        move(record.kind + 1);
    } else if (record.kind == ReportUndoRecord::kCalculation) {
        move(1);
        move(bSubTable ? 3 : 0);
    } else if (record.kind == ReportUndoRecord::kAudit) {
        move(2);
    }
}

// Removes the newest record and returns 0, with record untouched, when the stack is empty. Neither
// the counters nor the snapshot lists change here; the counters move when the opposite record is
// pushed.
int CVoduDoc::PopUndo(ReportUndoRecord& record, bool fromUndo) {
    QList<ReportUndoRecord>& stack = fromUndo ? undoStack : redoStack;
    if (stack.isEmpty()) return 0;
    record = stack.takeLast();
    return 1;
}

// Relabels the newest record as a finished cell edit, so it no longer passes for typing in
// progress. Other kinds stay as they are.
void CVoduDoc::CloseTypingRecord() {
    if (!undoStack.isEmpty() && undoStack.back().kind == ReportUndoRecord::kTyping)
        undoStack.back().kind = ReportUndoRecord::kCell;
}

// Saves the text about to be changed, so it has to run before the change. In selection mode 2 it
// stores the rectangle around all selected blocks, including cells between them; otherwise it
// stores the current cell.
void CVoduDoc::PushSelectionTextUndo() {
    const CVoduData& d = m_data;
    ReportUndoRecord record;
    if (d.nSelMode == 2) {
        // front() needs at least one block, so mode 2 must not be set with an empty selection.
        const QList<CIntRect> blocks = SelectionBlocks();
        CIntRect box = blocks.front();
        for (const CIntRect& b : blocks) {
            box.left = std::min(box.left, b.left);
            box.top = std::min(box.top, b.top);
            box.right = std::max(box.right, b.right);
            box.bottom = std::max(box.bottom, b.bottom);
        }
        // Selections may reach past the table; the box is cut to real cells before any text is
        // read.
        box.left = std::max(box.left, 0);
        box.top = std::max(box.top, 0);
        box.right = std::min(box.right, d.nColNum - 1);
        box.bottom = std::min(box.bottom, d.nRowNum - 1);
        record.column = box.left;
        record.row = box.top;
        record.caret = 0;
        record.kind = ReportUndoRecord::kBlock;
        // Tabs separate cells and each row ends with a newline: a box two columns wide and two
        // rows high becomes "a\tb\nc\td\n".
        for (int r = box.top; r <= box.bottom; ++r) {
            for (int c = box.left; c <= box.right; ++c) {
                if (c > box.left) record.text += u'\t';
                record.text += d.CellText(c, r);
            }
            record.text += u'\n';
        }
    } else {
        record.column = d.nCurCol;
        record.row = d.nCurRow;
        record.caret = d.nCaretPos;
        record.kind = ReportUndoRecord::kCell;
        // Outside the table the record is still pushed, with empty text.
        if (d.IsCellInside(d.nCurCol, d.nCurRow)) record.text = d.CellText(d.nCurCol, d.nCurRow);
    }
    // The position was set above; taking the current cell would overwrite the corner of the block.
    PushUndo(record, false, true, true);
}

// Compares copies taken before a change with the sizes now in force, so call it after the change.
// Each differing entry becomes a line of type, index and old value: column 2 going from 80 to 120
// gives "0 2 80", and rows use type 1. Returns 0 when nothing differs, so the caller can skip the
// push. The position is left for PushUndo to fill in.
int CVoduDoc::BuildSizesUndo(const QList<int32_t>& oldWidths, const QList<int32_t>& oldHeights,
                             ReportUndoRecord& record) const {
    const CVoduData& d = m_data;
    QString text;
    for (int c = 0; c < oldWidths.size(); ++c)
        if (c >= d.nColWidth.size() || d.nColWidth[c] != oldWidths[c])
            text += QStringLiteral("0 %1 %2\n").arg(c).arg(oldWidths[c]);
    for (int r = 0; r < oldHeights.size(); ++r)
        if (r >= d.nRowHeight.size() || d.nRowHeight[r] != oldHeights[r])
            text += QStringLiteral("1 %1 %2\n").arg(r).arg(oldHeights[r]);
    record.kind = ReportUndoRecord::kSizes;
    record.text = text;
    return text.isEmpty() ? 0 : 1;
}

// Works like BuildSizesUndo for cell pairs, with type 0 for alignment, 1 for merge-from and 2 for
// merge-to, followed by the cell index and both old values.
int CVoduDoc::BuildFormatsUndo(const QList<CIntPair>& oldAlign, const QList<CIntPair>& oldFrom,
                               const QList<CIntPair>& oldTo, ReportUndoRecord& record) const {
    const CVoduData& d = m_data;
    QString text;
    const auto differs = [](const QList<CIntPair>& now, const QList<CIntPair>& old, int i) {
        // An entry that has since disappeared counts as different; one that did not exist before
        // is not recorded.
        return i < old.size() && (i >= now.size() || !(now[i] == old[i]));
    };
    const int cells = int(std::max({oldAlign.size(), oldFrom.size(), oldTo.size()}));
    for (int i = 0; i < cells; ++i) {
        if (differs(d.cellAlign, oldAlign, i))
            text += QStringLiteral("0 %1 %2 %3\n").arg(i).arg(oldAlign[i].x).arg(oldAlign[i].y);
        if (differs(d.cellMergeFrom, oldFrom, i))
            text += QStringLiteral("1 %1 %2 %3\n").arg(i).arg(oldFrom[i].x).arg(oldFrom[i].y);
        if (differs(d.cellMergeTo, oldTo, i))
            text += QStringLiteral("2 %1 %2 %3\n").arg(i).arg(oldTo[i].x).arg(oldTo[i].y);
    }
    record.kind = ReportUndoRecord::kFormats;
    record.text = text;
    return text.isEmpty() ? 0 : 1;
}

int CVoduDoc::BuildLinesUndo(const QList<CIntPair>& oldStyles, const QList<CIntPair>& oldColours,
                             const QList<int32_t>& oldBackgrounds, ReportUndoRecord& record) const {
    const CVoduData& d = m_data;
    QString text;
    // Grid points are one more per row than columns. With 3 columns a row has 4 points, so point 5
    // is column 1, row 1.
    const int columns = d.nColNum + 1;
    const int points = int(std::max(oldStyles.size(), oldColours.size()));
    for (int i = 0; i < points; ++i) {
        if (i < oldStyles.size() && (i >= d.gridStyle.size() || !(d.gridStyle[i] == oldStyles[i])))
            text += QStringLiteral("0 %1 %2 %3\n").arg(i).arg(oldStyles[i].x).arg(oldStyles[i].y);
        if (i < oldColours.size() &&
            (i >= d.gridColor.size() || !(d.gridColor[i] == oldColours[i])))
            text += QStringLiteral("1 %1 %2 %3\n").arg(i).arg(oldColours[i].x).arg(oldColours[i].y);
        const int column = i % columns;
        const int row = i / columns;
        // Points on the right and bottom edge have no cell, so they carry no background. The
        // trailing 0 in the background line fills the fourth number that ApplyLinesUndo insists
        // on.
        if (column < d.nColNum && row < d.nRowNum) {
            const int cell = d.CellIndex(column, row);
            if (cell < oldBackgrounds.size() &&
                (cell >= d.cellBkColor.size() || d.cellBkColor[cell] != oldBackgrounds[cell]))
                text += QStringLiteral("2 %1 %2 0\n").arg(cell).arg(oldBackgrounds[cell]);
        }
    }
    record.kind = ReportUndoRecord::kLines;
    record.text = text;
    return text.isEmpty() ? 0 : 1;
}

// Writes the recorded sizes back and returns the caret and current cell to the recorded position.
// It keeps no copy of what it overwrites, so the values needed for the opposite record must be
// taken beforehand.
void CVoduDoc::ApplySizesUndo(const ReportUndoRecord& record) {
    CVoduData& d = m_data;
    int v[4] = {};
    for (const QString& line : record.text.split(u'\n')) {
        if (!ReadLine(line, 2, v, 3)) break;
        if (v[1] < 0) continue;
        if (v[0] == 0) {
            GrowTo(d.nColWidth, v[1] + 1, 0);
            d.nColWidth[v[1]] = v[2];
        } else if (v[0] == 1) {
            GrowTo(d.nRowHeight, v[1] + 1, 0);
            d.nRowHeight[v[1]] = v[2];
        }
    }
    d.nCaretPos = record.caret;
    d.nCurCol = record.column;
    d.nCurRow = record.row;
}

void CVoduDoc::ApplyFormatsUndo(const ReportUndoRecord& record) {
    CVoduData& d = m_data;
    int v[4] = {};
    for (const QString& line : record.text.split(u'\n')) {
        if (!ReadLine(line, 3, v, 4)) break;
        // Types outside 0 to 2 have to be dropped here, because the choice below sends everything
        // but 0 and 1 to cellMergeTo.
        if (v[1] < 0 || v[0] < 0 || v[0] > 2) continue;
        QList<CIntPair>& list = v[0] == 0   ? d.cellAlign
                                : v[0] == 1 ? d.cellMergeFrom
                                            : d.cellMergeTo;
        GrowTo(list, v[1] + 1, CIntPair{});
        list[v[1]] = {v[2], v[3]};
    }
    d.nCaretPos = record.caret;
    d.nCurCol = record.column;
    d.nCurRow = record.row;
}

// Reads the lines of BuildLinesUndo. Lists that have become shorter are first filled with
// defaults: style 1/1, grey lines and a white background.
void CVoduDoc::ApplyLinesUndo(const ReportUndoRecord& record) {
    CVoduData& d = m_data;
    int v[4] = {};
    for (const QString& line : record.text.split(u'\n')) {
        if (!ReadLine(line, 3, v, 4)) break;
        if (v[1] < 0) continue;
        if (v[0] == 0) {
            GrowTo(d.gridStyle, v[1] + 1, CIntPair{1, 1});
            d.gridStyle[v[1]] = {v[2], v[3]};
        } else if (v[0] == 1) {
            GrowTo(d.gridColor, v[1] + 1,
                   CIntPair{CVoduContent::kGridGrey, CVoduContent::kGridGrey});
            d.gridColor[v[1]] = {v[2], v[3]};
        } else if (v[0] == 2) {
            GrowTo(d.cellBkColor, v[1] + 1, 0xFFFFFF);
            d.cellBkColor[v[1]] = v[2];
        }
    }
    d.nCaretPos = record.caret;
    d.nCurCol = record.column;
    d.nCurRow = record.row;
}
