/*
 * Puts a form structure onto the grid engine, paints the page and runs the commands that change or
 * search many body cells at once. The structure fixes the column and head row counts; DrawPage
 * then refreshes the cached positions and paints grid, title, notes, heads and body in a fixed
 * order that print mode alters. The commands share one path: ReadCell fetches text and type,
 * Accepts tests the new value, SetCellText and OnCellEdited store it, and AfterBulkChange drops
 * the undo lists. Selection is the pair m_anchor and m_current; Find also keeps its area in
 * m_searchArea so that a repeated search stays inside it.
 */
#include "forms/view/CSecondView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "core/text/EnteredText.h"
#include "core/text/TextBlock.h"
#include "core/text/TextHelpers.h"
#include "core/text/TypedInput.h"
#include "forms/FormsCommands.h"
#include "forms/view/FormRegions.h"
#include "platform/io/Gbk.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrinterTools.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/EnteredTextCheck.h"
#include "ui/print/ColorRef.h"

namespace {}  // namespace

// Each command gets a handler, and some also a second lambda that decides whether it is enabled.
// Most handlers repeat these conditions, because they are public and can be called without passing
// through the command state.
CSecondView::CSecondView(QWidget* parent) : CQvFormView(parent) {
    using platform::app::CommandState;
    Commands().On(forms::ID_PRINT_ON_FORM, [this] { OnFilePrintOnForm(); });
    Commands().On(ui::ID_EDIT_SELECT_ALL, [this] { OnSelectAll(); });
    Commands().On(
        forms::ID_PASTE_SEVERAL, [this] { OnPasteSeveral(); },
        [this](CommandState& s) {
            // Both ends of the selection must lie in one region, since the paste walks a single
            // rectangle of rows and columns. Whether the clipboard holds exactly one value is
            // tested only in OnPasteSeveral.
            s.Enable(m_bEditing && !QGuiApplication::clipboard()->text().isEmpty() &&
                     m_anchor.region == m_current.region);
        });
    Commands().On(
        forms::ID_FILL_COLUMN, [this] { OnFillColumn(); },
        [this](CommandState& s) {
            s.Enable(m_bEditing && m_current.region == kText && m_textRows > 1);
        });
    Commands().On(ui::ID_EDIT_FIND, [this] { OnFind(); });
    Commands().On(
        ui::ID_EDIT_REPEAT, [this] { OnFindNext(); },
        [this](CommandState& s) { s.Enable(!m_sFindText.isEmpty()); });
    Commands().On(
        ui::ID_EDIT_REPLACE, [this] { OnReplace(); },
        [this](CommandState& s) { s.Enable(m_bEditing && m_current.region == kText); });
    Commands().On(
        forms::ID_INSERT_ROW, [this] { OnInsertRow(false); },
        [this](CommandState& s) { s.Enable(m_bEditing && m_current.region == kText); });
    Commands().On(
        forms::ID_INSERT_ROW_AFTER, [this] { OnInsertRow(true); },
        [this](CommandState& s) { s.Enable(m_bEditing && m_current.region == kText); });
}

// --- Layout ---

void CSecondView::SetupLayout() {
    // DrawPageLayout paints nothing until this flag is set. A structure that already has columns
    // is used as it is; only an empty one is loaded, and that needs a database.
    m_bStructureLayout = true;
    m_bHeadLine = false;
    if (m_structure.m_columns.IsEmpty() && m_pDatabase) {
        m_structure.SetKey(m_pDatabase, m_nPrintStyleNo, 0);
        if (m_structure.Load()) {
            m_structure.LoadColumns();
            m_structure.LoadHeadCells();
            m_structure.LoadNotes();
        }
    }
    ApplyStructureLayout();
}

