// The report view's mouse and keyboard: hit tests of cells, header strips and boundaries, the
// three selection modes, dragging with auto-scroll, resizing rows and columns, cursor keys,
// caret movement, typing, Backspace and Delete, and the context menu.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

#include "platform/app/CommandAction.h"
#include "platform/app/MainFrame.h"
#include "report/ReportCommands.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduView.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/EnteredTextCheck.h"

namespace {

// A held drag is repeated ten times a second, even when the mouse stands still.
constexpr int kAutoScrollMs = 100;

// Caret and text selection offsets are counted in these widths, not in characters: in "a中b" the
// caret can stand at 0, 1, 3 and 4.
int InputByteWidth(QChar ch) {
    return ch.unicode() < 0x80 ? 1 : 2;
}

// The cell index of a coordinate relative to the grid's origin, searched from `first`: -1 before
// it, the count after the last cell. A zero-size cell is never hit.
int IndexAt(const std::vector<int>& origin, int first, int v) {
    // The list holds one entry more than there are cells, the last being the end of the last cell.
    // With {0, 50, 50, 120} there are three cells: 50 gives cell 2, skipping the zero-size cell 1,
    // and 120 gives 3, the count.
    const int count = int(origin.size()) - 1;
    if (count <= 0) return v < 0 ? -1 : 0;
    // With a scrolled grid, anything before the first visible cell counts as before the grid, even
    // where a scrolled-off cell has its origin.
    if (v < origin[std::clamp(first, 0, count)]) return -1;
    const auto it =
        std::upper_bound(origin.begin() + std::clamp(first, 0, count) + 1, origin.end(), v);
    return int(it - origin.begin()) - 1;
}

}  // namespace

bool CVoduView::OnCommand(int id) {
    // The keys of the last click or key in the grid are long released when a command comes from
    // a menu or a toolbar: Paste after a Shift click would otherwise keep the block selected.
    m_modifiers = QApplication::keyboardModifiers();
    return View::OnCommand(id);
}

// Reads the modifiers stored by the last mouse, key or command handler, not the live keyboard. A
// handler must store them before it calls anything that moves or selects.
bool CVoduView::IsShift() const {
    return m_modifiers & Qt::ShiftModifier;
}

bool CVoduView::IsCtrl() const {
    return m_modifiers & Qt::ControlModifier;
}

// --- Hit tests ------------------------------------------------------------------------------

int CVoduView::HitTestCell(QPoint point, QPoint& cell, QRect& rect) {
    if (!HasTable()) return kHitNothing;
    const CVoduData& d = GetDoc()->GetData();
    const QRect grid = GetGridRect();
    const bool inGrid = grid.contains(point);
    // While the mouse is captured, points outside the grid go on, because a drag needs their row
    // and column too.
    if (!bCaptured && !inGrid) return kHitNothing;
    const QSize header = GetHeaderSize();
    // Points are in content coordinates, with the scroll position added, while the origins start
    // behind the header strip, so the strip's size is taken off.
    const int column = IndexAt(Columns().origin, nLeftCol, point.x() - header.width());
    const int row = IndexAt(Rows().origin, nTopRow, point.y() - header.height());
    if (!bCaptured && (column >= d.nColNum || row >= d.nRowNum)) return kHitNothing;
    // In a capture these can be -1 or the cell count, so a caller must check the range before
    // using them as indices.
    cell = QPoint(column, row);
    rect = GetCellRect(column, row);
    if (column == d.nCurCol && row == d.nCurRow) return kHitCurrentCell;
    // Outside the grid the result is kHitNothing although cell has been filled; DragSelect reads
    // it from there for header drags.
    return inGrid ? kHitCell : kHitNothing;
}

int CVoduView::HitTestHeaders(QPoint point, QPoint& cell, int& linePos) {
    // Reset on each call, so that an offset from an earlier boundary hit does not shift a later
    // drag.
    nGrabOffset = 0;
    if (!HasTable()) return kHitNothing;
    const CVoduData& d = GetDoc()->GetData();
    const QPoint scroll = ScrollPosition();
    const QSize header = GetHeaderSize();
    const QSize client = ClientSize();
    if (QRect(scroll, header).contains(point)) {
        // A negative index stands for the whole direction. The corner has both, and ClickSelect
        // turns that into the entire table.
        cell = QPoint(-1, -1);
        return kHitHeader;
    }
    // One walk serves both strips, starting at the first visible line and stopping past the
    // window's edge. A column hit leaves the row at -1 and a row hit leaves the column at -1,
    // which the callers use to tell them apart.
    const auto strip = [&](bool columns) -> int {
        const int v = columns ? point.x() : point.y();
        const int count = columns ? d.nColNum : d.nRowNum;
        const int first = columns ? nLeftCol : nTopRow;
        const int end = columns ? scroll.x() + client.width() : scroll.y() + client.height();
        for (int i = first; i < count; ++i) {
            const QRect r = GetCellRect(columns ? i : 0, columns ? 0 : i);
            const int lead = columns ? r.left() : r.top();
            const int edge = lead + (columns ? r.width() : r.height());
            if (lead > end) break;
            // The last three pixels belong to the boundary. For a column from 100 to 150, 100 to
            // 146 is the header and 147 to 152 the boundary. Its part beyond the edge is found
            // here before the next column gets its turn.
            if (v >= lead && v < edge - 3) {
                cell = columns ? QPoint(i, -1) : QPoint(-1, i);
                return kHitHeader;
            }
            if (v >= edge - 3 && v < edge + 3) {
                linePos = edge;
                // How far the pointer is from the true edge. Grabbing at 148 an edge at 150 stores
                // -2, and DrawResizeLine takes it off again, so the line does not jump to the
                // pointer.
                nGrabOffset = v - edge;
                const int next = i + 1;
                const bool hiddenNext =
                    next < count && (columns ? ColumnPixels(next) : RowPixels(next)) == 0;
                // A hidden line has no width to point at. The far half of the boundary therefore
                // takes hold of the hidden line, to pull it open, and the near half resizes the
                // visible one.
                if (hiddenNext && v >= edge) {
                    cell = columns ? QPoint(next, -1) : QPoint(-1, next);
                    return kHitHiddenBoundary;
                }
                cell = columns ? QPoint(i, -1) : QPoint(-1, i);
                return kHitBoundary;
            }
        }
        return kHitNothing;
    };
    if (header.height() > 0 && point.y() >= scroll.y() &&
        point.y() < scroll.y() + header.height() && point.x() >= scroll.x() + header.width())
        return strip(true);
    if (header.width() > 0 && point.x() >= scroll.x() && point.x() < scroll.x() + header.width() &&
        point.y() >= scroll.y() + header.height())
        return strip(false);
    return kHitNothing;
}

