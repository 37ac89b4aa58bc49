/*
 * Lays out, draws, edits and prints a form page made of a title, head cells, a body grid and foot
 * cells. GetColumnX and GetRowY derive every place from margins, fonts, column widths and line
 * spacing, and drawing, hit testing and scrolling all go through them, for the screen or the
 * printer according to FormDC. Mouse and keys end in SetCurrentCell, which reports the edit of the
 * cell being left and moves the selection between m_anchor and m_current. Typed text is checked,
 * written through SetCellText and recorded for undo. Carets count GBK bytes and are converted to
 * string indexes before a text is cut. InitViewSettings has to run before any of this, and
 * OnPreparePrinting before a page is printed.
 */
#include "forms/view/CQvFormView.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "core/text/EnteredText.h"
#include "core/text/NumberText.h"
#include "core/text/TextBlock.h"
#include "core/text/TypedInput.h"
#include "core/text/TypedInputNote.h"
#include "forms/document/QvDoc.h"
#include "forms/view/FormRegions.h"
#include "platform/app/Beep.h"
#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "platform/io/Gbk.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintFonts.h"
#include "platform/print/PrintHost.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/PrinterTools.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/frames/CommandIds.h"
#include "ui/input/EnteredTextCheck.h"
#include "ui/input/RefusalNote.h"
#include "ui/print/CFormPageSetupDlg.h"
#include "ui/print/ColorRef.h"

namespace {

// "TAIL" is accepted as another name of the foot region. "OUTCLIENT" is HitTest's answer for a
// point that belongs to no region, and SetCurrentCell ignores it.
const QString kTail = QStringLiteral("TAIL");
const QString kOutClient = QStringLiteral("OUTCLIENT");

// Screen pixels per 0.1 mm are not used for fonts; printer fonts scale by LOGPIXELSY × 0.01.
constexpr double kDotsPerTenth = 0.003937824;

// These three regions stand on the same columns and share the body font and the text color.
bool IsTextKin(const QString& region) {
    return region == kText || region == kFormHead || region == kFormFoot;
}

QString NoteKey(const QString& region) {
    return region == kTail ? kFoot : region;
}

// Carets and edit widths are counted in GBK bytes, where an ASCII letter takes one and a Chinese
// character two.
int Bytes(const QString& text) {
    return platform::io::GbkLength(text);
}

// The caret offset moved back to the start of the character it falls in.
int CharBoundary(const QString& text, int bytes) {
    // In a text of one Chinese character and "a", offset 1 falls inside the first character and
    // becomes 0, while 2 stays 2. An offset past the end becomes the length of the text, which
    // callers use when they carry a caret into a shorter cell.
    int at = 0;
    for (QChar ch : text) {
        const int next = at + (ch.unicode() < 0x80 ? 1 : 2);
        if (next > bytes) break;
        at = next;
    }
    return at;
}

}  // namespace

CQvFormView::CQvFormView(QWidget* parent) : platform::app::View(parent) {
    // Without this attribute Qt sends no input method events, and composed characters would not
    // reach TypeText.
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    // Move events are wanted without a pressed button too, for the cursor shapes over lines and
    // headers.
    setMouseTracking(true);
    setAutoFillBackground(false);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_hbar->hide();
    // The scroll bars take no focus, so that using them leaves the keyboard with the current cell.
    m_vbar->setFocusPolicy(Qt::NoFocus);
    m_hbar->setFocusPolicy(Qt::NoFocus);
    connect(m_vbar, &QScrollBar::valueChanged, this, [this](int value) { SetScrollRow(value); });
    connect(m_hbar, &QScrollBar::valueChanged, this, [this](int value) {
        // Horizontal scrolling shifts the painter by pixels and repaints the whole view. Vertical
        // scrolling goes by rows through SetScrollRow.
        if (value == m_scrollX) return;
        m_scrollX = value;
        update();
    });

    using platform::app::CommandState;
    Commands().On(
        ui::ID_EDIT_COPY, [this] { OnEditCopy(); },
        [this](CommandState& s) {
            // A selection has to lie in one region, since the cells between a head cell and a body
            // cell form no block.
            s.Enable(HasSelection() && m_anchor.region == m_current.region);
        });
    Commands().On(
        ui::ID_EDIT_CUT, [this] { OnEditCut(); },
        [this](CommandState& s) {
            s.Enable(m_bEditing && HasSelection() && m_anchor.region == m_current.region);
        });
    Commands().On(
        ui::ID_EDIT_PASTE, [this] { OnEditPaste(); },
        [this](CommandState& s) {
            s.Enable(m_bEditing && !QGuiApplication::clipboard()->text().isEmpty());
        });
    Commands().On(
        ui::ID_LIST_DELETE, [this] { OnEditDelete(); },
        [this](CommandState& s) { s.Enable(m_bEditing && m_anchor.region == m_current.region); });
    Commands().On(
        ui::ID_EDIT_UNDO, [this] { ReplayEdit(true); },
        [this](CommandState& s) { s.Enable(m_bEditing && !m_undoList.empty()); });
    Commands().On(
        ui::ID_EDIT_REDO, [this] { ReplayEdit(false); },
        [this](CommandState& s) { s.Enable(m_bEditing && !m_redoList.empty()); });
    Commands().On(ui::ID_CALCULATOR, [this] { OnCalculator(); });
    Commands().On(ui::ID_FILE_PAGE_SETUP, [this] { OnPageSetup(); });
    // No action here, just the rule that New is enabled while the form can be edited.
    Commands().On(ui::ID_FILE_NEW, {}, [this](CommandState& s) { s.Enable(m_bEditing); });
    Commands().On(platform::print::ID_FILE_PRINT,
                  [this] { OnFilePrint(platform::print::ID_FILE_PRINT); });
    Commands().On(platform::print::ID_FILE_PRINT_DIRECT,
                  [this] { OnFilePrint(platform::print::ID_FILE_PRINT_DIRECT); });
}

CQvFormView::~CQvFormView() {
    ReleaseLayout();
}

// --- Overridable defaults ---

void CQvFormView::SetupLayout() {
    m_margins[0] = 10;
    m_margins[1] = 10;
    m_margins[2] = 10;
    m_margins[3] = 20;
    m_bHeadLine = true;
    // ResetLayout makes the empty head and foot rows; SetNoteCells fills rows that exist and
    // returns false otherwise, so it has to come second.
    ResetLayout(10, 1, 1, 1, 1);
    SetColumnWidths({20, 10, 6, 12, 18});
    // Each pair is a position in thousandths of the width between the margins and a width in
    // letters "T": {335, 4} starts about a third of the way across and is four letters wide.
    SetNoteCells(kHead, 0, {{335, 4}, {440, 2}, {520, 2}, {730, 4}, {900, 4}});
    SetNoteCells(kFoot, 0, {{200, 4}, {300, 20}});
}

void CQvFormView::GetCellText(int, int, const QString&, QString& text, QString& type,
                              int& editWidth, int& decimals, int) {
    text = QStringLiteral("派生类无值提供");
    type = QStringLiteral("STRING");
    editWidth = 20;
    decimals = 0;
}