void CSecondView::ApplyStructureLayout() {
    // Without columns or head rows the present layout stays untouched, so this test has to come
    // before ReleaseLayout.
    if (m_structure.m_columns.IsEmpty() || m_structure.m_nTopNum < 1) return;
    ReleaseLayout();
    ResetLayout(m_textRows, m_structure.m_nTopNum, m_formFootRows,
                m_structure.GetNoteRowCount(0, false), m_structure.GetNoteRowCount(1, false));
    SetColumnWidths(std::vector<int>(m_structure.m_columns.GetSize(), 8));
    // FieldMode is an argument of the Load below, so it must be set first. Without a database the
    // style keeps its present values and only takes the new mode.
    m_style.FieldMode = QString::number(m_structure.m_nForm);
    if (m_pDatabase) m_style.Load(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
    SyncColumnWidths();
}

// Caches are emptied before the base class runs, so geometry it asks for is computed afresh. A
// leftover print-on-form flag is reset as well.
void CSecondView::InitViewSettings() {
    m_columnCache[0].clear();
    m_columnCache[1].clear();
    m_linesCache = 0;
    m_bPrintOnForm = false;
    CQvFormView::InitViewSettings();
}

void CSecondView::resizeEvent(QResizeEvent* event) {
    // Only the screen positions (index 0) and the screen line count are dropped; the printer
    // positions (index 1) are kept, as a new window size does not concern them.
    m_columnCache[0].clear();
    m_linesCache = 0;
    CQvFormView::resizeEvent(event);
}

// --- Geometry caches ---

void CSecondView::RefreshCaches(const FormDC& dc) {
    // Rebuilds the positions for one target, screen or printer. The starts are collected in a
    // local vector through the base class, so the cache is replaced in one step. There is one
    // entry more than there are columns: the last gives the position after the last column.
    std::vector<int>& cache = m_columnCache[dc.printing ? 1 : 0];
    cache.clear();
    if (!dc.printing) m_linesCache = 0;
    std::vector<int> starts(m_columns + 1);
    for (int c = 0; c <= m_columns; ++c) starts[c] = CQvFormView::GetColumnX(c, dc.printing, kText);
    cache = std::move(starts);
    if (!dc.printing) m_linesCache = CQvFormView::GetLinesPerPage(false);
}

int CSecondView::GetLinesPerPage(bool printing) {
    // Zero means that the count is not known yet. Printing bypasses the cache and asks the base
    // class each time.
    if (!printing && m_linesCache > 0) return m_linesCache;
    return CQvFormView::GetLinesPerPage(printing);
}

// Body, column head and column foot share one set of positions, computed for kText; row and
// cellFlag have no effect for them. Other regions go to the base class uncached.
int CSecondView::GetColumnX(int column, bool printing, const QString& region, int row,
                            bool cellFlag) {
    if (region != kText && region != kFormHead && region != kFormFoot)
        return CQvFormView::GetColumnX(column, printing, region, row, cellFlag);
    std::vector<int>& cache = m_columnCache[printing ? 1 : 0];
    // A changed column count is noticed here by the size. New widths with the same count are not,
    // and need RefreshCaches or a cleared cache. The vector gets its full size before it is
    // filled, so a call that came back here meanwhile would read it instead of starting another
    // fill.
    if (int(cache.size()) != m_columns + 1) {
        cache.assign(m_columns + 1, 0);
        for (int c = 0; c <= m_columns; ++c) cache[c] = CQvFormView::GetColumnX(c, printing, kText);
    }
    // Out-of-range columns are pulled to the ends: with 5 columns, -1 gives the start of column 0
    // and 9 gives entry 5, the position after the last column.
    return cache[std::clamp(column, 0, m_columns)];
}

// --- Drawing ---

void CSecondView::DrawPage(FormDC& dc) {
    // Must come first, because the drawing below takes its column positions from the cache. On a
    // pre-printed form the grid and the upper parts are left out, while lower parts, head cells,
    // body and foot cells are still drawn.
    RefreshCaches(dc);
    if (GetLinesPerPage(dc.printing) <= 0) return;
    if (!IsPrintingOnForm(dc)) {
        DrawGrid(dc);
        DrawUpperParts(dc);
    }
    DrawLowerParts(dc);
    for (int r = 0; r < m_headRows; ++r)
        for (int c = 0; c < GetCellCount(r, kHead); ++c) DrawNote(dc, r, c, kHead);
    DrawTextRows(dc);
    for (int r = 0; r < m_footRows; ++r)
        for (int c = 0; c < GetCellCount(r, kFoot); ++c) DrawNote(dc, r, c, kFoot);
}

void CSecondView::DrawTextRows(FormDC& dc) {
    const int first = dc.firstRow;
    const int lines = GetLinesPerPage(dc.printing);
    if (lines <= 0) return;
    // Two different body cells as anchor and current cell make a block; a mere caret range inside
    // one cell does not.
    const bool block =
        m_anchor.region == kText && m_current.region == kText && !m_anchor.SameCell(m_current);
    if (block && !IsPrintingOnForm(dc)) DrawGrid(dc);
    // On the screen only the columns that meet the window are drawn.
    int from = 0, to = m_columns;
    // Skips columns that end left of the window and those that begin right of it. With starts 0,
    // 50, 120, 200 and a scroll of 60, column 0 ends at 50 and is skipped, so drawing begins with
    // column 1. Paper gets the full width.
    if (!dc.printing) {
        const int left = GetScrollX(), right = GetScrollX() + width();
        while (from < m_columns && GetColumnX(from + 1, false, kText) < left) ++from;
        while (to > from && GetColumnLineX(to - 1, false, kText) > right) --to;
    }
    for (int r = first; r < first + lines && r < m_textRows; ++r)
        for (int c = from; c < to; ++c) DrawNote(dc, r, c, kText);
    // On paper the grid goes over the finished text, and the selection and current cell are not
    // shown. On a pre-printed form the lines are omitted.
    if (dc.printing) {
        if (!m_bPrintOnForm) DrawGrid(dc);
        return;
    }
    // Inversion works on what is already painted, so it follows the text. The current cell comes
    // last, and only if its row is among those shown.
    InvertBlock(dc);
    if (m_current.region == kText && m_current.row >= first && m_current.row < first + lines)
        PaintCurrentCell(dc);
}

void CSecondView::DrawPageLayout(FormDC& dc) {
    if (!m_bStructureLayout || GetLinesPerPage(dc.printing) < 1) return;
    DrawCellText(0, dc, m_structure.m_sTitle, QStringLiteral("MID"), kTopic);
    // The loop variable is a copy on purpose: FillNoteText may change it while the stored note
    // stays as loaded for the next paint. The emptiness test follows the filling, so a note that
    // only gets its words there is still drawn.
    for (FormHeadNoteRecord note : m_structure.m_notes) {
        FillNoteText(note);
        if (note.sWords.isEmpty() || !note.bIsUse) continue;
        // The column value modulo 100, times 10, gives the thousandths DrawBoxText expects: 25
        // becomes 250, and 125 also becomes 250.
        DrawBoxText(dc, note.nRow, (note.nColPecent % 100) * 10, note.sWords,
                    QStringLiteral("PERCENT"), note.bIsTail ? kFoot : kHead, 0);
    }
    DrawFormHead(dc, m_structure, kFormHead, QStringLiteral("MID"));
}

// The region argument chooses only font and text colour; the positions come from the body columns
// and the kFormHead rows.
void CSecondView::DrawFormHead(FormDC& dc, const CFormStructure& structure, const QString& region,
                               const QString& align) {
    QPainter& p = *dc.painter;
    p.save();
    p.setPen(QPen(ColorOfColorRef(m_style.FormLine), dc.printing ? PrintLineWidth() : 1));
    const int fontHeight = GetFontHeight(region, dc.printing);
    for (const FormHeadCellRecord& cell : structure.m_headCells) {
        const int left = GetColumnLineX(cell.nCol1 - 1, dc.printing, kText);
        const int right = GetColumnLineX(cell.nCol2, dc.printing, kText);
        const int top = GetRowLineY(cell.nRow1 - 1, dc, kFormHead);
        const int bottom = GetRowLineY(cell.nRow2, dc, kFormHead);
        // The pen is set again for each cell because the text colour replaced it in the pass
        // before. Only left and top edges are drawn, and not where they fall at 0 or less.
        p.setPen(QPen(ColorOfColorRef(m_style.FormLine), dc.printing ? PrintLineWidth() : 1));
        if (left > 0) p.drawLine(left, top, left, bottom);
        if (top > 0) p.drawLine(left, top, right, top);
        p.setFont(GetRegionFont(region, dc.printing));
        p.setPen(ColorOfColorRef(GetRegionTextColor(region)));
        DrawBlockText(dc, QRect(QPoint(left, top), QPoint(right, bottom)), cell.sWords, fontHeight,
                      align);
    }
    p.restore();
}

// The text a\b\\c gives two lines, "a" and "b\c". A single backslash at the end adds an empty
// line, and an empty text still gives one line, so the result never is an empty list;
// DrawBlockText divides by its size.
QStringList CSecondView::SplitBlockLines(const QString& text) {
    QStringList lines{QString()};
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char('\\')) {
            lines.last() += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\\')) {
            lines.last() += QLatin1Char('\\');
            ++i;
        } else {
            lines.append(QString());
        }
    }
    return lines;
}