// --- Mouse ----------------------------------------------------------------------------------

void CVoduView::StartCapture() {
    // The pressed button keeps the mouse with the view until it is released.
    bCaptured = 1;
    // The ticks let a drag held still beyond the grid go on scrolling, since no move events come
    // then.
    m_timer.start(kAutoScrollMs, this);
    nTimerId = 1;
}

void CVoduView::EndCapture() {
    m_timer.stop();
    bCaptured = 0;
    // The hit kind decides what a captured move or tick does, so a caller that still needs it must
    // read it before this call.
    nHitKind = 0;
    nTimerId = 0;
}

void CVoduView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    if (!HasTable()) return;
    m_modifiers = event->modifiers();
    CVoduDoc* doc = GetDoc();
    // Done before the click moves the caret, because OnChar looks at the last undo record to
    // decide whether a run of typing goes on.
    doc->CloseTypingRecord();
    const QPoint point = event->position().toPoint() + ScrollPosition();
    QPoint cell;
    QRect rect;
    nHitKind = HitTestCell(point, cell, rect);
    int linePos = 0;
    // Cells are tried first and the strips next. The kind found here stays fixed for the whole
    // capture and chooses between resizing and selecting on later moves.
    if (nHitKind == kHitNothing) nHitKind = HitTestHeaders(point, cell, linePos);
    if (nHitKind == kHitNothing) return;
    ptHitCell = cell;
    ptLastMouse = point;
    m_dragFromHeader = nHitKind == kHitHeader;
    if (nHitKind == kHitBoundary || nHitKind == kHitHiddenBoundary) {
        // A negative row means a column boundary. The line starts on the exact edge, not at the
        // pointer, so a press and release without a move leaves it where the edge is.
        if (cell.y() < 0)
            ptDragLine.setX(linePos);
        else
            ptDragLine.setY(linePos);
        ResizeTrack(point, 0);
    } else {
        ClickSelect(point);
    }
    // Capture starts after the tests and the click, because with it HitTestCell admits points
    // outside the grid and the arrow moves extend the selection.
    StartCapture();
}

void CVoduView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint() + ScrollPosition();
    // Kept for the timer, which repeats the drag from this point.
    ptLastMouse = point;
    m_modifiers = event->modifiers();
    if (!HasTable()) return;
    if (bCaptured) {
        // The kind from the press decides, not what lies under the pointer now, so a resize goes
        // on as a resize even over the cells.
        if (nHitKind == kHitBoundary || nHitKind == kHitHiddenBoundary)
            ResizeTrack(point, 1);
        else if (nHitKind == kHitHeader || nHitKind == kHitCell || nHitKind == kHitCurrentCell)
            DragSelect(point);
        return;
    }
    QPoint cell;
    QRect rect;
    int kind = HitTestCell(point, cell, rect);
    int linePos = 0;
    if (kind == kHitNothing) kind = HitTestHeaders(point, cell, linePos);
    nHitKind = kind;
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (kind) {
        case kHitHeader:
        case kHitCell:
            shape = Qt::CrossCursor;
            break;
        case kHitBoundary:
            shape = cell.y() < 0 ? Qt::SplitHCursor : Qt::SplitVCursor;
            break;
        case kHitHiddenBoundary:
            shape = cell.y() < 0 ? Qt::SizeHorCursor : Qt::SizeVerCursor;
            break;
        case kHitCurrentCell:
            shape = Qt::IBeamCursor;
            break;
        default:
            break;
    }
    setCursor(shape);
}

void CVoduView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return View::mouseReleaseEvent(event);
    if (!bCaptured) return;
    const QPoint point = event->position().toPoint() + ScrollPosition();
    // The resize must finish before EndCapture, which clears the kind tested here.
    if (nHitKind == kHitBoundary || nHitKind == kHitHiddenBoundary) ResizeTrack(point, 2);
    if (HasTable() && GetDoc()->GetData().nSelMode != 0) emit selectionFormatChanged();
    EndCapture();
}

void CVoduView::mouseDoubleClickEvent(QMouseEvent* event) {
    View::mouseDoubleClickEvent(event);
}

void CVoduView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId()) return View::timerEvent(event);
    if (bCaptured &&
        (nHitKind == kHitHeader || nHitKind == kHitCell || nHitKind == kHitCurrentCell))
        DragSelect(ptLastMouse);
}