void CQvFormView::InitViewSettings() {
    if (CSystemApp* app = AfxGetApp()) {
        m_pDatabase = app->GetDataFileDatabase();
        m_pSession = &app->GetSession();
        m_nProductNo = app->GetProductNo();
    }
    m_bEditing = m_bEdited = m_bExtend = false;
    m_mouseState = 0;
    m_bHasFocus = hasFocus();
    m_dragKey.clear();
    m_current = CellPos();
    m_anchor = CellPos();
    // These print scales serve until OnPreparePrinting takes the real ones from the printer.
    // Dragging the line spacing needs them, since it also tests that a printed page still holds a
    // row.
    m_scaleX = m_scaleY = 0.7085;
    m_screenScale = 0.2;
    m_fontScale = 1.8;
    // Counts start at zero so that a derived SetupLayout sets just the parts its form has.
    m_headRows = m_formHeadRows = m_formFootRows = m_footRows = 0;
    m_textRows = 1;
    m_style.FieldMode = QStringLiteral("0");
    SetupLayout();
    ReloadCurrentCell();
    // The style is loaded after the layout is known. The fonts measured so far belong to the
    // earlier style and are dropped, and the stored widths are then compared with the layout's
    // number of columns.
    if (m_pDatabase) m_style.Load(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
    InvalidateFonts();
    SyncColumnWidths();
}

void CQvFormView::ReleaseLayout() {
    m_widths.clear();
    m_headCells.clear();
    m_footCells.clear();
}

void CQvFormView::OnInitialUpdate() {
    InitViewSettings();
    View::OnInitialUpdate();
    UpdateScrollSizes(true);
}

// --- Layout ---

void CQvFormView::ResetLayout(int textRows, int formHeadRows, int formFootRows, int headRows,
                              int footRows) {
    ClearLayout();
    // At least one body row is kept. Code below clamps rows to the range from 0 to m_textRows - 1,
    // and std::clamp needs a range that is not reversed.
    m_textRows = std::max(textRows, 1);
    m_formHeadRows = std::max(formHeadRows, 0);
    m_formFootRows = std::max(formFootRows, 0);
    m_headRows = std::max(headRows, 0);
    m_footRows = std::max(footRows, 0);
    m_headCells.assign(m_headRows, {});
    m_footCells.assign(m_footRows, {});
}

void CQvFormView::ClearLayout() {
    for (auto& row : m_headCells) row.clear();
    for (auto& row : m_footCells) row.clear();
}

bool CQvFormView::SetNoteCells(const QString& region, int row, const std::vector<NoteCell>& cells) {
    const QString key = NoteKey(region);
    std::vector<std::vector<NoteCell>>* rows = key == kHead   ? &m_headCells
                                               : key == kFoot ? &m_footCells
                                                              : nullptr;
    // Regions other than head and foot have no cells of their own, and a row must have been made
    // by ResetLayout.
    if (!rows || row < 0 || row >= int(rows->size())) return false;
    (*rows)[row] = cells;
    return true;
}

// The widths and m_columns change together, which lets loops up to m_columns index m_widths
// without a check. An empty list changes neither.
void CQvFormView::SetColumnWidths(const std::vector<int>& widths) {
    if (widths.empty()) return;
    m_widths = widths;
    m_columns = int(widths.size());
}

// Stored widths win when their number matches the columns, with 14 in place of one that is zero or
// less. When the number differs, as after a column was added, the layout's widths go into the
// style instead.
void CQvFormView::SyncColumnWidths() {
    if (m_style.ColumnWidths.GetSize() == m_columns) {
        for (int i = 0; i < m_columns; ++i) {
            const int stored = m_style.ColumnWidths[i];
            m_widths[i] = stored <= 0 ? 14 : stored;
        }
    } else {
        m_style.SetColumnWidths(m_widths);
    }
}

void CQvFormView::GetMargins(bool printing, int& left, int& top, int& right, int& bottom) const {
    if (!printing) {
        left = m_margins[0];
        top = m_margins[1];
        right = m_margins[2];
        bottom = m_margins[3];
        return;
    }
    // The style measures margins from the paper's edge while the printer draws from the edge of
    // its printable area, so the printer's offset comes off first: a margin of 200 with an offset
    // of 50 leaves 150 units to scale.
    left = int((m_style.PageLeft - m_printOffsetX) * m_scaleX);
    top = int((m_style.PageTop - m_printOffsetY) * m_scaleY);
    right = int((m_style.PageRight - m_printOffsetX) * m_scaleX);
    bottom = int((m_style.PageBottom - m_printOffsetY) * m_scaleY);
}

int CQvFormView::RegionFontIndex(const QString& region) {
    if (region == kTopic) return CPrintStyle::kTitleFont;
    if (region == kHead) return CPrintStyle::kHeadFont;
    if (IsTextKin(region)) return CPrintStyle::kBodyFont;
    // Whatever is none of the regions above uses the foot's font, "TAIL" included.
    return CPrintStyle::kFootFont;
}

int CQvFormView::GetFontHeight(const QString& region, bool printing) const {
    // A LOGFONT height may be negative, which on Windows means character height, so the sign is
    // dropped. A height of 16 at a font scale of 1.8 prints at 28 dots.
    const int height = std::abs(m_style.Fonts[RegionFontIndex(region)].lfHeight);
    return printing ? int(height * m_fontScale) : height;
}

// Needed after a change of the style's fonts, the print scale or the print device, since Fonts
// keeps a set until it is marked invalid.
void CQvFormView::InvalidateFonts() {
    m_screenFonts.valid = false;
    m_printFonts.valid = false;
}

CQvFormView::FontSet& CQvFormView::Fonts(bool printing) {
    FontSet& set = printing ? m_printFonts : m_screenFonts;
    if (set.valid) return set;
    // The order has to match the font indexes of CPrintStyle: entry i is built from the style's
    // font i, with its height looked up by region name, and is later found again through
    // RegionFontIndex.
    static const QString regions[4] = {kTopic, kHead, kText, kFoot};
    for (int i = 0; i < 4; ++i) {
        const LogFont& lf = m_style.Fonts[i];
        const QPaintDevice* device = printing ? m_printDevice : nullptr;
        set.fonts[i] = platform::print::FaceFont(lf.lfFaceName, GetFontHeight(regions[i], printing),
                                                 lf.lfWeight, lf.lfItalic, lf.lfUnderline,
                                                 lf.lfStrikeOut, device);
        QFontMetrics metrics =
            device ? QFontMetrics(set.fonts[i], device) : QFontMetrics(set.fonts[i]);
        // At least 1, because the width of "T" is a divisor when printed columns are rounded and
        // when a dragged column is measured.
        set.tWidth[i] = std::max(1, metrics.horizontalAdvance(QLatin1Char('T')));
    }
    set.valid = true;
    return set;
}

QFont CQvFormView::GetRegionFont(const QString& region, bool printing) {
    return Fonts(printing).fonts[RegionFontIndex(region)];
}

int CQvFormView::TWidth(const QString& region, bool printing) {
    return Fonts(printing).tWidth[RegionFontIndex(region)];
}

int CQvFormView::GetRegionTextColor(const QString& region) const {
    if (region == kTopic) return m_style.TopicColor;
    if (region == kHead) return m_style.HeadColor;
    if (IsTextKin(region)) return m_style.TextColor;
    return m_style.TailColor;
}

int CQvFormView::GetTextWidth(const QString& text, const QString& region, bool printing) {
    const QFont font = GetRegionFont(region, printing);
    QFontMetrics metrics =
        printing && m_printDevice ? QFontMetrics(font, m_printDevice) : QFontMetrics(font);
    return metrics.horizontalAdvance(text);
}

int CQvFormView::GetLineSpacing(bool printing) const {
    // PageRow is kept in paper units and cut to whole pixels: 17 at a screen scale of 0.2 gives 3.
    // Different stored values can therefore look the same on the screen.
    return printing ? int(m_style.PageRow * m_scaleY) : int(m_style.PageRow * m_screenScale);
}

int CQvFormView::ClientWidth() const {
    return width();
}

int CQvFormView::ClientHeight() const {
    return height();
}

int CQvFormView::GetColumnX(int column, bool printing, const QString& region, int row,
                            bool cellFlag) {
    int lm, tm, rm, bm;
    GetMargins(printing, lm, tm, rm, bm);
    const QString key = NoteKey(region);
    if (key == kHead || key == kFoot) {
        // With cellFlag off the column argument is itself the position in thousandths, which lets
        // a caller place text without a cell index. With it on, the position is looked up in the
        // row's cells.
        int position = column;
        if (cellFlag) {
            const auto& rows = key == kHead ? m_headCells : m_footCells;
            if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size()))
                return 0;
            position = rows[row][column].position;
        }
        const int pageWidth = GetPageSize(printing).width();
        // On a page 800 wide with margins of 10, position 500 gives 10 + 780 / 2 = 400.
        return lm + int(double(pageWidth - rm - lm) * position / 1000);
    }
    if (!IsTextKin(key)) return 0;

    const int t = TWidth(kText, printing);
    const int n = m_columns;
    // Column n is allowed and means the right edge of the table.
    column = std::clamp(column, 0, n);
    if (!printing) {
        if (ClientWidth() <= 0 || ClientHeight() <= 0) return 0;
        // Each column takes its width plus one "T" as a gap, and one more "T" stands before the
        // first.
        int natural = t;
        for (int i = 0; i < n; ++i) natural += t * (m_widths[i] + 1);
        const int extra =
            std::max(0, ClientWidth() - m_vbar->sizeHint().width() - lm - rm - natural);
        // Room left in a wide window is shared out evenly and the remainder goes to the right
        // edge: 23 spare pixels over 5 columns add 4 to each, and the last edge gets 3 more.
        const int e = n > 0 ? extra / n : 0;
        int x = lm + t;
        for (int i = 0; i < column; ++i) x += e + t * (m_widths[i] + 1);
        if (column == n) x += extra - n * e;
        return x;
    }
    const double pageWidth = m_style.PageWidth * m_scaleX;
    // The printed right edge is fixed at the margin, so rounding of the columns before it cannot
    // shift the frame.
    if (column == n) return int(pageWidth) - rm;
    const int usable = int(pageWidth - rm - lm);
    int d = 1;
    for (int i = 0; i < n; ++i) d += m_widths[i] + 1;
    double carry = 0;
    int x = lm + t;
    for (int i = 0; i < column; ++i) {
        // Printed columns share the usable width in proportion, in whole letter widths, and what
        // is cut off is carried on. With "T" 10 dots wide and an exact width of 47, the first
        // column gets 40 and carries 7; the second brings the carry to 14, gets 50 and carries 4.
        const double exact = double(usable) * (m_widths[i] + 1) / d;
        int whole = t * int(std::floor(exact / t));
        carry += exact - whole;
        if (carry > t) {
            whole += t;
            carry -= t;
        }
        x += whole;
    }
    return x;
}

int CQvFormView::GetColumnLineX(int column, bool printing, const QString& region, int row) {
    // The line stands in the middle of the gap before the text: with a "T" of 9 pixels it is 4
    // pixels to the left of the column's start.
    return GetColumnX(column, printing, region, row) - (TWidth(region, printing) - 1) / 2;
}

int CQvFormView::GetTableWidth(bool printing) {
    int lm, tm, rm, bm;
    GetMargins(printing, lm, tm, rm, bm);
    return GetColumnX(m_columns, printing, kText) - lm;
}

int CQvFormView::GetCellWidth(int column, bool printing, const QString& region, int row) {
    const QString key = NoteKey(region);
    if (key == kHead || key == kFoot) {
        const auto& rows = key == kHead ? m_headCells : m_footCells;
        if (row < 0 || row >= int(rows.size()) || column < 0 || column >= int(rows[row].size()))
            return 0;
        return rows[row][column].width * TWidth(key, printing);
    }
    // The gap of one "T" before the next column does not belong to the cell's text width.
    return GetColumnX(column + 1, printing, kText) - TWidth(kText, printing) -
           GetColumnX(column, printing, kText);
}

QSize CQvFormView::GetPageSize(bool printing) {
    if (printing)
        return QSize(int((m_style.PageWidth - 2 * m_printOffsetX) * m_scaleX),
                     int((m_style.PageLength - 2 * m_printOffsetY) * m_scaleY));
    if (ClientWidth() <= 0 || ClientHeight() <= 0) return QSize(0, 0);
    // The table's width comes from the body columns alone. Note cells are placed from this page
    // size, so measuring them here would make the two depend on each other.
    const int pageWidth = m_margins[0] + GetTableWidth(false) + m_margins[2];
    int pageHeight = ClientHeight();
    // A page wider than the window brings up the horizontal scroll bar, which takes its height
    // from the rows.
    if (ClientWidth() < pageWidth) pageHeight -= m_hbar->sizeHint().height();
    return QSize(pageWidth, pageHeight);
}

int CQvFormView::GetFixedHeight(bool printing) {
    int lm, tm, rm, bm;
    GetMargins(printing, lm, tm, rm, bm);
    const int s = GetLineSpacing(printing);
    const int hT = GetFontHeight(kTopic, printing), hH = GetFontHeight(kHead, printing),
              hB = GetFontHeight(kText, printing), hF = GetFontHeight(kFoot, printing);
    // Everything on a page except the body rows. The sum has to agree with GetRowY: the 2 added to
    // the spacings are the ones above and below the title.
    return tm + bm + hT + m_headRows * hH + m_footRows * hF +
           (m_formHeadRows + m_formFootRows) * hB +
           s * (m_formHeadRows + m_headRows + m_footRows + m_formFootRows + 2);
}

int CQvFormView::GetLinesPerPage(bool printing) {
    const int step = GetLineSpacing(printing) + GetFontHeight(kText, printing);
    if (step <= 0) return 0;
    // A height of 600 with 120 fixed and a step of 23 holds 480 / 23 = 20 rows. Zero means that
    // not one row fits, and painting, mouse and key handlers then do nothing.
    return std::max(0, (GetPageSize(printing).height() - GetFixedHeight(printing)) / step);
}

int CQvFormView::GetPageCount(bool printing) {
    const int lines = GetLinesPerPage(printing);
    if (lines < 0 || m_textRows < 1) return 1;
    if (lines == 0) return 0;
    // Rounded up: at 20 lines a page, 40 rows give 39 / 20 + 1 = 2 pages and 41 rows give 3. Zero
    // comes back when no line fits, which printing refuses.
    return (m_textRows - 1) / lines + 1;
}