void CSecondView::DrawBlockText(FormDC& dc, const QRect& rect, const QString& text, int fontHeight,
                                const QString& align) {
    QPainter& p = *dc.painter;
    const QStringList lines = SplitBlockLines(text);
    const int n = int(lines.size());
    const int h = fontHeight;
    // Spare height is shared out as an equal gap above and below each line. Two lines of 20 in a
    // height of 60 give g = 20 / 4 = 5, so they start at 5 and 35. If the lines do not fit, the
    // gap is 0 and they stack from the top.
    const int g = rect.height() >= n * h ? (rect.height() - n * h) / (2 * n) : 0;
    const QFontMetrics metrics =
        dc.printing ? QFontMetrics(p.font(), p.device()) : QFontMetrics(p.font());
    for (int k = 0; k < n; ++k) {
        const int top = rect.top() + k * (h + 2 * g) + g;
        const QRect band(rect.left(), top, rect.width(), h + 1);
        const int w = metrics.horizontalAdvance(lines[k]);
        int x = rect.left();
        // Text that does not fit with 5 units to spare starts at the left edge whatever the
        // alignment, so its beginning stays visible and the clip cuts its end.
        if (rect.width() >= w + 5) {
            if (align == QLatin1String("MID"))
                x = rect.left() + (rect.width() - w) / 2;
            else if (align == QLatin1String("LEFT"))
                x = rect.left() + 2;
            else
                x = rect.right() - 2 - w;
        }
        p.save();
        p.setClipRect(band);
        p.drawText(x, top + metrics.ascent(), lines[k]);
        p.restore();
    }
}