void CVoduView::ClickSelect(QPoint point) {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    const int lastCol = d.nColNum - 1;
    const int lastRow = d.nRowNum - 1;
    const QPoint cell = ptHitCell;
    // The document hears of the click while its fields still hold the selection from before it.
    doc->OnSelectClick(cell.x(), cell.y(), IsShift(), IsCtrl());
    if (!IsShift() && !IsCtrl()) {
        if (nHitKind == kHitHeader) {
            // A plain header click selects whole lines. The header of column 3 arrives as (3, -1)
            // and gives columns 3 to 3, rows 0 to the last, with (3, 0) as the current cell.
            d.nSelMode = 2;
            if (cell.x() >= 0) {
                d.nSelFromCol = d.nSelToCol = d.nCurCol = cell.x();
            } else {
                d.nSelFromCol = d.nCurCol = 0;
                d.nSelToCol = lastCol;
            }
            if (cell.y() >= 0) {
                d.nSelFromRow = d.nSelToRow = d.nCurRow = cell.y();
            } else {
                d.nSelFromRow = d.nCurRow = 0;
                d.nSelToRow = lastRow;
            }
            d.nCaretPos = 0;
            d.nEditFirstChar = 0;
            doc->ClampBlock();
            RedrawAllPanes(false);
            RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 2);
            return;
        }
        // Remembered before the mode changes: a block that goes away must be wiped from all panes,
        // while otherwise redrawing the cell is enough.
        const bool wasBlock = d.nSelMode == 2;
        d.nSelFromCol = d.nSelToCol = cell.x();
        d.nSelFromRow = d.nSelToRow = cell.y();
        if (wasBlock) {
            d.nSelMode = 0;
            RedrawCurrentCell(cell.x(), cell.y(), false, 0);
            RedrawAllPanes(false);
        } else {
            d.nSelMode = 0;
            if (nHitKind == kHitCell) {
                RedrawCurrentCell(point.x(), point.y(), true, 0);
            } else {
                RedrawCurrentCell(point.x(), point.y(), true, 1);
                // Set after the redraw, so the empty range starts at the caret position that call
                // leaves.
                d.nSelTextStart = d.nSelTextEnd = d.nCaretPos;
            }
        }
        doc->ClampBlock();
        return;
    }
    // With Shift or Ctrl the starting corner is kept in the direction that was clicked: from
    // column 2, a Shift click on the header of column 5 gives columns 2 to 5. The other direction
    // is widened to the whole table.
    if (nHitKind == kHitHeader) {
        d.nSelMode = 2;
        if (cell.x() >= 0) {
            d.nSelToCol = cell.x();
        } else {
            d.nSelFromCol = 0;
            d.nSelToCol = lastCol;
            d.nCurCol = 0;
        }
        if (cell.y() >= 0) {
            d.nSelToRow = cell.y();
        } else {
            d.nSelFromRow = 0;
            d.nSelToRow = lastRow;
            d.nCurRow = 0;
        }
        d.nCaretPos = 0;
    } else if (nHitKind == kHitCurrentCell && d.nSelMode != 2) {
        // Within the current cell a click with a modifier extends the text range, unless a block
        // is selected, which then grows instead.
        d.nSelMode = 1;
        RedrawCurrentCell(point.x(), point.y(), true, 1);
    } else {
        d.nSelMode = 2;
        d.nSelToCol = cell.x();
        d.nSelToRow = cell.y();
    }
    doc->ClampBlock();
    RedrawAllPanes(false);
}

// Moves the far corner of the block and leaves the starting corner as the anchor.
void CVoduView::SetSelectionEnd(int column, int row) {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    d.nSelToCol = column;
    d.nSelToRow = row;
    doc->ClampBlock();
    RedrawAllPanes(false);
}

// Runs for captured moves and for timer ticks. It first settles what lies under the point, then
// scrolls by one step if the point is beyond the grid.
void CVoduView::DragSelect(QPoint point) {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    QPoint cell;
    QRect rect;
    const int kind = HitTestCell(point, cell, rect);
    if (kind == kHitCurrentCell && !m_dragFromHeader) {
        const int before = d.nSelMode;
        d.nSelMode = 1;
        // Coming back from other cells shrinks the block to this cell. Otherwise the drag is
        // within the text, and a range that is still empty goes back to mode 0, so a slight shake
        // of the mouse selects nothing.
        if (before == 2) {
            SetSelectionEnd(cell.x(), cell.y());
        } else {
            RedrawCurrentCell(point.x(), point.y(), true, 1);
            if (before == 0 && d.nSelTextStart == d.nSelTextEnd) d.nSelMode = 0;
        }
        return;
    }
    if (kind == kHitCell && !m_dragFromHeader) {
        d.nSelMode = 2;
        // Moves within the same cell cause no redraw of the panes.
        if (d.nSelToCol != cell.x() || d.nSelToRow != cell.y()) SetSelectionEnd(cell.x(), cell.y());
        return;
    }
    d.nSelMode = 2;
    if (m_dragFromHeader) {
        // A row header was hit as (-1, row), so just the row end moves and the full width stays;
        // columns work the same way. A drag from the corner has both indices negative and matches
        // neither case, the table being selected already.
        if (ptHitCell.x() < 0 && ptHitCell.y() >= 0 && cell.y() >= 0 && cell.y() < d.nRowNum)
            SetSelectionEnd(d.nSelToCol, cell.y());
        else if (ptHitCell.y() < 0 && ptHitCell.x() >= 0 && cell.x() >= 0 && cell.x() < d.nColNum)
            SetSelectionEnd(cell.x(), d.nSelToRow);
    }
    // Above and below are tested before left and right, so a point past a corner of the grid moves
    // by rows.
    const QRect grid = GetGridRect();
    if (grid.contains(point)) return;
    // Beyond the grid: one step of the arrow keys per timer tick.
    if (point.y() < grid.top())
        MoveVertical(Qt::Key_Up);
    else if (point.y() > grid.bottom())
        MoveVertical(Qt::Key_Down);
    else if (point.x() < grid.left())
        MoveHorizontal(Qt::Key_Left);
    else
        MoveHorizontal(Qt::Key_Right);
    // The stored point is in content coordinates, which scrolling shifts under a still pointer. It
    // is held within 100 pixels of the visible part: with the top at 400, a stored y of 250
    // becomes 300.
    const QRect client = QRect(ScrollPosition(), ClientSize()).adjusted(-100, -100, 100, 100);
    ptLastMouse.setX(std::clamp(ptLastMouse.x(), client.left(), client.right()));
    ptLastMouse.setY(std::clamp(ptLastMouse.y(), client.top(), client.bottom()));
}

// --- Resizing -------------------------------------------------------------------------------