// The regions are stacked from the top, each start built on the one before, so a new row in an
// upper region moves all that is below it. GetFixedHeight has to be changed along with any change
// here.
int CQvFormView::GetRowY(int row, const FormDC& dc, const QString& region) {
    int lm, top, rm, bm;
    GetMargins(dc.printing, lm, top, rm, bm);
    const int s = GetLineSpacing(dc.printing);
    const int hT = GetFontHeight(kTopic, dc.printing), hH = GetFontHeight(kHead, dc.printing),
              hB = GetFontHeight(kText, dc.printing), hF = GetFontHeight(kFoot, dc.printing);
    const QString key = NoteKey(region);
    if (key == kTopic) return top + s;
    const int headTop = top + hT + 2 * s;
    if (key == kHead) return headTop + row * (hH + s);
    const int columnHeadTop = headTop + m_headRows * (hH + s);
    if (key == kFormHead) return columnHeadTop + row * (hB + s);
    const int bodyTop = columnHeadTop + m_formHeadRows * (hB + s);
    if (key == kText) return bodyTop + (row - GetFirstVisibleRow(dc)) * (hB + s);
    // The rows below the body start after a full page of lines, even when fewer rows are filled,
    // so they keep their place at the bottom of the page.
    const int formFootTop = bodyTop + GetLinesPerPage(dc.printing) * (hB + s);
    if (key == kFormFoot) return formFootTop + row * (hB + s);
    if (key == kFoot) return formFootTop + m_formFootRows * (hB + s) + row * (hF + s);
    return 0;
}

int CQvFormView::GetRowLineY(int row, const FormDC& dc, const QString& region) {
    // The line runs in the middle of the spacing above the row: with a spacing of 3 it is 2 pixels
    // higher than the text. The row one past the last is a valid argument and gives the region's
    // bottom line.
    return GetRowY(row, dc, region) - (GetLineSpacing(dc.printing) + 1) / 2;
}

QRect CQvFormView::GetCellRect(int row, int column, const QString& region, const FormDC& dc) {
    const QString key = NoteKey(region);
    const int left = GetColumnLineX(column, dc.printing, key, row) + 1;
    int top = GetRowLineY(row, dc, key) + 1;
    const int right =
        left + GetCellWidth(column, dc.printing, key, row) + TWidth(key, dc.printing) - 1;
    int bottom = GetRowLineY(row + 1, dc, key);
    // The last head row and the first foot row touch the thick frame around the table and give up
    // 2 pixels, so that filling the cell does not wipe the frame.
    if (key == kHead && row == m_headRows - 1) bottom -= 2;
    if (key == kFoot && row == 0) top += 2;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

int CQvFormView::GetCellCount(int row, const QString& region) const {
    const QString key = NoteKey(region);
    if (key == kText) return m_columns;
    const auto* rows = key == kHead ? &m_headCells : key == kFoot ? &m_footCells : nullptr;
    // Zero for a region without cells or a row that does not exist, which makes SetCurrentCell
    // refuse such a place.
    if (!rows || row < 0 || row >= int(rows->size())) return 0;
    return int((*rows)[row].size());
}

int CQvFormView::GetMaxCellCount(const QString& region) const {
    const QString key = NoteKey(region);
    const auto* rows = key == kHead ? &m_headCells : key == kFoot ? &m_footCells : nullptr;
    if (!rows) return 0;
    int most = 0;
    for (const auto& row : *rows) most = std::max(most, int(row.size()));
    return most;
}

// --- Drawing ---

FormDC CQvFormView::ScreenDC(QPainter* painter) const {
    // The painter may be null when the context serves to compute places and nothing is drawn with
    // it.
    FormDC dc;
    dc.painter = painter;
    dc.printing = false;
    dc.firstRow = m_scrollRow;
    return dc;
}

void CQvFormView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The shift is horizontal alone. Vertical scrolling works through dc.firstRow, from which
    // GetRowY counts the body rows.
    painter.translate(-m_scrollX, 0);
    FormDC dc = ScreenDC(&painter);
    if (GetLinesPerPage(false) <= 0) return;
    // A vertical scroll repaints only the body rows: the rest keeps its pixels.
    const int bodyTop = GetRowLineY(m_scrollRow, dc, kText);
    const int bodyBottom = GetRowLineY(0, dc, kFormFoot);
    // True for the area that RepaintBody asks for. Title, head and foot lie outside it and are not
    // drawn again, which keeps scrolling cheap.
    if (event->rect().top() >= bodyTop && event->rect().bottom() <= bodyBottom + 1) {
        DrawGrid(dc);
        DrawTextRows(dc);
        return;
    }
    OnDraw(painter);
}

void CQvFormView::OnDraw(QPainter& painter) {
    FormDC dc = ScreenDC(&painter);
    if (GetLinesPerPage(false) <= 0) return;
    DrawPage(dc);
    // A current cell in the head or foot is painted after the page, or the plain cell text would
    // cover its caret and frame. A body cell was already painted by DrawTextRows.
    if (m_current.region != kText) PaintCurrentCell(dc);
}

void CQvFormView::DrawPage(FormDC& dc) {
    // The same sequence serves screen and printer: grid first, texts over it.
    DrawGrid(dc);
    DrawLowerParts(dc);
    for (int r = 0; r < m_headRows; ++r)
        for (int c = 0; c < int(m_headCells[r].size()); ++c) DrawNote(dc, r, c, kHead);
    DrawTextRows(dc);
    for (int r = 0; r < m_footRows; ++r)
        for (int c = 0; c < int(m_footCells[r].size()); ++c) DrawNote(dc, r, c, kFoot);
}

void CQvFormView::DrawGrid(FormDC& dc) {
    const int lines = GetLinesPerPage(dc.printing);
    if (lines <= 0) return;
    QPainter& p = *dc.painter;
    const int w = dc.printing ? m_printLineWidth : 1;
    const int first = dc.firstRow;
    const int x0 = GetColumnLineX(0, dc.printing, kText);
    const int xN = GetColumnLineX(m_columns, dc.printing, kText);
    p.setPen(QPen(ColorOfColorRef(m_style.FormLine), w));
    for (int r = first; r <= first + lines; ++r) {
        const int y = GetRowLineY(r, dc, kText);
        p.drawLine(x0, y, xN, y);
    }
    const int columnHeadTop = GetRowLineY(0, dc, kFormHead);
    const int footTop = GetRowLineY(0, dc, kFoot);
    // With m_bHeadLine the column lines run from the column heads through the form-foot rows;
    // without it they stay within the body rows.
    const int top = m_bHeadLine ? columnHeadTop : GetRowLineY(first, dc, kText);
    const int bottom = m_bHeadLine ? footTop : GetRowLineY(0, dc, kFormFoot);
    for (int c = 0; c <= m_columns; ++c) {
        const int x = GetColumnLineX(c, dc.printing, kText);
        p.drawLine(x, top, x, bottom);
    }
    p.drawLine(x0, columnHeadTop, x0, footTop);
    p.drawLine(xN, columnHeadTop, xN, footTop);
    p.drawLine(x0, footTop, xN, footTop);

    // The frame: three line widths.
    const int fw = 3 * w;
    QPen frame(ColorOfColorRef(m_style.OutBox), fw);
    // Square caps lengthen each side by half the pen's width, so that the four lines meet in
    // closed corners.
    frame.setCapStyle(Qt::SquareCap);
    p.setPen(frame);
    const QRect box(QPoint(x0 - w, columnHeadTop - w), QPoint(xN + 1, footTop + 1));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topRight(), box.bottomRight());
    p.drawLine(box.bottomRight(), box.bottomLeft());
    p.drawLine(box.bottomLeft(), box.topLeft());
}

void CQvFormView::DrawTextRows(FormDC& dc) {
    const int lines = GetLinesPerPage(dc.printing);
    const int first = dc.firstRow;
    for (int r = first; r < first + lines && r < m_textRows; ++r)
        for (int c = 0; c < m_columns; ++c) DrawNote(dc, r, c, kText);
    if (dc.printing) return;
    // The block is inverted over the painted cells and the current cell is painted afterwards, so
    // that it stands out from the block. A printed page gets neither.
    InvertBlock(dc);
    if (m_current.region == kText && IsCellVisible(m_current)) PaintCurrentCell(dc);
}