// Hook for colouring single cells; the default looks only at the region. DrawBoxText asks it for
// cell texts, but not for "PERCENT" texts.
int CSecondView::GetCellTextColor(int /*column*/, int /*row*/, const QString& region) {
    return GetRegionTextColor(region);
}

void CSecondView::DrawBoxText(FormDC& dc, int row, int column, const QString& text,
                              const QString& align, const QString& region, int yOffset) {
    QPainter& p = *dc.painter;
    p.save();
    const QFont font = GetRegionFont(region, dc.printing);
    p.setFont(font);
    const QFontMetrics metrics = dc.printing ? QFontMetrics(font, p.device()) : QFontMetrics(font);
    const int y = GetRowY(row, dc, region) + yOffset;
    // Here column is a position, not a cell index, so there is no cell rectangle: the text is
    // neither clipped nor given a background, and it takes the region's colour.
    if (align == QLatin1String("PERCENT")) {
        p.setPen(ColorOfColorRef(GetRegionTextColor(region)));
        p.drawText(GetColumnX(column, dc.printing, region, row, false), y + metrics.ascent(), text);
        p.restore();
        return;
    }
    // The cell inside its grid lines: its rectangle reaches onto the right and bottom lines.
    const QRect cell = GetCellRect(row, column, region, dc).adjusted(0, 0, -1, -1);
    // Half the width of a "T" is kept free on both sides. With a cell from 0 to 99, a margin of 3
    // and a text 40 wide, "MID" starts at 3 + (93 - 40) / 2 = 29.
    const int half = metrics.horizontalAdvance(QLatin1Char('T')) / 2;
    const int innerLeft = cell.left() + half, innerRight = cell.right() - half;
    const int w = metrics.horizontalAdvance(text);
    int x = innerLeft;
    if (align == QLatin1String("MID"))
        x = innerLeft + (innerRight - innerLeft - w) / 2;
    else if (align == QLatin1String("RIGHT"))
        x = innerRight - w;
    // On the screen the cell is wiped before its text is drawn; the rectangle was shrunk above so
    // that the grid lines survive. The clip then keeps the right margin free of overlong text.
    if (!dc.printing) p.fillRect(cell, Qt::white);
    p.setClipRect(QRect(QPoint(cell.left(), cell.top()), QPoint(innerRight, cell.bottom())));
    p.setPen(ColorOfColorRef(GetCellTextColor(column, row, region)));
    p.drawText(x, y + metrics.ascent(), text);
    p.restore();
}

