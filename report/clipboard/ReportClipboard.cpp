// Copy, cut and paste of report cells, and the replay of undo and redo records.
//
// The system clipboard carries the cells' plain texts (TAB between the cells of a row, a line
// feed after each row) for every program; the report data type keeps the same block with its
// style codes, so that a paste within the program brings the styles along as long as the
// clipboard still holds what was copied.

#include <QStringList>
#include <algorithm>

#include "core/files/FileTools.h"
#include "core/text/TextBlock.h"
#include "report/BbDataType.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduView.h"
#include "shell/app/SystemApp.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/EnteredTextCheck.h"
#include "ui/lists/Clipboard.h"

namespace {

constexpr int kReportModule = 3;

// The report views' shared styled buffer; a run without the report data type keeps its own.
QString& CellClipboard() {
    if (auto* type = dynamic_cast<CBbDataType*>(FindDataType(kReportModule)))
        return type->m_cellClipboard;
    static QString buffer;
    return buffer;
}

// OnCopy applies this to each cell and OnPaste to the whole styled buffer. Both ways must give the
// same text, or the paste takes the buffer for outdated and drops the styles.
QString Plain(const QString& text) {
    return CVoduDoc::GetVisibleText(text);
}

}  // namespace

void CVoduView::AddClipboardCommands() {
    using platform::app::CommandState;
    // A copied block is a single rectangle of rows and columns, so a selection with additional
    // rectangles cannot be copied. OnCopy repeats these tests because it can also be reached
    // through OnCut.
    const auto canCopy = [this] {
        const CVoduDoc* doc = GetDoc();
        if (!HasTable()) return false;
        const CVoduData& d = doc->GetData();
        return d.nSelMode != 0 && d.extraSelRects.isEmpty();
    };
    Commands().On(
        ui::ID_EDIT_COPY, [this] { OnCopy(); },
        [canCopy](CommandState& s) { s.Enable(canCopy()); });
    Commands().On(
        ui::ID_EDIT_CUT, [this] { OnCut(); },
        [this, canCopy](CommandState& s) { s.Enable(canCopy() && !ReadOnly()); });
    Commands().On(
        ui::ID_EDIT_PASTE, [this] { OnPaste(); },
        [this](CommandState& s) {
            s.Enable(HasTable() && !ReadOnly() && ui::HasClipboardFormat(ui::CF_TEXT));
        });
    Commands().On(
        ui::ID_EDIT_UNDO, [this] { OnUndo(); },
        [this](CommandState& s) {
            s.Enable(HasTable() && !ReadOnly() && !GetDoc()->undoStack.isEmpty());
        });
    Commands().On(
        ui::ID_EDIT_REDO, [this] { OnRedo(); },
        [this](CommandState& s) {
            const CVoduDoc* doc = GetDoc();
            s.Enable(doc && !ReadOnly() && !doc->redoStack.isEmpty());
        });
}