void CQvFormView::DrawCellText(int row, FormDC& dc, const QString& text, const QString& align,
                               const QString& region) {
    QPainter& p = *dc.painter;
    p.setFont(GetRegionFont(region, dc.printing));
    p.setPen(ColorOfColorRef(GetRegionTextColor(region)));
    int lm, tm, rm, bm;
    GetMargins(dc.printing, lm, tm, rm, bm);
    const int tableWidth = GetTableWidth(dc.printing);
    const int textWidth = GetTextWidth(text, region, dc.printing);
    // Placed within the whole table and not within a column: "LEFT" and "MID" are recognised, and
    // any other word sets the text to the right.
    int offset = tableWidth - textWidth;
    if (align == QLatin1String("LEFT"))
        offset = 0;
    else if (align == QLatin1String("MID"))
        offset = (tableWidth - textWidth) / 2;
    const int y = GetRowY(row, dc, region);
    p.drawText(QRect(lm + offset, y, textWidth + 1, GetFontHeight(region, dc.printing) * 2),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void CQvFormView::DrawCellFrame(int row, int column, const QString& region, FormDC& dc, bool on) {
    if (dc.printing) return;
    if (region == kText && (row < dc.firstRow || row >= dc.firstRow + GetLinesPerPage(false)))
        return;
    QPainter& p = *dc.painter;
    p.setPen(QPen(on ? ColorOfColorRef(m_style.OutBox) : QColor(Qt::white), 1));
    p.setBrush(Qt::NoBrush);
    // drawRect puts its right and bottom lines one pixel outside the rectangle, hence the smaller
    // size.
    p.drawRect(GetCellRect(row, column, region, dc).adjusted(0, 0, -1, -1));
}

bool CQvFormView::IsCellVisible(const CellPos& cell) const {
    // Head and foot cells do not scroll vertically and count as visible.
    if (cell.region != kText) return true;
    const int lines = const_cast<CQvFormView*>(this)->GetLinesPerPage(false);
    return cell.row >= m_scrollRow && cell.row < m_scrollRow + lines;
}

QString CQvFormView::CellText(int row, int column, const QString& region) {
    QString text, type;
    int width = 0, decimals = 0;
    GetCellText(row, column, region, text, type, width, decimals, 0);
    return text;
}

void CQvFormView::PaintCurrentCell(FormDC& dc) {
    if (dc.printing || !IsCellVisible(m_current)) return;
    // The row may have lost cells through a new layout since the cursor was set.
    if (m_current.column >= GetCellCount(m_current.row, m_current.region)) return;
    QPainter& p = *dc.painter;
    const QString& region = m_current.region;
    const QRect cell = GetCellRect(m_current.row, m_current.column, region, dc);
    const QString text = CellText(m_current.row, m_current.column, region);
    const QFont font = GetRegionFont(region, false);
    const QFontMetrics metrics(font);
    // The text may have changed since the caret was set, so the caret is brought back to a
    // character boundary of the present text.
    m_current.caret = CharBoundary(text, m_current.caret);
    const int caretIndex = platform::io::GbkOffsetToIndex(text, m_current.caret);
    const int cellWidth = GetCellWidth(m_current.column, false, region, m_current.row);
    // Characters are hidden on the left until the stretch up to the caret fits into the cell. The
    // clamp to the caret's index brings them back when the caret moves left past the first one
    // shown.
    m_hiddenChars = std::clamp(m_hiddenChars, 0, caretIndex);
    while (m_hiddenChars < caretIndex &&
           metrics.horizontalAdvance(text.mid(m_hiddenChars, caretIndex - m_hiddenChars)) >
               cellWidth)
        ++m_hiddenChars;
    const QString shown = text.mid(m_hiddenChars);
    const int x0 = GetColumnX(m_current.column, false, region, m_current.row);
    const int y = GetRowY(m_current.row, dc, region);

    p.save();
    p.setClipRect(cell);
    p.fillRect(cell, Qt::white);
    p.setFont(font);
    p.setPen(ColorOfColorRef(GetRegionTextColor(region)));
    p.drawText(x0, y + metrics.ascent(), shown);
    const auto xOf = [&](int index) {
        return x0 + metrics.horizontalAdvance(
                        text.mid(m_hiddenChars, std::max(0, index - m_hiddenChars)));
    };
    if (m_anchor.SameCell(m_current) && m_anchor.caret != m_current.caret) {
        const int a = platform::io::GbkOffsetToIndex(text, m_anchor.caret);
        const int left = xOf(std::min(a, caretIndex)), right = xOf(std::max(a, caretIndex));
        // XOR with white inverts the text already drawn. Normal composition has to be set again
        // before the caret is filled in black.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(QRect(left, y, right - left, metrics.height()), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    // The caret shows in an editable form that has the focus; the frame below is drawn in either
    // case.
    if (m_bEditing && m_bHasFocus)
        p.fillRect(QRect(xOf(caretIndex), y, 2, GetFontHeight(region, false)), Qt::black);
    p.restore();
    DrawCellFrame(m_current.row, m_current.column, region, dc, true);
}

// Applies to a block of several body cells; a selection inside one cell is inverted by
// PaintCurrentCell.
void CQvFormView::InvertBlock(FormDC& dc) {
    if (m_anchor.region != kText || m_current.region != kText || m_anchor.SameCell(m_current))
        return;
    QPainter& p = *dc.painter;
    const int top = std::min(m_anchor.row, m_current.row),
              bottom = std::max(m_anchor.row, m_current.row);
    const int left = std::min(m_anchor.column, m_current.column),
              right = std::max(m_anchor.column, m_current.column);
    const int lines = GetLinesPerPage(false);
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int r = std::max(top, dc.firstRow); r <= bottom && r < dc.firstRow + lines; ++r)
        for (int c = left; c <= right; ++c) {
            // The current cell is left out, since PaintCurrentCell draws it afresh. Each other
            // cell is inverted exactly once, because a second XOR would undo the first.
            if (r == m_current.row && c == m_current.column) continue;
            p.fillRect(GetCellRect(r, c, kText, dc), Qt::white);
        }
    p.restore();
}

// --- Scrolling ---

void CQvFormView::UpdateScrollSizes(bool repaint) {
    // Fonts are dropped here because styles may have changed, and the sizes below are measured
    // with them.
    InvalidateFonts();
    const int lines = std::max(GetLinesPerPage(false), 1);
    const QSize size = GetPageSize(false);
    const int vbarWidth = m_vbar->sizeHint().width();
    // How much of the page does not fit beside the vertical scroll bar. The range is 0 when it
    // fits, and the bar is then hidden.
    const int hRange = std::max(0, size.width() - (ClientWidth() - vbarWidth));
    m_hbar->setVisible(hRange > 0);
    const int hbarHeight = m_hbar->isVisible() ? m_hbar->sizeHint().height() : 0;
    m_vbar->setGeometry(width() - vbarWidth, 0, vbarWidth, height() - hbarHeight);
    m_hbar->setGeometry(0, height() - hbarHeight, width() - vbarWidth, hbarHeight);
    {
        // Setting range and value would otherwise emit valueChanged and scroll while the sizes are
        // still being worked out.
        QSignalBlocker block(m_hbar);
        m_hbar->setRange(0, hRange);
        m_hbar->setPageStep(std::max(1, ClientWidth() / 4));
        m_hbar->setSingleStep(std::max(1, ClientWidth() * 3 / 4));
        m_scrollX = std::clamp(m_scrollX, 0, hRange);
        m_hbar->setValue(m_scrollX);
    }
    {
        QSignalBlocker block(m_vbar);
        // The last position shows a full window: 100 rows at 20 lines scroll to row 80 at most. A
        // scroll row beyond the new maximum is pulled back below.
        m_vbar->setRange(0, std::max(0, m_textRows - lines));
        m_vbar->setPageStep(lines);
        m_vbar->setSingleStep(1);
        m_scrollRow = std::clamp(m_scrollRow, 0, m_vbar->maximum());
        m_vbar->setValue(m_scrollRow);
    }
    if (repaint) update();
}

void CQvFormView::SetScrollRow(int row) {
    const int lines = GetLinesPerPage(false);
    if (lines <= 0) return;
    const int b = std::max(1, lines);
    row = std::max(row, 0);
    // Any row may be passed in, and one beyond the end stops at the last full window. Ctrl+End
    // uses this by passing m_textRows.
    row = std::min(row, b >= m_textRows ? 0 : m_textRows - b);
    if (row == m_scrollRow) return;
    m_scrollRow = row;
    {
        QSignalBlocker block(m_vbar);
        m_vbar->setValue(row);
    }
    RepaintBody();
}

void CQvFormView::RepaintBody() {
    QPainter* none = nullptr;
    FormDC dc = ScreenDC(none);
    // The rectangle reaches from the line above the first visible row to the form foot's top line.
    // paintEvent recognises it as a repaint of the body alone.
    const int top = GetRowLineY(m_scrollRow, dc, kText);
    const int bottom = GetRowLineY(0, dc, kFormFoot);
    update(QRect(0, top, width(), bottom - top + 1));
}

void CQvFormView::resizeEvent(QResizeEvent*) {
    UpdateScrollSizes(true);
}

void CQvFormView::showEvent(QShowEvent*) {
    UpdateScrollSizes(false);
}

void CQvFormView::wheelEvent(QWheelEvent* event) {
    // One row for each wheel event, whatever the size of its angle; SetScrollRow stops at both
    // ends.
    SetScrollRow(m_scrollRow + (event->angleDelta().y() > 0 ? -1 : 1));
}

// --- Current cell ---

bool CQvFormView::HasSelection() const {
    return !m_anchor.SameCell(m_current) || m_anchor.caret != m_current.caret;
}

// Remembers the cell and its text as the state before editing. SetCurrentCell compares with it
// when the cell is left. The selection collapses as well, so callers that put m_current in place
// by hand follow with this call.
void CQvFormView::ReloadCurrentCell() {
    m_editRow = m_current.row;
    m_editColumn = m_current.column;
    m_editRegion = m_current.region;
    GetCellText(m_editRow, m_editColumn, m_editRegion, m_editText, m_editType, m_editWidth,
                m_editDecimals, 1);
    m_anchor = m_current;
}

int CQvFormView::CaretFromX(const QString& text, int start, int x, const QString& region) {
    const QFontMetrics metrics(GetRegionFont(region, false));
    // Counting starts with the bytes of the hidden characters, while x is measured from the first
    // one shown.
    int bytes = Bytes(text.left(start));
    int position = 0;
    for (int i = start; i < text.size(); ++i) {
        position += metrics.horizontalAdvance(text[i]);
        // The caret goes before the character that x falls in: with characters 8 pixels wide, x =
        // 20 passes those ending at 8 and 16 and stops at the one ending at 24.
        if (position > x) break;
        bytes += Bytes(QString(text[i]));
    }
    return bytes;
}

// The one way to move the cursor with its notifications: the edited cell is reported, the old cell
// is left, the caret is fixed, the anchor follows unless a selection is being extended, and the
// new cell is entered. An x of 0 or more, in page coordinates, replaces the caret argument.
void CQvFormView::SetCurrentCell(int row, int column, int caret, const QString& region, int x,
                                 int /*y*/, bool collapse) {
    // HitTest also names lines and margins, such as "TEXTV". Those are refused here, so a press on
    // them leaves the cursor alone.
    if (region != kText && region != kHead && region != kFoot) return;
    if (row < 0 || column < 0 || column >= GetCellCount(row, region)) return;
    if (region == kText && row >= m_textRows) return;
    CellPos next;
    next.row = row;
    next.column = column;
    next.caret = caret;
    next.region = region;

    if (m_bEditing && (row != m_editRow || column != m_editColumn || region != m_editRegion)) {
        // The edited row or column may be gone by now, and a cell that no longer exists must not
        // be read or reported.
        if (m_editColumn < GetCellCount(m_editRow, m_editRegion) &&
            (m_editRegion != kText || m_editRow < m_textRows)) {
            const QString present = CellText(m_editRow, m_editColumn, m_editRegion);
            // Typing writes the text at each key through SetCellText, but OnCellEdited hears of it
            // here, once, when the cell is left with a text other than the one it was entered
            // with.
            if (present != m_editText) OnCellEdited(present, m_editRow, m_editColumn, m_editRegion);
        }
        m_editRow = row;
        m_editColumn = column;
        m_editRegion = region;
        GetCellText(row, column, region, m_editText, m_editType, m_editWidth, m_editDecimals, 1);
    }
    const bool changed = !next.SameCell(m_current);
    if (changed) OnLeaveCell(m_current.row, m_current.column, m_current.region);

    const QString text = CellText(row, column, region);
    if (x >= 0) {
        // A newly entered cell is shown from its first character; in the same cell the characters
        // hidden on the left are counted in.
        const int start = changed ? 0 : m_hiddenChars;
        const int left = GetColumnX(column, false, region, row);
        next.caret = CaretFromX(text, start, x - left, region);
    }
    if (changed) m_hiddenChars = 0;
    next.caret = CharBoundary(text, next.caret);

    // With Shift, a pressed mouse button or a header selection the anchor stays and the selection
    // grows from it.
    const bool keepAnchor = m_shiftDown || m_mouseState == 1 || m_bExtend;
    if (!keepAnchor && collapse) m_anchor = next;
    // m_current still names the old cell while OnEnterCell runs, so a handler has to use the
    // arguments.
    if (changed) OnEnterCell(row, column, region);
    m_current = next;
    update();
}

void CQvFormView::ScrollToCurrentCell() {
    const int lines = GetLinesPerPage(false);
    if (m_current.region == kText && lines > 0 &&
        (m_current.row < m_scrollRow || m_current.row >= m_scrollRow + lines)) {
        // The row lands near the bottom with two rows after it: row 50 at 20 lines gives a first
        // row of 33, and rows 33 to 52 show. Below 4 lines there is no room for that and the row
        // becomes the last one.
        int first = m_current.row - lines + (lines < 4 ? 1 : 3);
        first = std::max(0, std::min(first, m_textRows - lines));
        m_scrollRow = first;
        QSignalBlocker block(m_vbar);
        m_vbar->setValue(first);
        update();
    }
    const int visible = ClientWidth() - m_vbar->sizeHint().width();
    const int pageWidth = GetPageSize(false).width();
    int target = m_scrollX;
    const int x = GetColumnLineX(m_current.column, false, m_current.region, m_current.row);
    const int right = x + GetCellWidth(m_current.column, false, m_current.region, m_current.row) +
                      TWidth(m_current.region, false);
    // The first and last columns scroll all the way to the page's edge, so that margin and frame
    // come into view with them. Other columns move just far enough to show.
    if (m_current.region == kText && m_current.column == m_columns - 1 && pageWidth > visible)
        target = m_hbar->maximum();
    else if (m_current.region == kText && m_current.column == 0 && m_scrollX > 0)
        target = 0;
    else if (x < m_scrollX)
        target = std::max(0, x - TWidth(kText, false) - m_margins[0]);
    else if (right > m_scrollX + visible)
        target = right - visible;
    target = std::clamp(target, 0, m_hbar->maximum());
    if (target != m_scrollX) {
        m_scrollX = target;
        QSignalBlocker block(m_hbar);
        m_hbar->setValue(target);
        update();
    }
}

// --- Mouse ---

void CQvFormView::HitTest(QPoint point, int& row, int& column, QString& region) {
    // Answers with a region name and one letter for what is not a cell: V is the line above a row,
    // H a column edge and L the strip left of the table. The point has to include the horizontal
    // scroll already, as the mouse handlers add it.
    region = kOutClient;
    row = column = 0;
    if (GetLinesPerPage(false) <= 0) return;
    QPainter* none = nullptr;
    FormDC dc = ScreenDC(none);
    const int x = point.x(), y = point.y();
    const int headTop = GetRowLineY(0, dc, kHead);
    const int columnHeadTop = GetRowLineY(0, dc, kFormHead);
    const int footTop = GetRowLineY(0, dc, kFoot);
    const int footBottom = GetRowLineY(m_footRows, dc, kFoot);
    if (y < headTop || y > footBottom) return;

    const auto noteAt = [&](const QString& key, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < GetCellCount(r, key); ++c)
                if (GetCellRect(r, c, key, dc).contains(point)) {
                    region = key;
                    row = r;
                    column = c;
                    return;
                }
    };
    if (y < columnHeadTop) return noteAt(kHead, m_headRows);
    // The foot's top line counts as a row line too, within a pixel either way, and can be dragged
    // to change the line spacing.
    if (y >= footTop - 1 && y <= footTop + 1) {
        region = kFormFoot + QLatin1Char('V');
        row = m_formFootRows;
        return;
    }
    if (y > footTop) return noteAt(kFoot, m_footRows);

    // The row: column heads, visible body rows, then the form-foot rows.
    QString key;
    int lineY = 0;
    for (int r = 0; r < m_formHeadRows && key.isEmpty(); ++r)
        if (y < GetRowLineY(r + 1, dc, kFormHead)) {
            key = kFormHead;
            row = r;
            lineY = GetRowLineY(r, dc, kFormHead);
        }
    const int lines = GetLinesPerPage(false);
    for (int r = m_scrollRow; r < m_scrollRow + lines && r < m_textRows && key.isEmpty(); ++r)
        if (y >= GetRowLineY(r, dc, kText) - 1 && y < GetRowLineY(r + 1, dc, kText) - 1) {
            key = kText;
            row = r;
            lineY = GetRowLineY(r, dc, kText);
        }
    if (key.isEmpty()) {
        const int formFootTop = GetRowLineY(0, dc, kFormFoot);
        if (y < formFootTop - 1) return;
        for (int r = 0; r < m_formFootRows && key.isEmpty(); ++r)
            if (y < GetRowLineY(r + 1, dc, kFormFoot) - 1) {
                key = kFormFoot;
                row = r;
                lineY = GetRowLineY(r, dc, kFormFoot);
            }
        if (key.isEmpty()) {
            region = kFormFoot + QLatin1Char('V');
            row = m_formFootRows;
            return;
        }
    }
    // Column heads have no line to drag, so the whole height of a head row counts as the head.
    if (y <= lineY + 1 && key != kFormHead) {
        region = key + QLatin1Char('V');
        return;
    }
    if (x < GetColumnLineX(0, false, kText) - 1) {
        region = key + QLatin1Char('L');
        column = 0;
        return;
    }
    for (int c = 0; c <= m_columns; ++c) {
        const int lineX = GetColumnLineX(c, false, kText);
        // Edge c is the right side of column c - 1. Edge 0 is left out, since there is no column
        // to its left to resize.
        if (c > 0 && x >= lineX - 1 && x <= lineX + 1) {
            region = key + QLatin1Char('H');
            column = c;
            return;
        }
        if (c < m_columns && x > lineX + 1 && x < GetColumnLineX(c + 1, false, kText) - 1) {
            region = key;
            column = c;
            return;
        }
    }
    // Right of the table the last edge is reported, so the last column can be widened from out
    // there.
    region = key + QLatin1Char('H');
    column = m_columns;
}

bool CQvFormView::SelectByHeader(int row, int column, const QString& key) {
    // During a drag across headers just the current end of the selection moves; the anchor set by
    // the press stays.
    const bool moveEndOnly = m_mouseState == 1 && m_bExtend;
    const int lastRow = m_textRows - 1, lastColumn = m_columns - 1;
    CellPos anchor = m_anchor;
    int curRow = 0, curColumn = 0;
    if (key == QLatin1String("TEXTL")) {
        // The anchor goes to the far end and the cursor to the first cell, so selecting a row or
        // column leaves the view at its beginning and does not scroll to its end.
        anchor = {0, row, lastColumn, kText};
        curRow = row;
        curColumn = 0;
    } else if (key == kFormHead) {
        anchor = {0, lastRow, column, kText};
        curRow = 0;
        curColumn = column;
    } else if (key == QLatin1String("FORMHEADL")) {
        anchor = {0, lastRow, lastColumn, kText};
    } else {
        return false;
    }
    // Makes SetCurrentCell keep the anchor. It is taken back below unless a mouse drag is running,
    // which needs it until the button is released.
    m_bExtend = true;
    if (!(moveEndOnly || m_shiftDown)) {
        m_anchor = anchor;
    }
    SetCurrentCell(curRow, curColumn, 0, kText, -1, -1, false);
    ScrollToCurrentCell();
    if (m_mouseState != 1) m_bExtend = false;
    update();
    return true;
}

void CQvFormView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || GetLinesPerPage(false) <= 0) return;
    setFocus();
    m_shiftDown = event->modifiers() & Qt::ShiftModifier;
    const QPoint point = event->position().toPoint() + QPoint(m_scrollX, 0);
    int row, column;
    QString key;
    HitTest(point, row, column, key);
    if (key == QLatin1String("TEXTH") || key == QLatin1String("TEXTV") ||
        key == QLatin1String("FORMFOOTV")) {
        m_mouseState = 2;
        m_dragRow = row;
        m_dragColumn = column;
        m_dragStart = m_dragLast = point;
        // A row line and the bottom line of the form foot both change the spacing of all lines, so
        // they share one drag name.
        m_dragKey = key == QLatin1String("TEXTH") ? key : QStringLiteral("TEXTV");
        return;
    }
    if (!SelectByHeader(row, column, key))
        SetCurrentCell(row, column, 0, key, point.x(), point.y());
    // Set after the cursor was placed: SetCurrentCell keeps the anchor in this state, and a fresh
    // press has to set a new one.
    m_mouseState = 1;
}