// --- Selection ---

bool CSecondView::GetSelectionRect(QRect& rect) const {
    if (m_anchor.region != kText || m_current.region != kText || m_anchor.SameCell(m_current))
        return false;
    // Columns go into x and rows into y, sorted, so the direction of dragging does not matter.
    // Anchor at row 5, column 3 and current cell at row 2, column 1 give left 1, top 2, right 3,
    // bottom 5.
    rect = QRect(
        QPoint(std::min(m_anchor.column, m_current.column), std::min(m_anchor.row, m_current.row)),
        QPoint(std::max(m_anchor.column, m_current.column), std::max(m_anchor.row, m_current.row)));
    return true;
}

QString CSecondView::GetSelectedCellText() const {
    // ReadCell is not const because it goes through GetCellText, hence the cast.
    auto* self = const_cast<CSecondView*>(this);
    const QString text = self->ReadCell(m_current.row, m_current.column, m_current.region);
    if (!m_anchor.SameCell(m_current) || m_anchor.caret == m_current.caret) return text;
    // Carets count GBK bytes, not QString characters: a character of two bytes moves the caret by
    // two but the index by one. In a text of one Latin, one Chinese and one Latin letter, carets 1
    // and 3 become indexes 1 and 2, which selects the Chinese one.
    const int a = platform::io::GbkOffsetToIndex(text, std::min(m_anchor.caret, m_current.caret));
    const int b = platform::io::GbkOffsetToIndex(text, std::max(m_anchor.caret, m_current.caret));
    return text.mid(a, b - a);
}

QString CSecondView::ReadCell(int row, int column, const QString& region, QString* type, int* width,
                              int* decimals) {
    QString text, kind;
    int w = 0, d = 0;
    GetCellText(row, column, region, text, kind, w, d, 1);
    if (type) *type = kind;
    if (width) *width = w;
    if (decimals) *decimals = d;
    return text;
}

// Tests the text as if it were typed whole into an empty cell, with the filter and limits that
// belong to the cell's type.
bool CSecondView::Accepts(const QString& text, const QString& type, int width, int decimals) {
    int first = 0, second = 0;
    TypedInputLimits(type, width, decimals, first, second);
    return ValidateTypedInput(text, QString(), 0, EditFilter(type), first, second);
}

// Call it after the new texts are stored, since it reads the cell being edited again. The row test
// guards against an edit row beyond the present body rows.
void CSecondView::AfterBulkChange() {
    m_undoList.clear();
    m_redoList.clear();
    m_current.caret = m_anchor.caret = 0;
    // The cell being edited may have changed: what it held before is what it holds now.
    if (m_editRegion == kText && m_editRow < m_textRows)
        m_editText = ReadCell(m_editRow, m_editColumn, m_editRegion);
    m_bEdited = true;
    update();
}

// --- Commands ---

bool CSecondView::OnPreparePrinting(platform::print::PrintInfo& info) {
    // The view's own setting can switch direct printing on but never turns off a request already
    // in info. It has to be merged before the base class sees info.
    info.direct = info.direct || m_bDirectPrint;
    return CQvFormView::OnPreparePrinting(info);
}

void CSecondView::OnFilePrintOnForm() {
    // The flag is raised only around the print call, so pages drawn during it leave out lines,
    // title and heads, and later printing is normal again.
    m_bPrintOnForm = true;
    OnFilePrint(platform::print::ID_FILE_PRINT);
    m_bPrintOnForm = false;
    update();
}