void CVoduView::ResizeTrack(QPoint point, int phase) {
    const bool column = ptHitCell.y() < 0;
    // Phase 0 is the press, 1 a move and 2 the release. The press fixes the line being resized,
    // and the later phases work from that copy.
    if (phase == 0) {
        m_resizeKind = nHitKind;
        m_resizeCell = ptHitCell;
    }
    const std::vector<CVoduView*> panes = column ? PanesOfColumn() : PanesOfRow();
    for (CVoduView* pane : panes) {
        // The other panes get the state of the press too, since their DrawResizeLine works from
        // their own fields.
        if (phase == 0 && pane != this) {
            pane->m_resizeKind = m_resizeKind;
            pane->m_resizeCell = m_resizeCell;
            pane->ptHitCell = ptHitCell;
            pane->ptDragLine = ptDragLine;
            pane->nGrabOffset = nGrabOffset;
        }
        pane->DrawResizeLine(point, phase);
    }
    ShowResizeInfo(phase);
    // Applied once, by the pane that has the mouse, after the panes have hidden their lines.
    if (phase == 2) ApplyResize();
}

void CVoduView::DrawResizeLine(QPoint point, int phase) {
    const bool column = m_resizeCell.y() < 0;
    const QRect grid = GetGridRect();
    const int pos = (column ? point.x() : point.y()) - nGrabOffset;
    // The release point is not taken over; ptDragLine keeps the place of the last accepted move,
    // and ApplyResize measures from there.
    if (phase == 2) {
        m_dragLineShown = false;
        update();
        return;
    }
    // A move beyond the grid is ignored and the line stays at its last place inside.
    if (column ? (pos < grid.left() || pos > grid.right())
               : (pos < grid.top() || pos > grid.bottom()))
        return;
    if (phase == 1) {
        if (column)
            ptDragLine.setX(pos);
        else
            ptDragLine.setY(pos);
    }
    m_dragLineShown = true;
    update();
}

void CVoduView::ApplyResize() {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    // The sizes are copied before anything changes them, as the undo record is built from the old
    // ones at the end.
    const QList<int32_t> oldWidths = d.nColWidth;
    const QList<int32_t> oldHeights = d.nRowHeight;
    const bool column = m_resizeCell.y() < 0;
    int index = column ? m_resizeCell.x() : m_resizeCell.y();
    const int line = column ? ptDragLine.x() : ptDragLine.y();
    const auto lead = [&](int i) {
        return column ? GetCellOrigin(i, 0).x() : GetCellOrigin(0, i).y();
    };
    // A negative size becomes 0, which hides the line.
    const auto setSize = [&](int i, int pixels) {
        if (column)
            doc->SetColumnWidthFromPixels(i, std::max(0, pixels));
        else
            doc->SetRowHeightFromPixels(i, std::max(0, pixels));
    };
    // Negative when the line was dragged past the start of its own row or column. With three
    // columns of 50 and the line dragged from 150 to 30, column 2 gets 30 - 100 = -70 and so 0,
    // column 1 gets -20 and so 0, and column 0 gets 30.
    int size = line - lead(index);
    const int current = column ? ColumnPixels(index) : RowPixels(index);
    // An unchanged size ends here, without a redraw or an undo record.
    if (size == current) return;
    // The loop below reuses size for the earlier lines, but the selected lines are to follow the
    // grabbed one.
    const int first = size;
    setSize(index, size);
    // Dragged above its own top: the lines before take up the rest, from their own edges.
    while (size < 0 && index > 0) {
        --index;
        size = line - lead(index);
        setSize(index, size);
    }
    if (column)
        doc->ResizeSelectedLines(m_resizeCell.x(), -1, std::max(0, first));
    else
        doc->ResizeSelectedLines(-1, m_resizeCell.y(), std::max(0, first));
    RedrawAllPanes(true);
    EnsureCellVisible(-1, -1, false);
    ReportUndoRecord record;
    if (doc->BuildSizesUndo(oldWidths, oldHeights, record)) doc->PushUndo(record, true, true, true);
}

// --- Keys -----------------------------------------------------------------------------------

void CVoduView::keyPressEvent(QKeyEvent* event) {
    // Stored first, because the moves below ask IsShift and IsCtrl.
    m_modifiers = event->modifiers();
    if (!HasTable()) return View::keyPressEvent(event);
    int key = event->key();
    // Qt reports Shift+Tab as a key of its own; from here on it is Tab with Shift in the
    // modifiers.
    if (key == Qt::Key_Backtab) key = Qt::Key_Tab;
    switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Tab:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
            RunKey(key);
            GetDoc()->CloseTypingRecord();
            event->accept();
            return;
        default:
            break;
    }
    const QString text = event->text();
    // Text that comes with Ctrl or Alt is left to the base class, so a key combination does not
    // type into the cell.
    if (!text.isEmpty() && !(m_modifiers & (Qt::ControlModifier | Qt::AltModifier))) {
        OnChar(text);
        event->accept();
        return;
    }
    View::keyPressEvent(event);
}

void CVoduView::RunKey(int key) {
    switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            DeleteKey(key);
            break;
        case Qt::Key_Tab:
            // Tab moves first, so the selection is then collapsed onto the cell that is current
            // after the move. The keys below collapse first and step from there.
            MoveHorizontal(key);
            PrepareKeyMove(key);
            break;
        case Qt::Key_Escape:
            PrepareKeyMove(key);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            PrepareKeyMove(key);
            // StepRow and MoveVertical know Return alone, so the keypad's Enter is turned into it.
            MoveVertical(key == Qt::Key_Enter ? Qt::Key_Return : key);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            PrepareKeyMove(key);
            MovePage(key);
            break;
        case Qt::Key_Home:
        case Qt::Key_End:
            PrepareKeyMove(key);
            MoveHomeEnd(key);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
            PrepareKeyMove(key);
            MoveHorizontal(key);
            break;
        default:
            break;
    }
}