void CQvFormView::mouseMoveEvent(QMouseEvent* event) {
    if (GetLinesPerPage(false) <= 0) return;
    const QPoint point = event->position().toPoint() + QPoint(m_scrollX, 0);
    // A drag of a line just notes the point; the new size is applied when the button is released.
    if (m_mouseState == 2) {
        m_dragLast = point;
        return;
    }
    int row, column;
    QString key;
    HitTest(point, row, column, key);
    if (m_mouseState == 1) {
        m_bExtend = true;
        // The selection stays within the region where it began, so moving over the head while
        // selecting body cells changes nothing.
        if (!SelectByHeader(row, column, key) && key == m_current.region)
            SetCurrentCell(row, column, 0, key, point.x(), point.y(), false);
        return;
    }
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (key == QLatin1String("TEXTH"))
        shape = Qt::SizeHorCursor;  // 351
    else if (key == QLatin1String("TEXTV") || (key == QLatin1String("FORMFOOTV") && row == 0))
        shape = Qt::SizeVerCursor;  // 350
    else if (key == QLatin1String("TEXTL"))
        shape = Qt::PointingHandCursor;  // 352
    else if (key == kFormHead)
        shape = Qt::UpArrowCursor;  // 353
    else if (key == QLatin1String("FORMHEADL"))
        shape = Qt::CrossCursor;  // 354
    else if (key == kText || key == kHead || key == kFoot)
        shape = Qt::IBeamCursor;
    setCursor(shape);
}

void CQvFormView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (m_mouseState == 2) EndEdgeDrag(event->position().toPoint() + QPoint(m_scrollX, 0));
    m_mouseState = 0;
    m_bExtend = false;
}

void CQvFormView::EndEdgeDrag(QPoint point) {
    m_mouseState = 0;
    if (m_dragKey == QLatin1String("TEXTH")) {
        if (m_columns <= 0) return;
        const int column = std::clamp(m_dragColumn - 1, 0, m_columns - 1);
        const int t = TWidth(kText, false);
        // Widths are kept in letters: with "T" 8 pixels wide, a column of 10 dragged 20 pixels to
        // the right becomes (20 + 80) / 8 = 12. Dragging past its left side gives 0.
        m_widths[column] = std::max(0, point.x() - m_dragStart.x() + t * m_widths[column]) / t;
        UpdateScrollSizes(true);
        return;
    }
    const int old = GetLineSpacing(false);
    int spacing = old + (point.y() - m_dragStart.y());
    if (spacing <= 2) spacing = 3;
    // Converted back to the units of PageRow: 5 pixels at a scale of 0.2 store 25. The two loops
    // then lower it step by step until one row fits on the screen and on a printed page, or the
    // spacing is down to 2 pixels.
    m_style.PageRow = spacing < 3 ? 15 : int(std::lround(spacing / m_screenScale));
    while (GetLineSpacing(false) > 2 && GetLinesPerPage(false) < 1) --m_style.PageRow;
    while (GetLineSpacing(false) > 2 && GetLinesPerPage(true) < 1) --m_style.PageRow;
    if (GetLineSpacing(false) != old) {
        UpdateScrollSizes(false);
        SetScrollRow(0);
        UpdateScrollSizes(true);
    }
}

// --- Keys ---

void CQvFormView::focusInEvent(QFocusEvent*) {
    m_bHasFocus = true;
    if (m_bEditing)
        SetCurrentCell(m_current.row, m_current.column, m_current.caret, m_current.region, -1, -1,
                       false);
    update();
}

void CQvFormView::focusOutEvent(QFocusEvent*) {
    m_bHasFocus = false;
    update();
}

void CQvFormView::MoveInRow(int delta) {
    const int count = GetCellCount(m_current.row, m_current.region);
    const int column = m_current.column + delta;
    if (column < 0 || column >= count) return;
    SetCurrentCell(m_current.row, column, 0, m_current.region);
}