bool CVoduView::OnCopy() {
    setFocus();
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return false;
    // Comes before the selection is read, since the loops below use its corners as cell positions.
    doc->ClampBlock();
    const CVoduData& d = doc->GetData();
    if (d.nSelMode == 0 || !d.extraSelRects.isEmpty()) return false;
    const int layer = doc->GetEditLayer();
    QString text;
    if (d.nSelMode == 2) {
        QString& buffer = CellClipboard();
        buffer.clear();
        // The selection may have been drawn from any corner, so the start can lie right of or
        // below the end.
        const int left = std::min(d.nSelFromCol, d.nSelToCol);
        const int right = std::max(d.nSelFromCol, d.nSelToCol);
        const int top = std::min(d.nSelFromRow, d.nSelToRow);
        const int bottom = std::max(d.nSelFromRow, d.nSelToRow);
        for (int r = top; r <= bottom; ++r) {
            for (int c = left; c <= right; ++c) {
                // Takes the cell's text in the layer being edited, not the whole cell with all its
                // layers.
                const QString cell = doc->GetCellLayer(c, r, layer);
                buffer += cell;
                text += Plain(cell);
                // The last row gets its line feed too: a block of two by two gives "a", TAB, "b",
                // line feed, "c", TAB, "d", line feed. Both texts receive the same separators,
                // which keeps them comparable when pasting.
                const QChar end = c < right ? u'\t' : u'\n';
                buffer += end;
                text += end;
            }
        }
    } else if (d.nSelTextStart != d.nSelTextEnd && d.IsCellInside(d.nCurCol, d.nCurRow)) {
        // The cut is made on a local copy, so the report's cell keeps its text. The styled buffer
        // is not refilled on this path; OnPaste notices by comparing the texts.
        QString cell = doc->GetCellLayer(d.nCurCol, d.nCurRow, layer);
        text = CVoduDoc::CutTextRange(cell, std::min(d.nSelTextStart, d.nSelTextEnd),
                                      std::max(d.nSelTextStart, d.nSelTextEnd));
    }
    if (text.isEmpty()) return false;
    return CopyTextToClipboard(text, ui::CF_TEXT, this);
}

void CVoduView::OnCut() {
    setFocus();
    // Deletes only after the copy has succeeded, so a clipboard that could not be filled costs the
    // user nothing.
    if (OnCopy() && !ReadOnly()) DeleteSelection();
}

void CVoduView::OnPaste() {
    setFocus();
    CVoduDoc* doc = GetDoc();
    if (ReadOnly() || !HasTable()) return;
    QString text;
    if (!GetTextFromClipboard(text, this, ui::CF_TEXT)) return;
    // Text from other programs ends its lines with CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!ui::AcceptEnteredText(text)) return;
    CVoduData& d = doc->GetData();
    // Selected text within a cell is replaced, so it goes before the insertion.
    if (d.nSelMode == 1 && d.nSelTextStart != d.nSelTextEnd) DeleteSelection();
    // With a block selected nothing is pasted: the method passes Escape to PrepareKeyMove and
    // ends.
    if (d.nSelMode == 2) {
        PrepareKeyMove(Qt::Key_Escape);
        return;
    }
    int rows = 0;
    int columns = 0;
    GetTextBlockSize(text, rows, columns);
    if (rows <= 0 && columns <= 0) return;
    const int layer = doc->GetEditLayer();
    // A single value is inserted at the caret into the text already there, whereas a larger block
    // further down replaces the text of the cells it covers.
    if (rows == 1 && columns == 1) {
        if (!d.IsCellInside(d.nCurCol, d.nCurRow)) return;
        ReportUndoRecord record;
        record.kind = ReportUndoRecord::kCell;
        // The record holds the cell's complete text, all layers included, and is pushed before the
        // insertion because it must keep the state to return to.
        record.text = d.CellText(d.nCurCol, d.nCurRow);
        doc->PushUndo(record, true, true, true);
        QString cell = doc->GetCellLayer(d.nCurCol, d.nCurRow, layer);
        int caret = d.nCaretPos;
        CVoduDoc::InsertText(cell, CFileTools::GetTabbedCell(text, 0, 0), caret);
        doc->SetEnteredText(d.nCurCol, d.nCurRow, cell, caret);
        d.nCaretPos = caret;
        d.nSelMode = 0;
        PrepareKeyMove(0);
        RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
        return;
    }
    if (rows <= 0 || columns <= 0) return;
    // The state before the paste; GetChangedBlockText compares against it below, so it must be
    // taken before the first cell is written.
    const CVoduData copy = d;
    QString& buffer = CellClipboard();
    QString pasted = text;
    // The styled buffer counts only while its plain form equals the clipboard's text. Otherwise
    // something else was copied since, and the outdated styles are cleared.
    if (Plain(buffer) != text)
        buffer.clear();
    else
        pasted = buffer;
    const QList<QStringList> cells = SplitTextBlock(pasted);
    for (int i = d.nCurRow; i < d.nCurRow + rows && i < d.nRowNum; ++i) {
        const QStringList& line = cells.value(i - d.nCurRow);
        // The block is clipped at the report's edge: three columns pasted at the last but one
        // column fill two. A line with fewer cells than the widest one yields empty texts for the
        // rest, which overwrite the cells there.
        for (int j = d.nCurCol; j < d.nCurCol + columns && j < d.nColNum; ++j) {
            int caret = 0;
            doc->SetEnteredText(j, i, line.value(j - d.nCurCol), caret);
        }
    }
    d.nSelMode = 0;
    d.nSelFromCol = d.nSelToCol = d.nCurCol;
    d.nSelFromRow = d.nSelToRow = d.nCurRow;
    d.nCaretPos = d.nSelTextStart = d.nSelTextEnd = 0;
    RedrawAllPanes(false);
    CIntRect area;
    const QString changed = d.GetChangedBlockText(copy, area);
    // Without a difference no undo step is made, so pasting identical cells leaves both stacks
    // alone.
    if (changed.isEmpty()) return;
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kBlock;
    record.text = changed;
    // The record starts at the corner of the changed area, which can lie inside the pasted block,
    // so PushUndo is told not to take the current cell instead.
    record.column = area.left;
    record.row = area.top;
    doc->PushUndo(record, false, true, true);
}