void CVoduView::keyReleaseEvent(QKeyEvent* event) {
    m_modifiers = event->modifiers();
    if (HasTable() && GetDoc()->GetData().nSelMode != 0) emit selectionFormatChanged();
    View::keyReleaseEvent(event);
}

void CVoduView::PrepareKeyMove(int key) {
    // Deleting needs the selection intact, a modifier by itself moves nothing, and during a
    // capture the selection belongs to the drag.
    if (key == Qt::Key_Backspace || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Delete || bCaptured)
        return;
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    // A plain key empties the extra blocks.
    doc->OnSelectClick(ptHitCell.x(), ptHitCell.y(), IsShift(), false);
    bool collapsed = false;
    // Even with Shift, the range is reset when nothing is selected yet, which sets the anchor.
    // Shift+Down in row 3 first makes the block 3 to 3, and MoveVertical then moves its end to row
    // 4.
    if (!IsShift() || d.nSelMode == 0) {
        collapsed = d.nSelMode == 2;
        d.nSelTextStart = d.nSelTextEnd = d.nCaretPos;
        d.nSelFromCol = d.nSelToCol = d.nCurCol;
        d.nSelFromRow = d.nSelToRow = d.nCurRow;
        d.nSelMode = 0;
    }
    if (IsShift()) {
        // With Shift the current cell stays put while the far end moves, so the view is not
        // brought back to the current cell; the move scrolls as it needs.
        switch (key) {
            case Qt::Key_Tab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_End:
            case Qt::Key_Home:
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
                return;
            default:
                break;
        }
    }
    EnsureCellVisible(-1, -1, collapsed);
}

// Returns the nearest row with a height in the key's direction, or with Ctrl the outermost one,
// and the given row if there is none. With five rows and row 3 hidden, Down from 2 gives 4, and
// Ctrl+Up from 4 gives 0.
int CVoduView::StepRow(int key, int row) const {
    const int count = GetDoc()->GetData().nRowNum;
    const bool down = key == Qt::Key_Down || key == Qt::Key_Return;
    if (down) {
        if (IsCtrl()) {
            for (int r = count - 1; r > row; --r)
                if (RowPixels(r) > 0) return r;
            return row;
        }
        for (int r = row + 1; r < count; ++r)
            if (RowPixels(r) > 0) return r;
        return row;
    }
    if (IsCtrl()) {
        for (int r = 0; r < row; ++r)
            if (RowPixels(r) > 0) return r;
        return row;
    }
    for (int r = row - 1; r >= 0; --r)
        if (RowPixels(r) > 0) return r;
    return row;
}

// The same search as StepRow for columns, with Tab counting as a step to the right. An unchanged
// column tells the caller that there is nowhere to go.
int CVoduView::StepColumn(int key, int column) const {
    const int count = GetDoc()->GetData().nColNum;
    const bool right = key == Qt::Key_Right || key == Qt::Key_Tab;
    if (right) {
        if (IsCtrl()) {
            for (int c = count - 1; c > column; --c)
                if (ColumnPixels(c) > 0) return c;
            return column;
        }
        for (int c = column + 1; c < count; ++c)
            if (ColumnPixels(c) > 0) return c;
        return column;
    }
    if (IsCtrl()) {
        for (int c = 0; c < column; ++c)
            if (ColumnPixels(c) > 0) return c;
        return column;
    }
    for (int c = column - 1; c >= 0; --c)
        if (ColumnPixels(c) > 0) return c;
    return column;
}

void CVoduView::MoveVertical(int key) {
    CVoduData& d = GetDoc()->GetData();
    // A capture extends as Shift does, because DragSelect uses these moves to scroll. Extending
    // steps the end of the block, otherwise the current cell is stepped.
    const bool extend = IsShift() || bCaptured;
    const int column = extend ? d.nSelToCol : d.nCurCol;
    const int row = extend ? d.nSelToRow : d.nCurRow;
    const int next = StepRow(key, row);
    if (next == row) return;
    if (extend) {
        d.nSelMode = 2;
        d.nSelToRow = next;
    }
    if (key == Qt::Key_Return && !IsShift()) d.nCaretPos = 0;
    const QRect cell = GetCellRect(column, next);
    const QRect grid = GetGridRect();
    // A cell that is only partly visible counts as outside and makes the view scroll.
    const bool inside = cell.top() >= grid.top() && cell.bottom() <= grid.bottom();
    if (!inside) {
        if (!extend) RedrawCurrentCell(column, next, false, 0);
        // Ctrl may jump any distance, so the target itself is brought into view; a plain step
        // scrolls by one line.
        if (IsCtrl())
            EnsureCellVisible(column, next, true);
        else
            ScrollRowsSynced(key == Qt::Key_Up ? kLineUp : kLineDown, 0);
        if (extend) RedrawAllPanes(false);
        return;
    }
    if (extend)
        RedrawAllPanes(false);
    else
        RedrawCurrentCell(column, next, false, 0);
}

void CVoduView::MoveHorizontal(int key) {
    // Left and Right go through the text first. They reach the next cell when the caret is at the
    // end of the text, or when the caret methods decline because of Ctrl, a block or a read-only
    // view.
    if (key == Qt::Key_Left && CaretLeft()) return;
    if (key == Qt::Key_Right && CaretRight()) return;
    CVoduData& d = GetDoc()->GetData();
    const bool extend = IsShift() || bCaptured;
    const int column = extend ? d.nSelToCol : d.nCurCol;
    const int row = extend ? d.nSelToRow : d.nCurRow;
    const int next = StepColumn(key, column);
    if (next == column) return;
    if (extend) {
        d.nSelMode = 2;
        d.nSelToCol = next;
    }
    const QRect cell = GetCellRect(next, row);
    const QRect grid = GetGridRect();
    const bool inside = cell.left() >= grid.left() && cell.right() <= grid.right();
    if (!inside) {
        if (!extend) {
            // An offset into the old cell's text means nothing in the new one, so the caret starts
            // at 0.
            d.nCaretPos = 0;
            RedrawCurrentCell(next, row, false, 0);
        }
        if (IsCtrl())
            EnsureCellVisible(next, row, true);
        else
            ScrollColumnsSynced(key == Qt::Key_Left ? kLineUp : kLineDown, 0);
        if (extend) RedrawAllPanes(false);
        return;
    }
    if (extend) {
        RedrawAllPanes(false);
    } else {
        d.nCaretPos = 0;
        RedrawCurrentCell(next, row, false, 0);
    }
}