void CQvFormView::MoveUpDown(bool down) {
    // A copy, because m_current changes as soon as go has set the new cell.
    const CellPos from = m_current;
    const auto go = [&](int row, const QString& region) {
        const int count = GetCellCount(row, region);
        if (count <= 0) return;
        // A row with fewer cells takes the cursor in its last one. The caret is carried over and
        // cut to the new text by SetCurrentCell.
        SetCurrentCell(row, std::min(from.column, count - 1), from.caret, region);
    };
    const int lines = GetLinesPerPage(false);
    if (from.region == kText) {
        if (!down) {
            if (from.row > 0) {
                if (from.row - 1 < m_scrollRow) SetScrollRow(m_scrollRow - 1);
                return go(from.row - 1, kText);
            }
            for (int r = m_headRows - 1; r >= 0; --r)
                if (GetCellCount(r, kHead) > 0) return go(r, kHead);
            return;
        }
        if (from.row < m_textRows - 1) {
            if (from.row + 1 >= m_scrollRow + lines) SetScrollRow(m_scrollRow + 1);
            return go(from.row + 1, kText);
        }
        const int rows = m_textRows;
        // Down on the last row may add a row. Whether it did shows in m_textRows; if not, the
        // cursor goes on to the first foot row that has cells.
        AppendRowAfterInput();
        if (m_textRows > rows) return go(from.row + 1, kText);
        for (int r = 0; r < m_footRows; ++r)
            if (GetCellCount(r, kFoot) > 0) return go(r, kFoot);
        return;
    }
    if (from.region == kHead) {
        if (!down) {
            for (int r = from.row - 1; r >= 0; --r)
                if (GetCellCount(r, kHead) > 0) return go(r, kHead);
            return;
        }
        for (int r = from.row + 1; r < m_headRows; ++r)
            if (GetCellCount(r, kHead) > 0) return go(r, kHead);
        return go(m_scrollRow, kText);
    }
    if (!down) {
        for (int r = from.row - 1; r >= 0; --r)
            if (GetCellCount(r, kFoot) > 0) return go(r, kFoot);
        // Coming up from the foot, the last row on the screen is meant, or the last row there is:
        // scrolled to 10 with 20 lines and 25 rows, min(30, 25) - 1 = 24.
        return go(std::min(m_scrollRow + lines, m_textRows) - 1, kText);
    }
    for (int r = from.row + 1; r < m_footRows; ++r)
        if (GetCellCount(r, kFoot) > 0) return go(r, kFoot);
}

void CQvFormView::AppendRowAfterInput() {
    if (!IsEditingAllowed() || !m_bEditing) return;
    // A row is added only after one that holds something, so that pressing Down repeatedly does
    // not pile up blank rows. An amount below 1e-7 counts as nothing.
    bool content = false;
    for (int c = 0; c < m_columns && !content; ++c) {
        QString text, type;
        int width = 0, decimals = 0;
        GetCellText(m_current.row, c, kText, text, type, width, decimals, 0);
        if (type.contains(QLatin1String("NUMBER")))
            content = std::fabs(TextToDouble(QString(text).remove(QLatin1Char(',')))) > 1e-7;
        else if (type.startsWith(QLatin1String("STRING")) ||
                 type.startsWith(QLatin1String("CLASSNOSTRING")))
            content = !text.isEmpty();
    }
    if (!content) return;
    // InsertRows changes the rows behind the grid; m_textRows is the grid's own count and is
    // raised here.
    InsertRows(1);
    ++m_textRows;
    UpdateScrollSizes(false);
}

void CQvFormView::keyPressEvent(QKeyEvent* event) {
    m_shiftDown = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control) return;
    const int lines = GetLinesPerPage(false);
    if (lines <= 0) return;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const QString region = m_current.region;
    const QString text = CellText(m_current.row, m_current.column, region);
    switch (key) {
        case Qt::Key_Backspace:
            DeleteChar(true);
            break;
        case Qt::Key_Delete:
            DeleteChar(false);
            break;
        case Qt::Key_Tab:
            MoveInRow(1);
            break;
        case Qt::Key_Backtab:
            MoveInRow(-1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_current.column + 1 < GetCellCount(m_current.row, region)) {
                MoveInRow(1);
            } else {
                // The column goes to 0 first, because MoveUpDown keeps the column it starts from.
                // Enter in the last cell thus leads to the start of the next row.
                SetCurrentCell(m_current.row, 0, 0, region);
                MoveUpDown(true);
            }
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (region == kText) {
                const int delta = key == Qt::Key_PageUp ? -lines : lines;
                SetScrollRow(m_scrollRow + delta);
                // The cursor keeps its distance from the top of the window where it can. Both the
                // scroll row and the cursor's row are cut at the ends of the body.
                SetCurrentCell(std::clamp(m_current.row + delta, 0, m_textRows - 1),
                               m_current.column, m_current.caret, kText);
            }
            break;
        case Qt::Key_Home:
            if (ctrl) {
                m_scrollX = 0;
                SetScrollRow(0);
                SetCurrentCell(0, 0, 0, kText);
            } else if (m_bEditing) {
                SetCurrentCell(m_current.row, m_current.column, 0, region);
            } else {
                SetCurrentCell(m_current.row, 0, 0, region);
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                SetScrollRow(m_textRows);
                SetCurrentCell(m_textRows - 1, m_columns - 1, 0, kText);
            } else if (m_bEditing) {
                SetCurrentCell(m_current.row, m_current.column, Bytes(text), region);
            } else {
                SetCurrentCell(m_current.row, GetCellCount(m_current.row, region) - 1, 0, region);
            }
            break;
        case Qt::Key_Left:
            if (m_bEditing && m_current.caret > 0) {
                const int index = platform::io::GbkOffsetToIndex(text, m_current.caret);
                // One character back in the string, turned into bytes again: after a Chinese
                // character the caret drops by 2, after a letter by 1.
                SetCurrentCell(m_current.row, m_current.column, Bytes(text.left(index - 1)),
                               region);
            } else {
                MoveInRow(-1);
            }
            break;
        case Qt::Key_Right:
            if (m_bEditing && m_current.caret < Bytes(text)) {
                const int index = platform::io::GbkOffsetToIndex(text, m_current.caret);
                SetCurrentCell(m_current.row, m_current.column, Bytes(text.left(index + 1)),
                               region);
            } else {
                MoveInRow(1);
            }
            break;
        case Qt::Key_Up:
            MoveUpDown(false);
            break;
        case Qt::Key_Down:
            MoveUpDown(true);
            break;
        default:
            // With Ctrl held the key is a command and its text is not entered.
            if (!ctrl) TypeText(event->text());
            break;
    }
    ScrollToCurrentCell();
}

void CQvFormView::inputMethodEvent(QInputMethodEvent* event) {
    // The input method hands over whole characters: each is typed as one insertion.
    TypeText(event->commitString());
    event->accept();
}

QVariant CQvFormView::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Answering false in a read-only form keeps the input method from being offered there.
    if (query == Qt::ImEnabled) return m_bEditing;
    return View::inputMethodQuery(query);
}

// --- Editing ---

void CQvFormView::TypedInputLimits(const QString& type, int editWidth, int decimals, int& first,
                                   int& second) {
    if (type.contains(QLatin1String("NUMBER"))) {
        // The edit width holds the integer digits, the point and the decimals.
        second = std::max(decimals, 0);
        // A width of 10 with 2 decimals leaves 10 - 3 = 7 integer digits, the point taking one
        // place. Without decimals the full width counts, and at least one digit is left.
        first = editWidth <= 0 ? 0 : std::max(1, editWidth - (second > 0 ? second + 1 : 0));
        return;
    }
    first = std::max(editWidth, 0);
    second = 0;
}

QString CQvFormView::EditFilter(const QString& type) {
    // As a column's value type, a bare "STRING" is the plain text column (the type a layout gets
    // when none is given); as an input filter it would refuse every character, so it is checked
    // as text that refuses nothing.
    return type.trimmed() == QLatin1String("STRING") ? QStringLiteral("STRING NOT") : type;
}

void CQvFormView::TypeCharacter(QChar ch) {
    if (ch.category() == QChar::Other_Control || (ch.unicode() < 128 && !ch.isPrint())) return;
    TypeInsertion(QString(ch));
}

void CQvFormView::TypeInsertion(const QString& typed) {
    if (!m_bEditing || GetLinesPerPage(false) <= 0) return;
    if (!CanEditCell(m_current.row, m_current.column, m_current.region)) return;
    // With several cells selected typing does not replace them; the view just scrolls to the
    // current cell.
    if (!m_anchor.SameCell(m_current)) {
        ScrollToCurrentCell();
        return;
    }
    if (m_anchor.caret != m_current.caret) {
        // What the cell cannot take leaves the selection where it was.
        const QString text = CellText(m_current.row, m_current.column, m_current.region);
        const int from = std::min(m_anchor.caret, m_current.caret);
        const int a = platform::io::GbkOffsetToIndex(text, from);
        const int b =
            platform::io::GbkOffsetToIndex(text, std::max(m_anchor.caret, m_current.caret));
        if (!EditTakes(text.left(a) + text.mid(b), from, typed))
            return ShowRefusal(m_current, m_editType, m_editWidth, m_editDecimals);
        OnEditDelete();
    }
    // The selection is gone and the caret stands at its start, just as in the trial above, so
    // InsertText sees the text that was tested.
    InsertText(typed);
}

void CQvFormView::TypeText(const QString& typed) {
    // A character the backup cannot hold is refused whole (a surrogate pair with both halves),
    // before any of the text goes in.
    if (m_bEditing && !ui::AcceptEnteredText(typed)) return;
    // What an input method commits goes in whole, so that a cell that cannot take the "." of
    // "12.5" or the "-" of "-3" takes none of it, rather than 125 or 3: a number cell, and a code
    // cell, where 125 would be another account.
    QString printable;
    for (QChar ch : typed)
        if (ch.category() != QChar::Other_Control && (ch.unicode() >= 128 || ch.isPrint()))
            printable += ch;
    if (!printable.isEmpty()) TypeInsertion(printable);
}

bool CQvFormView::EditTakes(const QString& text, int caret, const QString& insertion) const {
    int first, second;
    // The limits belong to the cell in m_editType, m_editWidth and m_editDecimals. For any other
    // cell the caller has to fetch and test its own, as PasteBlock does.
    TypedInputLimits(m_editType, m_editWidth, m_editDecimals, first, second);
    return ValidateTypedInput(WithAsciiFormsFor(EditFilter(m_editType), insertion), text, caret,
                              EditFilter(m_editType), first, second);
}

bool CQvFormView::TakesInPlaceOfItsOne(const QString& text, const QString& insertion) const {
    // A cell one character wide (a reconciliation mark, a flag) is full whenever it holds
    // anything, and where the click left the caret, before or after that character, is not
    // something a person sees: a character the cell takes on its own replaces the one it holds.
    return m_editWidth == 1 && Bytes(text) == 1 && Bytes(insertion) == 1 &&
           EditTakes(QString(), 0, insertion);
}