void CVoduView::OnUndo() {
    ReplayRecord(true);
}

void CVoduView::OnRedo() {
    ReplayRecord(false);
}

// Undo and redo share this path: a record is popped from one stack, applied, and a record of the
// state it replaced goes onto the other. A branch that leaves early, for instance because the cell
// lies outside the report, has used up its record and pushes no reverse.
void CVoduView::ReplayRecord(bool undo) {
    setFocus();
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    ReportUndoRecord record;
    if (!doc->PopUndo(record, undo)) return;
    CVoduData& d = doc->GetData();
    const bool layerChanged = doc->GetEditLayer() != record.layer;
    // The layer in which the change was made is restored first, so that the cells are redrawn in
    // it.
    doc->SetEditLayer(record.layer);
    // The reverse goes onto the other stack and empties nothing.
    const auto pushReverse = [&](ReportUndoRecord reverse, bool takeCurrentCell) {
        // The third argument selects the stack: undoing passes false and fills the redo stack,
        // redoing passes true and fills the undo stack.
        doc->PushUndo(std::move(reverse), takeCurrentCell, !undo, false);
    };
    bool known = true;
    switch (record.kind) {
        case ReportUndoRecord::kCell:
        case ReportUndoRecord::kTyping: {
            if (layerChanged) RedrawAllPanes(false);
            if (!d.IsCellInside(record.column, record.row)) break;
            ReportUndoRecord reverse;
            reverse.kind = record.kind;
            // Must be read before the next line overwrites the cell.
            reverse.text = d.CellText(record.column, record.row);
            d.cellText[d.CellIndex(record.column, record.row)] = record.text;
            d.nCaretPos = record.caret;
            d.nCurCol = record.column;
            d.nCurRow = record.row;
            RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
            // Pushed after the cursor has moved, because the reverse has no position of its own
            // and takes the current cell.
            pushReverse(reverse, true);
            break;
        }
        case ReportUndoRecord::kBlock:
        case ReportUndoRecord::kCalculation:
        case ReportUndoRecord::kAudit: {
            // The paste hands back the text it replaced, which becomes the reverse at the same
            // position; applying the two in turn switches between both states.
            const QString replaced = d.PasteBlockText(record.text, record.column, record.row);
            if (replaced.isEmpty()) break;
            d.nCurCol = record.column;
            d.nCurRow = record.row;
            d.nSelFromCol = d.nSelToCol = d.nCurCol;
            d.nSelFromRow = d.nSelToRow = d.nCurRow;
            d.nCaretPos = d.nSelTextStart = d.nSelTextEnd = 0;
            d.nSelMode = 0;
            RedrawAllPanes(false);
            ReportUndoRecord reverse = record;
            reverse.text = replaced;
            reverse.caret = 0;
            pushReverse(reverse, false);
            break;
        }
        case ReportUndoRecord::kSizes:
        case ReportUndoRecord::kFormats:
        case ReportUndoRecord::kLines: {
            // The lists are kept before the change because the Apply call overwrites them and the
            // Build call needs the old values to describe the way back.
            const QList<int32_t> widths = d.nColWidth;
            const QList<int32_t> heights = d.nRowHeight;
            const QList<CIntPair> align = d.cellAlign;
            const QList<CIntPair> from = d.cellMergeFrom;
            const QList<CIntPair> to = d.cellMergeTo;
            const QList<CIntPair> styles = d.gridStyle;
            const QList<CIntPair> colours = d.gridColor;
            const QList<int32_t> backgrounds = d.cellBkColor;
            ReportUndoRecord reverse;
            if (record.kind == ReportUndoRecord::kSizes) {
                doc->ApplySizesUndo(record);
                doc->BuildSizesUndo(widths, heights, reverse);
            } else if (record.kind == ReportUndoRecord::kFormats) {
                doc->ApplyFormatsUndo(record);
                doc->BuildFormatsUndo(align, from, to, reverse);
            } else {
                doc->ApplyLinesUndo(record);
                doc->BuildLinesUndo(styles, colours, backgrounds, reverse);
            }
            RedrawAllPanes(true);
            pushReverse(reverse, true);
            break;
        }
        case ReportUndoRecord::kNumberFormats: {
            ReportUndoRecord reverse;
            reverse.kind = record.kind;
            // Works as an exchange like PasteBlockText: the result describes the formats replaced,
            // and an empty one ends the step without a reverse.
            reverse.text = doc->ApplyNumberFormatText(record.text);
            if (reverse.text.isEmpty()) break;
            RedrawAllPanes(false);
            pushReverse(reverse, true);
            break;
        }
        case ReportUndoRecord::kStructure: {
            // The text holds a position and two signed changes: "2 0 1 0" reads as c 2, r 0, dc 1
            // and dr 0. A number that is absent counts as 0.
            const QStringList numbers = record.text.simplified().split(u' ');
            const int c = numbers.value(0).toInt();
            const int r = numbers.value(1).toInt();
            const int dc = numbers.value(2).toInt();
            const int dr = numbers.value(3).toInt();
            CVoduData snapshot;
            // A structure change is reversed by exchanging the whole report for a snapshot. Every
            // such record relies on one snapshot in the matching list, so the two must be pushed
            // and taken together.
            if (undo) {
                if (doc->undoSnapshots.isEmpty()) break;
                snapshot = doc->undoSnapshots.takeLast();
                // Undoing removes the latest edit from the list. If the list is empty the opposite
                // edit is added instead: "2 0 1 0" becomes {2, 0, -1, 0}.
                if (!doc->structureEdits.isEmpty())
                    doc->structureEdits.removeLast();
                else
                    doc->structureEdits.append({c, r, -dc, -dr});
                doc->redoSnapshots.append(d);
            } else {
                if (doc->redoSnapshots.isEmpty()) break;
                snapshot = doc->redoSnapshots.takeLast();
                doc->structureEdits.append({c, r, dc, dr});
                doc->undoSnapshots.append(d);
            }
            // The report's variables stay as they are now.
            d = snapshot;
            // The same record serves both directions, as the direction of the replay decides how
            // its numbers are applied. It is pushed after the exchange and so takes the current
            // cell of the restored report.
            pushReverse(record, true);
            RedrawAllPanes(true);
            break;
        }
        default:
            known = false;
            break;
    }
    if (known) PrepareKeyMove(0);
}