void CSecondView::OnSelectAll() {
    SelectByHeader(0, 0, QStringLiteral("FORMHEADL"));
}

void CSecondView::OnPasteSeveral() {
    if (!m_bEditing || m_anchor.region != m_current.region) return;
    QString text = QGuiApplication::clipboard()->text();
    // Line ends are unified before the block is measured. Only a block of one row and one column
    // is accepted; a larger one is left alone without a change.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int rows = 0, columns = 0;
    GetTextBlockSize(text, rows, columns);
    if (rows != 1 || columns != 1 || !ui::AcceptEnteredText(text)) return;
    const QList<QStringList> block = SplitTextBlock(text);
    const QString pasted = block.isEmpty() || block[0].isEmpty() ? text : block[0][0];
    const QString region = m_current.region;
    const int top = std::min(m_anchor.row, m_current.row),
              bottom = std::max(m_anchor.row, m_current.row);
    const int left = std::min(m_anchor.column, m_current.column),
              right = std::max(m_anchor.column, m_current.column);
    // A refusal does not stop the walk: the other cells are still filled, and the user gets a
    // single message at the end.
    RefusedCell refused;
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right && c < GetCellCount(r, region); ++c) {
            if (region == kText && r >= m_textRows) continue;
            if (!CanEditCell(r, c, region)) continue;
            QString type;
            int width = 0, decimals = 0;
            ReadCell(r, c, region, &type, &width, &decimals);
            // Converted anew for each cell, because the filter depends on the cell's type and one
            // selection can span several types.
            const QString value = WithAsciiFormsFor(EditFilter(type), pasted);
            if (!Accepts(value, type, width, decimals)) {
                refused.Note({0, r, c, region}, type, width, decimals);
                continue;
            }
            SetCellText(r, c, region, value);
            OnCellEdited(value, r, c, region);
        }
    AfterBulkChange();
    if (refused.seen) ShowRefusal(refused.cell, refused.type, refused.width, refused.decimals);
}

void CSecondView::OnFillColumn() {
    if (m_current.region != kText || !m_bEditing || m_textRows < 2) return;
    const int column = m_current.column;
    // Read once before the loop, so each row gets the same value, above the current row as well as
    // below it.
    const QString value = ReadCell(m_current.row, column, kText);
    for (int r = 0; r < m_textRows; ++r) {
        if (!CanEditCell(r, column, kText)) continue;
        bool content = false;
        // Rows without text in any column are left out, so the filling does not turn blank rows
        // into entries. Rows that refuse the value are skipped without a message, unlike in
        // OnPasteSeveral.
        for (int c = 0; c < m_columns && !content; ++c) content = !ReadCell(r, c, kText).isEmpty();
        if (!content) continue;
        QString type;
        int width = 0, decimals = 0;
        ReadCell(r, column, kText, &type, &width, &decimals);
        if (!Accepts(value, type, width, decimals)) continue;
        SetCellText(r, column, kText, value);
        OnCellEdited(value, r, column, kText);
    }
    AfterBulkChange();
}

// Steps to the right, then to the next row, and from the last cell back to the first. In columns 1
// to 2 and rows 0 to 1, row 0 column 2 leads to row 1 column 1, and row 1 column 2 to row 0 column
// 1. The result is always true, so the caller must end the walk itself.
bool CSecondView::NextCell(const QRect& area, int& row, int& column) const {
    if (++column > area.right()) {
        column = area.left();
        if (++row > area.bottom()) row = area.top();
    }
    return true;
}

bool CSecondView::FindFrom(int startRow, int startColumn) {
    if (m_sFindText.isEmpty() || m_searchArea.isEmpty()) return false;
    const QRect area = m_searchArea;
    int row = std::clamp(startRow, area.top(), area.bottom());
    int column = std::clamp(startColumn, area.left(), area.right());
    const int fromRow = row, fromColumn = column;
    // Steps before it tests, so a repeated search moves off the match it stands on. The walk wraps
    // around the area and ends when it is back at the start cell.
    while (NextCell(area, row, column) && !(row == fromRow && column == fromColumn)) {
        const QString text = ReadCell(row, column, kText);
        const bool match = m_bWholeMatch ? text == m_sFindText : text.contains(m_sFindText);
        if (!match) continue;
        m_current = CellPos{0, row, column, kText};
        // Anchor and current cell become the same, so a selected block is dissolved by a hit;
        // m_searchArea still remembers it for the next search.
        m_anchor = m_current;
        SetCurrentCell(row, column, 0, kText);
        ScrollToCurrentCell();
        update();
        return true;
    }
    return false;
}