void CQvFormView::ShowRefusal(const CellPos& cell, const QString& type, int editWidth,
                              int decimals) {
    const QString filter = EditFilter(type);
    if (IsNumberFilter(filter)) platform::app::Beep();
    int first, second;
    TypedInputLimits(type, editWidth, decimals, first, second);
    // The cell's place is computed on the unscrolled page; taking off m_scrollX turns it into a
    // place in the window.
    const QRect shown = GetCellRect(cell.row, cell.column, cell.region, ScreenDC(nullptr));
    ui::ShowRefusalNote(this, TypedInputNote(filter, first, second),
                        shown.translated(-m_scrollX, 0));
}

void CQvFormView::RefusedCell::Note(const CellPos& at, const QString& cellType, int editWidth,
                                    int cellDecimals) {
    const bool numberCell = IsNumberFilter(EditFilter(cellType));
    // The first refusal is kept, except that one in a number cell takes the place of an earlier
    // one in a text cell.
    if (seen && (number || !numberCell)) return;
    *this = {true, numberCell, at, cellType, editWidth, cellDecimals};
}

void CQvFormView::InsertText(const QString& typed) {
    const QString insertion = WithAsciiFormsFor(EditFilter(m_editType), typed);
    if (!ui::AcceptEnteredText(insertion)) return;
    const QString text = CellText(m_current.row, m_current.column, m_current.region);
    const CellEditRecord before{m_current.caret, m_current.row, m_current.column, m_current.region,
                                text};
    QString changed;
    int caret;
    if (EditTakes(text, m_current.caret, insertion)) {
        // The caret counts bytes and the string counts characters, so the offset is converted
        // before the text is cut.
        const int index = platform::io::GbkOffsetToIndex(text, m_current.caret);
        changed = text.left(index) + insertion + text.mid(index);
        caret = m_current.caret + Bytes(insertion);
    } else if (TakesInPlaceOfItsOne(text, insertion)) {
        changed = insertion;
        caret = Bytes(insertion);
    } else {
        return ShowRefusal(m_current, m_editType, m_editWidth, m_editDecimals);
    }
    // The anchor is moved by hand: with Shift held for a capital letter SetCurrentCell keeps the
    // old one, and the typed letter would be left selected.
    m_anchor.caret = caret;
    SetCellText(m_current.row, m_current.column, m_current.region, changed);
    SetCurrentCell(m_current.row, m_current.column, caret, m_current.region);
    ScrollToCurrentCell();
    m_bEdited = true;
    // Recorded last, because RecordEdit reads the cell's new state and compares it with the one
    // taken before.
    RecordEdit(before);
}

void CQvFormView::DeleteChar(bool before) {
    if (!m_bEditing || !CanEditCell(m_current.row, m_current.column, m_current.region)) return;
    const QString text = CellText(m_current.row, m_current.column, m_current.region);
    const CellEditRecord record{m_current.caret, m_current.row, m_current.column, m_current.region,
                                text};
    const int index = platform::io::GbkOffsetToIndex(text, m_current.caret);
    int at = index;
    if (before) {
        if (index == 0) return;
        at = index - 1;
    } else if (index >= text.size()) {
        return;
    }
    const QString changed = text.left(at) + text.mid(at + 1);
    // After Backspace in a text of a Chinese character and "ab" with the caret at byte 3, the "a"
    // goes and the caret stands at 2, the bytes left before it.
    const int caret = Bytes(text.left(at));
    SetCellText(m_current.row, m_current.column, m_current.region, changed);
    m_anchor.caret = caret;
    SetCurrentCell(m_current.row, m_current.column, caret, m_current.region);
    m_bEdited = true;
    RecordEdit(record);
}

// A record holds the cell's whole text and caret from before the edit and not the difference, so
// replaying it is one SetCellText. A new record ends the line of redo steps.
void CQvFormView::RecordEdit(const CellEditRecord& before) {
    const CellEditRecord now{m_current.caret, m_current.row, m_current.column, m_current.region,
                             CellText(m_current.row, m_current.column, m_current.region)};
    if (now == before) return;
    if (m_undoList.empty() || !(m_undoList.back() == before)) {
        m_undoList.push_back(before);
        m_redoList.clear();
    }
}

void CQvFormView::ReplayEdit(bool undo) {
    std::vector<CellEditRecord>& from = undo ? m_undoList : m_redoList;
    std::vector<CellEditRecord>& to = undo ? m_redoList : m_undoList;
    if (from.empty()) return;
    const CellEditRecord record = from.back();
    from.pop_back();
    bool exists = false;
    if (record.region == kText)
        exists = record.row >= 0 && record.row < m_textRows && record.column >= 0 &&
                 record.column < m_columns;
    else if (record.region == kHead || record.region == kFoot)
        exists = record.column >= 0 && record.column < GetCellCount(record.row, record.region);
    // A record for a cell that no longer exists is used up without effect, and nothing goes to the
    // other list.
    if (!exists) return;
    // The state about to be overwritten goes to the other list, which is how undo feeds redo and
    // the other way round. Its caret is the real one if the cursor is in that cell, else 0.
    CellEditRecord present = record;
    present.caret = m_current.row == record.row && m_current.column == record.column &&
                            m_current.region == record.region
                        ? m_current.caret
                        : 0;
    present.text = CellText(record.row, record.column, record.region);
    if (present == record) return;
    to.push_back(present);
    SetCellText(record.row, record.column, record.region, record.text);
    SetCurrentCell(record.row, record.column, record.caret, record.region);
    ScrollToCurrentCell();
    m_bEdited = true;
}

void CQvFormView::OnEditDelete() {
    if (m_anchor.region != m_current.region) return;
    if (m_anchor.SameCell(m_current)) {
        if (!CanEditCell(m_current.row, m_current.column, m_current.region)) return;
        // Nothing is selected: the character after the caret goes, as with the Delete key.
        if (m_anchor.caret == m_current.caret) return DeleteChar(false);
        const QString text = CellText(m_current.row, m_current.column, m_current.region);
        const CellEditRecord record{m_current.caret, m_current.row, m_current.column,
                                    m_current.region, text};
        const int from = std::min(m_anchor.caret, m_current.caret);
        const int to = std::max(m_anchor.caret, m_current.caret);
        const int a = platform::io::GbkOffsetToIndex(text, from);
        const int b = platform::io::GbkOffsetToIndex(text, to);
        SetCellText(m_current.row, m_current.column, m_current.region, text.left(a) + text.mid(b));
        // Both ends go to the start of the removed part, so no selection is left even while Shift
        // is held.
        m_anchor.caret = from;
        SetCurrentCell(m_current.row, m_current.column, from, m_current.region);
        m_bEdited = true;
        RecordEdit(record);
        return;
    }
    if (m_current.region != kText) return;
    DeleteBlock(std::min(m_anchor.row, m_current.row), std::min(m_anchor.column, m_current.column),
                std::max(m_anchor.row, m_current.row), std::max(m_anchor.column, m_current.column));
}

void CQvFormView::DeleteBlock(int top, int left, int bottom, int right) {
    // Rows move under the undo records' feet: no record may replay into a moved row.
    m_undoList.clear();
    m_redoList.clear();
    m_bEdited = true;
    // Cells that may not be edited keep their text. The others are reported one by one, since no
    // cursor move will do that for them here.
    const auto empty = [this](int r, int c) {
        if (!CanEditCell(r, c, kText)) return;
        SetCellText(r, c, kText, QString());
        OnCellEdited(QString(), r, c, kText);
    };
    // A block that does not span all columns is emptied in place and its rows stay.
    if (left != 0 || right != m_columns - 1) {
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) empty(r, c);
        // Set directly, since the cells were reported above; SetCurrentCell would compare and
        // report the old cell once more.
        m_current = {0, top, left, kText};
        ReloadCurrentCell();
        update();
        return;
    }
    // A row goes as a whole or not at all: one protected cell keeps it, and just its editable
    // cells are emptied.
    std::vector<bool> removable(bottom - top + 1, true);
    for (int r = top; r <= bottom; ++r)
        for (int c = 0; c < m_columns; ++c)
            if (!CanEditCell(r, c, kText)) removable[r - top] = false;
    // The rows that stay close up towards the top. Of rows 0 to 5 with 1 to 3 selected and 2
    // protected, row 2 moves to 1, 4 to 2 and 5 to 3. target ends at 4, so 2 rows are removed, and
    // nextRow is 2, the new place of the first row after the block.
    int target = top;
    int nextRow = -1;
    for (int r = top; r < m_textRows; ++r) {
        const bool inBlock = r <= bottom;
        if (inBlock && removable[r - top]) continue;
        if (inBlock)
            for (int c = 0; c < m_columns; ++c) empty(r, c);
        if (r == bottom + 1) nextRow = target;
        if (r != target) MoveRowUp(r, target);
        ++target;
    }
    int removed = m_textRows - target;
    if (removed > m_textRows - 1) {
        // Every row went: one blank row stays.
        removed = m_textRows - 1;
        for (int c = 0; c < m_columns; ++c) {
            SetCellText(0, c, kText, QString());
            OnCellEdited(QString(), 0, c, kText);
        }
    }
    if (removed > 0) {
        // The surplus rows are now copies at the end; a negative count drops them there.
        InsertRows(-removed);
        m_textRows -= removed;
    }
    // The block reached the last row, so there is no row after it, and the cursor goes to the last
    // one that remains.
    if (nextRow < 0) nextRow = target;
    m_current = {0, std::min(nextRow, m_textRows - 1), 0, kText};
    ReloadCurrentCell();
    UpdateScrollSizes(true);
    ScrollToCurrentCell();
}

// Copies the texts cell by cell and leaves the source row in place; DeleteBlock overwrites it or
// drops it at the end.
void CQvFormView::MoveRowUp(int from, int to) {
    for (int c = 0; c < m_columns; ++c) {
        const QString text = CellText(from, c, kText);
        SetCellText(to, c, kText, text);
        OnCellEdited(text, to, c, kText);
    }
}

bool CQvFormView::OnEditCopy() {
    if (!HasSelection() || m_anchor.region != m_current.region) return false;
    QString copied;
    const QString& region = m_current.region;
    if (m_anchor.SameCell(m_current)) {
        const QString text = CellText(m_current.row, m_current.column, region);
        const int a =
            platform::io::GbkOffsetToIndex(text, std::min(m_anchor.caret, m_current.caret));
        const int b =
            platform::io::GbkOffsetToIndex(text, std::max(m_anchor.caret, m_current.caret));
        copied = text.mid(a, b - a);
    } else {
        const int top = std::min(m_anchor.row, m_current.row),
                  bottom = std::max(m_anchor.row, m_current.row);
        const int left = std::min(m_anchor.column, m_current.column),
                  right = std::max(m_anchor.column, m_current.column);
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right; ++c) {
                // Note rows differ in length: a cell a row lacks copies as empty.
                if (c < GetCellCount(r, region)) copied += CellText(r, c, region);
                // Cells are separated by tabs and each row ends with a newline, the last one too.
                // PasteBlock reads the same form back.
                copied += c < right ? QLatin1Char('\t') : QLatin1Char('\n');
            }
    }
    QGuiApplication::clipboard()->setText(copied);
    return true;
}