// Steps over one character and returns false when there is none left, so that MoveHorizontal
// changes the cell. In "a中b" a caret at 1 goes to 3, and one at 4 gives false.
bool CVoduView::CaretRight() {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    if (ReadOnly() || IsCtrl() || d.nSelMode == 2) return false;
    const QString text = CVoduDoc::GetVisibleText(doc->GetCellEditText(d.nCurCol, d.nCurRow));
    int bytes = 0;
    for (QChar ch : text) {
        if (bytes >= d.nCaretPos) {
            d.nCaretPos = bytes + InputByteWidth(ch);
            // Shift moves just the end of the range; PrepareKeyMove has set its start.
            if (IsShift()) {
                d.nSelMode = 1;
                d.nSelTextEnd = d.nCaretPos;
            }
            RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
            return true;
        }
        bytes += InputByteWidth(ch);
    }
    return false;
}

bool CVoduView::CaretLeft() {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    // At offset 0 there is nothing to the left, and false lets the caller go to the previous cell.
    if (ReadOnly() || IsCtrl() || d.nSelMode == 2 || d.nCaretPos <= 0) return false;
    const QString text = CVoduDoc::GetVisibleText(doc->GetCellEditText(d.nCurCol, d.nCurRow));
    int bytes = 0;
    int previous = 0;
    for (QChar ch : text) {
        // Finds the character that ends at or after the caret and takes its start: in "a中b" a
        // caret at 3 goes to 1. A caret beyond the text falls back to the text's end.
        if (bytes + InputByteWidth(ch) >= d.nCaretPos) {
            previous = bytes;
            break;
        }
        bytes += InputByteWidth(ch);
        previous = bytes;
    }
    d.nCaretPos = previous;
    if (IsShift()) {
        d.nSelMode = 1;
        d.nSelTextEnd = d.nCaretPos;
    }
    RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
    return true;
}

int CVoduView::PageRows(int key, int row) {
    const int count = GetDoc()->GetData().nRowNum;
    const int space = GetGridRect(true).height();
    int next = row;
    int used = 0;
    if (key == Qt::Key_PageDown) {
        // The body runs before the test, so a page moves on even if one row is taller than the
        // grid. With rows of 20 and a space of 100, Page Down from row 0 adds up five rows and
        // gives 5, if the table has that many.
        do {
            used += RowPixels(next);
            ++next;
        } while (next < count - 1 && used + RowPixels(next) <= space);
        return std::min(next, count - 1);
    }
    do {
        if (next <= 0) break;
        --next;
        used += RowPixels(next);
    } while (next > 0 && used + RowPixels(next - 1) <= space);
    return std::max(next, 0);
}

void CVoduView::MovePage(int key) {
    CVoduData& d = GetDoc()->GetData();
    // As in MoveVertical, Shift moves the end of the block and leaves the current cell alone.
    const int row = IsShift() ? d.nSelToRow : d.nCurRow;
    const int next = PageRows(key, row);
    if (next == row) return;
    if (IsShift()) {
        d.nSelMode = 2;
        d.nSelToRow = next;
    } else {
        RedrawCurrentCell(d.nCurCol, next, false, 0);
    }
    ScrollRowsSynced(key == Qt::Key_PageUp ? kPageUp : kPageDown, 0);
    RedrawAllPanes(false);
}

void CVoduView::MoveHomeEnd(int key) {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    if (ReadOnly() || IsCtrl() || d.nSelMode == 2) {
        // With Ctrl both moves jump to the outermost visible line, so together they reach the
        // first or last visible cell. Without it, in a read-only view or with a block, the key
        // steps one column.
        if (IsCtrl()) {
            MoveVertical(key == Qt::Key_Home ? Qt::Key_Up : Qt::Key_Down);
            MoveHorizontal(key == Qt::Key_Home ? Qt::Key_Left : Qt::Key_Right);
        } else {
            MoveHorizontal(key == Qt::Key_Home ? Qt::Key_Left : Qt::Key_Right);
        }
        return;
    }
    // The start of the range is the caret from before the key, set by PrepareKeyMove unless a
    // selection was there already.
    if (IsShift()) d.nSelMode = 1;
    if (key == Qt::Key_Home) {
        d.nCaretPos = 0;
        d.nEditFirstChar = 0;
    } else {
        d.nCaretPos = CVoduDoc::VisibleLength(doc->GetCellEditText(d.nCurCol, d.nCurRow));
    }
    if (IsShift()) d.nSelTextEnd = d.nCaretPos;
    RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
}

// --- Editing --------------------------------------------------------------------------------

void CVoduView::DeleteKey(int key) {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    if (ReadOnly()) return;
    // An empty range is no selection: the key then deletes one character at the caret.
    const bool range = d.nSelMode == 1 && d.nSelTextStart != d.nSelTextEnd;
    if (range || d.nSelMode == 2) {
        DeleteSelection();
        return;
    }
    if (!d.IsCellInside(d.nCurCol, d.nCurRow) || doc->IsCellLocked(d.nCurCol, d.nCurRow)) return;
    // The cell's whole text is kept for undo, while the editing below works on the text of the
    // current layer.
    const QString before = d.CellText(d.nCurCol, d.nCurRow);
    const int caretBefore = d.nCaretPos;
    QString layer = doc->GetCellEditText(d.nCurCol, d.nCurRow);
    int caret = d.nCaretPos;
    CVoduDoc::DeleteChars(layer, caret, key == Qt::Key_Backspace ? -1 : 1);
    doc->SetCellText(d.nCurCol, d.nCurRow, layer);
    // Backspace at the start, for example, changes nothing and must leave no empty step on the
    // undo stack.
    if (d.CellText(d.nCurCol, d.nCurRow) == before) return;
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kCell;
    record.text = before;
    // The record is pushed after the change, so the old caret and the cell are filled in by hand.
    record.caret = caretBefore;
    record.column = d.nCurCol;
    record.row = d.nCurRow;
    doc->PushUndo(record, false, true, true);
    d.nCaretPos = caret;
    d.nSelTextStart = d.nSelTextEnd = caret;
    RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
}