void CSecondView::OnFind() {
    QRect block;
    const bool selected = GetSelectionRect(block);
    CFindTextDlg dialog(*this, true, this);
    if (dialog.DoModal() != platform::app::IDOK) return;
    // QRect built from two points includes both, hence the -1. With no body rows the rectangle is
    // empty and FindFrom returns false.
    m_searchArea = selected ? block : QRect(QPoint(0, 0), QPoint(m_columns - 1, m_textRows - 1));
    if (selected)
        FindFrom(block.bottom(), block.right());
    else
        FindFrom(m_current.row, m_current.column);
}

void CSecondView::OnFindNext() {
    if (m_searchArea.isEmpty())
        m_searchArea = QRect(QPoint(0, 0), QPoint(m_columns - 1, m_textRows - 1));
    FindFrom(m_current.row, m_current.column);
}

int CSecondView::ReplaceInArea(const QRect& area, int startRow, int startColumn) {
    const QString find = m_sReplaceFindText;
    if (find.isEmpty() || area.isEmpty()) return 0;
    int row = startRow, column = startColumn, changed = 0;
    // The count ends the walk, since NextCell wraps forever: 3 columns by 4 rows give 12 steps,
    // one per cell. That holds only if the start cell lies inside the area.
    const int cells = area.width() * area.height();
    for (int i = 0; i < cells; ++i, NextCell(area, row, column)) {
        if (row >= m_textRows || column >= m_columns || !CanEditCell(row, column, kText)) continue;
        QString type;
        int width = 0, decimals = 0;
        const QString text = ReadCell(row, column, kText, &type, &width, &decimals);
        if (m_bWholeMatch ? text != find : !text.contains(find)) continue;
        const QString replaced = ReplaceAll(text, find, m_sReplaceText);
        // The complete new text is tested, not just the inserted part, because a replacement can
        // make it too long or invalid for the cell; such a cell keeps its old text.
        if (!Accepts(replaced, type, width, decimals)) continue;
        SetCellText(row, column, kText, replaced);
        OnCellEdited(replaced, row, column, kText);
        ++changed;
    }
    // With nothing replaced, the undo lists and the edited flag stay as they were.
    if (changed > 0) AfterBulkChange();
    return changed;
}

void CSecondView::OnReplace() {
    QRect area;
    // The block is taken before the dialog opens. Replacing starts at the top left of the area,
    // not at the current cell.
    if (!GetSelectionRect(area)) area = QRect(QPoint(0, 0), QPoint(m_columns - 1, m_textRows - 1));
    CFindTextDlg dialog(*this, false, this);
    if (dialog.DoModal() != platform::app::IDOK) return;
    ReplaceInArea(area, area.top(), area.left());
}

void CSecondView::OnInsertRow(bool after) {
    if (!IsEditingAllowed() || !m_bEditing || m_current.region != kText) return;
    // With 10 rows and current row 3, inserting before gives at = 3 and moves rows 3 to 9;
    // inserting after gives at = 4, moves rows 4 to 9 and makes row 4 current. After the last row,
    // at is 10, beyond oldLast 9, and nothing has to move.
    const int at = m_current.row + (after ? 1 : 0);
    const int oldLast = m_textRows - 1;
    InsertRows(1);
    if (at <= oldLast) MoveRows(at, oldLast, 1);
    if (after) ++m_current.row;
    ++m_textRows;
    m_current.caret = 0;
    // Needs the final current row and row count, so it follows both increments; the scroll sizes
    // also depend on the new count.
    ReloadCurrentCell();
    m_undoList.clear();
    m_redoList.clear();
    m_bEdited = true;
    UpdateScrollSizes(true);
    ScrollToCurrentCell();
}