void CQvFormView::OnEditCut() {
    // Deleting depends on the copy having succeeded, so text that did not reach the clipboard is
    // not lost.
    if (m_bEditing && OnEditCopy()) OnEditDelete();
}

void CQvFormView::OnEditPaste() {
    if (!m_bEditing) return;
    QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty()) return;
    // As with typing, a selection of several cells is not overwritten; the view just scrolls to
    // the current one.
    if (!m_anchor.SameCell(m_current)) {
        ScrollToCurrentCell();
        return;
    }
    // Other programs end their lines with CR LF: the CR would stay in the last cell of a row.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    int rows = 0, columns = 0;
    GetTextBlockSize(text, rows, columns);
    const QList<QStringList> block = SplitTextBlock(text);
    // A single value goes in as if typed: at the caret, in place of a selection within the cell,
    // and with an undo record.
    if (rows == 1 && columns == 1) {
        if (!ui::AcceptEnteredText(text)) return;
        // In place of the selection, which a number the cell cannot take leaves as it was.
        TypeInsertion(block.isEmpty() || block[0].isEmpty() ? text : block[0][0]);
        return;
    }
    if (m_anchor.caret != m_current.caret) OnEditDelete();
    if (!ui::AcceptEnteredText(text)) return;
    // A block of several cells can go into the body alone, as head and foot have no regular rows
    // and columns.
    if (rows < 1 || m_current.region != kText) return;
    PasteBlock(block, rows, columns);
}

void CQvFormView::PasteBlock(const QList<QStringList>& block, int rows, int columns) {
    RefusedCell refused;
    const auto write = [&](int i, int j, int r, int c) {
        // Parts of the block that reach past the grid or meet protected cells are skipped, and the
        // rest still goes in.
        if (r >= m_textRows || c >= m_columns || !CanEditCell(r, c, kText)) return;
        QString text, type;
        int width = 0, decimals = 0;
        GetCellText(r, c, kText, text, type, width, decimals, 1);
        // A row shorter than the block's widest one gives empty text for the missing cells, which
        // clears what stood there.
        const QString value = WithAsciiFormsFor(
            EditFilter(type), i < block.size() && j < block[i].size() ? block[i][j] : QString());
        int first, second;
        TypedInputLimits(type, width, decimals, first, second);
        // Tested as typed into an empty cell, because the value replaces the old text. A refused
        // value leaves the cell as it was.
        if (!ValidateTypedInput(value, QString(), 0, EditFilter(type), first, second)) {
            refused.Note({0, r, c, kText}, type, width, decimals);
            return;
        }
        SetCellText(r, c, kText, value);
        OnCellEdited(value, r, c, kText);
    };
    const int row = m_current.row, column = m_current.column;
    // A block that starts in another column or is narrower than the grid overwrites cells. One
    // that fills the full width from column 0 is inserted as new rows.
    if (column != 0 || columns < m_columns) {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j) write(i, j, row + i, column + j);
        m_current.caret = m_anchor.caret = 0;
    } else {
        if (!IsEditingAllowed()) return;
        const int oldLast = m_textRows - 1;
        // Room is made at the end first, then the rows from the cursor on are moved down. With 5
        // rows, the cursor on row 2 and 3 pasted rows, there are 8 rows, MoveRows(2, 4, 3) is
        // called and rows 2 to 4 are written.
        InsertRows(rows);
        m_textRows += rows;
        MoveRows(row, oldLast, rows);
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < m_columns; ++j) write(i, j, row + i, j);
        m_current = {0, std::min(row + rows, m_textRows - 1), 0, kText};
        ReloadCurrentCell();
        UpdateScrollSizes(false);
        ScrollToCurrentCell();
    }
    // A pasted block is not recorded, and inserted rows would make older records point to other
    // cells, so both lists start empty.
    m_undoList.clear();
    m_redoList.clear();
    m_bEdited = true;
    update();
    // One note for the whole paste, shown after the cells are in place.
    if (refused.seen) ShowRefusal(refused.cell, refused.type, refused.width, refused.decimals);
}

void CQvFormView::OnCalculator() {
    // Decides whether the result may go back into the cell. The calculator opens in any case, so
    // it can be used on a read-only form too.
    const bool mayTake = m_bEditing &&
                         CanEditCell(m_current.row, m_current.column, m_current.region) &&
                         GetLinesPerPage(false) > 0 && m_editType.contains(QLatin1String("NUMBER"));
    QString expression;
    if (m_anchor.SameCell(m_current)) {
        if (m_anchor.caret != m_current.caret && m_editType.contains(QLatin1String("NUMBER")))
            expression = CellText(m_current.row, m_current.column, m_current.region);
    } else if (m_anchor.region == m_current.region) {
        const int top = std::min(m_anchor.row, m_current.row),
                  bottom = std::max(m_anchor.row, m_current.row);
        const int left = std::min(m_anchor.column, m_current.column),
                  right = std::max(m_anchor.column, m_current.column);
        QStringList terms;
        for (int r = top; r <= bottom; ++r)
            for (int c = left; c <= right && c < GetCellCount(r, m_current.region); ++c) {
                const QString text =
                    CellText(r, c, m_current.region).remove(QLatin1Char(',')).trimmed();
                if (!text.isEmpty() && IsNumberText(text)) terms << text;
            }
        // A selected block becomes a sum: cells with "1,200", "abc" and "35.5" give "1200+35.5".
        // Empty cells and texts that are no number are left out.
        expression = terms.join(QLatin1Char('+'));
    }
    CCalculatorDlg calculator(mayTake, expression, this);
    if (calculator.DoModal() != platform::app::IDOK || !mayTake) return;
    const CellEditRecord before{m_current.caret, m_current.row, m_current.column, m_current.region,
                                CellText(m_current.row, m_current.column, m_current.region)};
    m_anchor.caret = 0;
    // The result replaces the whole text of the cell, and the caret goes to its start.
    SetCellText(m_current.row, m_current.column, m_current.region, calculator.GetResultText());
    SetCurrentCell(m_current.row, m_current.column, 0, m_current.region);
    ScrollToCurrentCell();
    m_bEdited = true;
    RecordEdit(before);
}

// --- Page setup and printing ---

void CQvFormView::OnPageSetup() {
    // Widths dragged on the screen live in m_widths alone until here; the dialog has to start from
    // them.
    m_style.SetColumnWidths(m_widths);
    // The dialog works on a copy, so leaving it without OK keeps the present style.
    CPrintStyle edited = m_style;
    CFormPageSetupDlg dialog(edited, m_nPrintStyleNo, this);
    const bool ok = dialog.DoModal() == platform::app::IDOK;
    if (ok && edited != m_style) {
        m_style = edited;
        UpdateScrollSizes(true);
    }
    if (!ok) return;
    m_style = edited;
    // Brings the dialog's column widths back into the grid, the opposite way to the copy at the
    // start.
    SyncColumnWidths();
    InvalidateFonts();
    if (m_pDatabase) m_style.Save(*m_pDatabase, m_nPrintStyleNo, m_style.FieldMode);
    if (auto* document = qobject_cast<CQvDoc*>(GetDocument()))
        WriteLogRow(kPageSetupLogCode, QStringLiteral("设置了“") + document->m_entry.sName +
                                           QStringLiteral("”的页面属性"));
}

void CQvFormView::OnFilePrint(int commandId) {
    platform::print::RunPrintLoop(*this, commandId);
}

bool CQvFormView::OnPreparePrinting(platform::print::PrintInfo& info) {
    using platform::app::Message;
    CWaitPopup wait;
    platform::print::PrintHost& host = platform::print::GetPrintHost();
    // PageCopies of 0 means landscape. The printer is told the paper with width and length
    // exchanged, while the layout goes on using the style's own PageWidth and PageLength.
    const bool landscape = m_style.PageCopies == 0;
    int width = landscape ? m_style.PageLength : m_style.PageWidth;
    int length = landscape ? m_style.PageWidth : m_style.PageLength;
    int resolutionX = 0, resolutionY = 0;
    if (!host.SetupPrinterPaper(width, length, resolutionX, resolutionY)) {
        wait.Hide();
        Message(QStringLiteral("未安装打印机！"), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);
        return false;
    }
    m_printOffsetX = host.GetPrinterOffsetX();
    m_printOffsetY = host.GetPrinterOffsetY();
    QString sides;
    // A margin smaller than the printer's unprintable edge would come out negative in GetMargins.
    // The sides concerned are named in a message and the printing goes on.
    if (m_style.PageLeft < m_printOffsetX) sides += QStringLiteral("左");
    if (m_style.PageTop < m_printOffsetY) sides += QStringLiteral("上");
    if (m_style.PageRight < m_printOffsetX) sides += QStringLiteral("右");
    if (m_style.PageBottom < m_printOffsetY) sides += QStringLiteral("下");
    if (!sides.isEmpty())
        Message(sides + QStringLiteral("边纸边距太小！"), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);

    // Turns a resolution into dots for each 0.1 mm: 600 dots per inch give about 2.36.
    m_scaleX = resolutionX * kDotsPerTenth;
    m_scaleY = resolutionY * kDotsPerTenth;
    m_fontScale = resolutionY * 0.01;
    m_printDevice = host.GetPrinter();
    // The fonts are measured for the device and scale just set; sets from an earlier printer would
    // give wrong widths.
    m_printFonts.valid = false;
    // Runs after the scales are known and before the pages are counted, so that whatever it
    // changes in the layout is in the count.
    OnBeforePrinting();
    const int pages = GetPageCount(true);
    if (pages <= 0) {
        wait.Hide();
        Message(QStringLiteral("行距太大，或纸张太小！"), QString(), platform::app::MB_OK,
                platform::app::MB_ICONSTOP);
        return false;
    }
    // With at least one row on each page there cannot be more pages than rows. The test catches a
    // grid without rows, for which GetPageCount answers 1.
    if (pages > m_textRows) return false;
    info.minPage = 1;
    // Page numbers are 16 bits wide here, so the count is cut before it is narrowed.
    info.maxPage = quint16(std::min(pages, 0xFFFE));
    host.SetPrintOrientation(landscape);
    wait.Hide();
    return DoPreparePrinting(info);
}

void CQvFormView::OnPrepareDC(platform::print::PrinterDC& dc, platform::print::PrintInfo&) {
    m_printDevice = &dc.Printer();
}

void CQvFormView::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) {
    if (m_printDevice != &dc.Printer()) {
        m_printDevice = &dc.Printer();
        m_printFonts.valid = false;
    }
    m_printLineWidth = platform::print::GetPrintScale(&dc.Printer());
    FormDC form;
    form.painter = &dc.Painter();
    form.printing = true;
    // Pages count from 1: at 20 lines page 1 starts at row 0 and page 2 at row 20.
    form.firstRow = (info.currentPage - 1) * GetLinesPerPage(true);
    DrawPage(form);
}

void CQvFormView::OnEndPrinting(platform::print::PrinterDC&, platform::print::PrintInfo&) {
    // The printer is not held beyond the job, and fonts measured for it must not be used with
    // another device.
    m_printDevice = nullptr;
    m_printFonts.valid = false;
}