void CVoduView::DeleteSelection() {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    if (ReadOnly() || !HasTable()) return;
    if (d.nSelMode == 1) {
        if (!d.IsCellInside(d.nCurCol, d.nCurRow) || doc->IsCellLocked(d.nCurCol, d.nCurRow))
            return;
        // Pushed while the cell still has its old text and caret.
        ReportUndoRecord record;
        record.kind = ReportUndoRecord::kCell;
        record.text = d.CellText(d.nCurCol, d.nCurRow);
        doc->PushUndo(record, true, true, true);
        QString layer = doc->GetCellEditText(d.nCurCol, d.nCurRow);
        CVoduDoc::CutTextRange(layer, d.nSelTextStart, d.nSelTextEnd);
        // A range made with Shift+Left runs backwards. With start 5 and end 2 the caret goes to 2,
        // where the cut text began.
        const int start = std::min(d.nSelTextStart, d.nSelTextEnd);
        d.nCaretPos = d.nSelTextStart = d.nSelTextEnd = start;
        doc->SetCellText(d.nCurCol, d.nCurRow, layer);
        RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
        return;
    }
    // The whole data is copied, because the undo text comes from comparing it with the result at
    // the end.
    const CVoduData copy = d;
    const QList<CIntRect> blocks = doc->SelectionBlocks();
    // The corners of a block may come in either order, so each loop runs from the smaller to the
    // larger and stays within the table.
    for (const CIntRect& block : blocks)
        for (int r = std::max(0, std::min(block.top, block.bottom));
             r <= std::min(d.nRowNum - 1, std::max(block.top, block.bottom)); ++r)
            for (int c = std::max(0, std::min(block.left, block.right));
                 c <= std::min(d.nColNum - 1, std::max(block.left, block.right)); ++c)
                doc->SetCellText(c, r, QString());
    // The last block decides where the current cell goes, its upper left corner; the list must
    // hold at least one block.
    const CIntRect main = blocks.back();
    d.nCurCol = std::clamp(std::min(main.left, main.right), 0, d.nColNum - 1);
    d.nCurRow = std::clamp(std::min(main.top, main.bottom), 0, d.nRowNum - 1);
    d.nSelFromCol = d.nSelToCol = d.nCurCol;
    d.nSelFromRow = d.nSelToRow = d.nCurRow;
    d.extraSelRects.clear();
    d.nCaretPos = d.nSelTextStart = d.nSelTextEnd = 0;
    d.nEditFirstChar = 0;
    d.nSelMode = 0;
    RedrawAllPanes(false);
    CIntRect area;
    const QString changed = d.GetChangedBlockText(copy, area);
    // If the cells were empty already, the selection is still collapsed but there is nothing to
    // undo.
    if (changed.isEmpty()) return;
    ReportUndoRecord record;
    record.kind = ReportUndoRecord::kBlock;
    record.text = changed;
    // Column and row are the corner of the changed area, which may be smaller than the selected
    // block.
    record.column = area.left;
    record.row = area.top;
    doc->PushUndo(record, false, true, true);
}

void CVoduView::OnChar(const QString& characters) {
    if (ReadOnly() || !HasTable() || !ui::AcceptEnteredText(characters)) return;
    // Control characters, such as the one a key combination can produce, are dropped here; what
    // remains waits in sPendingChars until it is inserted.
    for (QChar ch : characters)
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F && ch.category() != QChar::Other_Control)
            sPendingChars += ch;
    if (sPendingChars.isEmpty()) return;
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    // Typing replaces a selected text range. The deletion pushes its own record of another kind,
    // so the typing after it starts a new one.
    if (d.nSelMode == 1 && d.nSelTextStart != d.nSelTextEnd) DeleteSelection();
    // Read before PrepareKeyMove, which can end the block. Typing over a block changes no cell.
    const bool wasBlock = d.nSelMode == 2;
    PrepareKeyMove(0);
    if (wasBlock) {
        // Discarded text must be cleared, or it would come out in front of the next character
        // typed.
        sPendingChars.clear();
        return;
    }
    // A cell whose mother text stands in the sub-table takes no typing there.
    if (!d.IsCellInside(d.nCurCol, d.nCurRow) || doc->IsCellLocked(d.nCurCol, d.nCurRow)) {
        sPendingChars.clear();
        return;
    }
    // A run of typing in one cell and layer is undone at once.
    const bool continuing =
        !doc->undoStack.isEmpty() && doc->undoStack.back().kind == ReportUndoRecord::kTyping &&
        doc->undoStack.back().column == d.nCurCol && doc->undoStack.back().row == d.nCurRow &&
        doc->undoStack.back().layer == doc->GetEditLayer();
    if (!continuing) {
        ReportUndoRecord record;
        record.kind = ReportUndoRecord::kTyping;
        // The text from before the first character of the run; later characters push nothing, so
        // one undo brings it back.
        record.text = d.CellText(d.nCurCol, d.nCurRow);
        doc->PushUndo(record, true, true, true);
    }
    QString layer = doc->GetCellEditText(d.nCurCol, d.nCurRow);
    int caret = d.nCaretPos;
    // Typing on in a cell that keeps the run as a number goes on from the text as typed.
    TypedRun& run = m_typedRun;
    // The typed form is used only if cell, layer, text and caret are just as the last keystroke
    // left them. If a cell kept "1." as 1, typing 0 goes on from "1." to "1.0" and not to "10".
    // After any other change the cell's own text counts.
    if (continuing && run.column == d.nCurCol && run.row == d.nCurRow &&
        run.layer == doc->GetEditLayer() && run.kept == layer && run.keptCaret == caret) {
        layer = run.typed;
        caret = run.typedCaret;
    }
    CVoduDoc::InsertText(layer, sPendingChars, caret);
    run.column = d.nCurCol;
    run.row = d.nCurRow;
    run.layer = doc->GetEditLayer();
    // The typed text is saved before it is stored, and the kept text read back after, as the cell
    // may hold the two differently.
    run.typed = layer;
    run.typedCaret = caret;
    doc->SetEnteredText(d.nCurCol, d.nCurRow, layer, caret);
    run.kept = doc->GetCellEditText(d.nCurCol, d.nCurRow);
    run.keptCaret = caret;
    d.nCaretPos = caret;
    d.nSelTextStart = d.nSelTextEnd = caret;
    sPendingChars.clear();
    RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
}

void CVoduView::inputMethodEvent(QInputMethodEvent* event) {
    // Text still being composed is not inserted; the cell gets it once the input method commits
    // it.
    if (!event->commitString().isEmpty()) OnChar(event->commitString());
    event->accept();
}

QVariant CVoduView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // A read-only view turns the input method off.
    if (query == Qt::ImEnabled) return !ReadOnly();
    if (query == Qt::ImCursorRectangle) {
        // This query is const, so ScrollPosition is called through a non-const pointer. The caret
        // is kept in content coordinates and Qt wants the widget's, hence the subtraction.
        auto* self = const_cast<CVoduView*>(this);
        return QRect(m_caretPos - self->ScrollPosition(), m_caretSize);
    }
    return View::inputMethodQuery(query);
}

void CVoduView::ApplyStyle(const LogFont& style, int colour, const QString& codes) {
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    // The panes are redrawn when the document reports a change; the current cell is redrawn in
    // both cases.
    if (doc->ApplyStyleToSelection(style, colour, codes)) RedrawAllPanes(false);
    const CVoduData& d = doc->GetData();
    RedrawCurrentCell(d.nCurCol, d.nCurRow, false, 1);
}

// --- Context menu ---------------------------------------------------------------------------

QMenu* CVoduView::BuildContextMenu() {
    if (!HasTable()) return nullptr;
    auto* menu = new QMenu(this);
    // UpdateContextMenu finds the entries by position, separators included, so an entry added or
    // moved here needs new case numbers there. Text after the tab is shown as the shortcut.
    const struct {
        int id;
        const char* text;
    } items[] = {
        {ui::ID_EDIT_UNDO, "撤消(&U)\tCtrl+Z"},
        {ui::ID_EDIT_REDO, "恢复撤消(&R)\tCtrl+Y"},
        {0, nullptr},
        {ui::ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
        {ui::ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
        {ui::ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
        {0, nullptr},
        {report::ID_CALCULATE, "报表计算...\tF5"},
        {0, nullptr},
        {report::ID_FONT, "字体 ..."},
        {report::ID_LINES, "表线、背景色 ..."},
        {report::ID_CELL_LAYOUT, "单元格版面 ..."},
        {report::ID_NUMBER_FORMAT, "单元格数值格式..."},
    };
    for (const auto& item : items) {
        if (item.id == 0) {
            menu->addSeparator();
            continue;
        }
        // The shortcuts are the window's own; the menu only names them.
        QAction* action = platform::app::AddCommand(menu, item.id, QString::fromUtf8(item.text));
        action->setShortcut(QKeySequence());
    }
    UpdateContextMenu(menu);
    return menu;
}

void CVoduView::UpdateContextMenu(QMenu* menu) {
    const CVoduDoc* doc = GetDoc();
    if (!menu || !doc) return;
    const CVoduData& d = doc->GetData();
    const bool writable = !doc->bReadOnly;
    // Cut and Copy work on a single selection and are off while extra blocks exist.
    const bool selection = d.nSelMode != 0 && d.extraSelRects.isEmpty();
    const QMimeData* clip = QApplication::clipboard()->mimeData();
    const bool clipText = clip && clip->hasText();
    // A database report needs both its number and its sub number before it can be calculated;
    // other reports are ready as they are.
    const bool databaseReady = !doc->bDatabase || (doc->nNo > 0 && !doc->sSubNo.isEmpty());
    const QList<QAction*> actions = menu->actions();
    // Counted with separators, 0 and 1 are undo and redo, 3 to 5 cut, copy and paste, and 7 the
    // calculation; the others stay enabled.
    for (int i = 0; i < actions.size(); ++i) {
        bool enabled = true;
        switch (i) {
            case 0:
                enabled = writable && !doc->undoStack.isEmpty();
                break;
            case 1:
                enabled = writable && !doc->redoStack.isEmpty();
                break;
            case 3:
                enabled = writable && selection;
                break;
            case 4:
                enabled = selection;
                break;
            case 5:
                enabled = writable && clipText;
                break;
            case 7:
                enabled = writable && doc->GetEditLayer() != 2 && doc->bSubTable && databaseReady;
                break;
            default:
                break;
        }
        actions[i]->setEnabled(enabled);
    }
}

void CVoduView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = BuildContextMenu();
    if (!menu) return;
    // Waits until the menu closes and gives null if nothing was chosen.
    QAction* chosen = menu->exec(event->globalPos());
    // The id is read while the menu still exists, and the command runs after the menu is gone.
    const int id = chosen ? platform::app::CommandIdOf(chosen) : -1;
    delete menu;
    if (id < 0) return;
    // The frame gets the command first if there is one; without it the view handles the command
    // itself.
    if (CVoduChildFrm* frame = GetFrame())
        frame->RouteCommand(id);
    else
        OnCommand(id);
}
