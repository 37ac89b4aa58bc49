// The report view's layout, scrolling and drawing: running sums of the pixel sizes, the header
// strips, cells with their rich texts, merged blocks and lines, and the current cell with its
// caret. Mouse and keys are in VoduViewInput.cpp, the format toolbar in VoduViewFormatBar.cpp.

#include "report/view/VoduView.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "core/files/FileTools.h"
#include "core/system/InverseColor.h"
#include "core/text/TextHelpers.h"
#include "platform/print/PrintFonts.h"
#include "report/document/VoduDoc.h"
#include "report/view/VoduChildFrm.h"
#include "report/view/VoduSplitter.h"

namespace {

// Both marks are replaced at the start of DrawRichText, before anything is measured, so a printed
// page number takes part in alignment like ordinary text. On the screen they become empty and take
// no width.
constexpr char16_t kPageNumber = 0x14;
constexpr char16_t kPageCount = 0x15;

// The list lives inside the function so that it exists from the first call on. A command file may
// therefore register during its own static initialisation, whatever order the linker gives the
// files.
std::vector<ReportViewCommandInstaller>& Installers() {
    static std::vector<ReportViewCommandInstaller> installers;
    return installers;
}

// Caret, selection and first-shown positions are counted in bytes of a double-byte text, not in
// QChars: an ASCII character counts 1, anything else 2. "A中B" is thus 4 long, and its B stands at
// 3. Mixing these positions with QString indexes breaks as soon as a cell holds a Chinese
// character.
int ByteWidth(QChar ch) {
    return ch.unicode() < 0x80 ? 1 : 2;
}

// The end of the style code at pos (which holds ESC); pos + 1 for a lone ESC without effect.
// The same reading as the document's, so that positions agree.
qsizetype StyleCodeEnd(const QString& text, qsizetype pos) {
    if (pos + 1 >= text.size()) return pos + 1;
    const char16_t letter = text[pos + 1].unicode();
    // These three letters carry a value that runs up to the kFs character. If the terminator is
    // missing, the ESC alone is dropped, and the letter and what follows are shown as text instead
    // of the rest of the cell being swallowed.
    if (letter == u'O' || letter == u'P' || letter == u'Q') {
        const qsizetype fs = text.indexOf(QChar(CVoduDoc::kFs), pos + 2);
        return fs < 0 ? pos + 1 : fs + 1;
    }
    // A letter up to I, or any character from 0x80 on, is skipped together with its ESC, even
    // where DrawRichText gives it no effect. After J to N, or R and beyond, just the ESC is
    // skipped and the letter stays visible.
    if (letter <= u'I' || letter >= 0x80) return pos + 2;
    return pos + 1;
}

// A colour reference (red in the low byte) as a colour.
QColor FromColorRef(int ref) {
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The window text colour of the current palette goes along because GetInverseColor needs it, so a
// selected cell can look different when the system colours change.
QColor Inverse(const QColor& colour, bool printing) {
    const RgbColor text = QApplication::palette().color(QPalette::WindowText).rgb();
    return QColor::fromRgb(GetInverseColor(colour.rgb(), printing, text));
}

}  // namespace

void AddReportViewCommands(ReportViewCommandInstaller installer) {
    // The constructor runs the list once, so an installer added later reaches only views created
    // after it. An empty function is dropped here because calling it there would throw.
    if (installer) Installers().push_back(std::move(installer));
}

// --- Running sums ---------------------------------------------------------------------------

void CVoduView::Extents::Update(const QList<int32_t>& tenths, int count, int zoomPercent,
                                double perTenth) {
    // The sums are rebuilt when any input differs, so code that changes a size, a count or the
    // zoom has no cache to invalidate. The drawing code asks for them for practically every cell,
    // which is why the unchanged case must end here.
    if (int(origin.size()) == count + 1 && zoom == zoomPercent && scale == perTenth &&
        sizes == tenths)
        return;
    sizes = tenths;
    zoom = zoomPercent;
    scale = perTenth;
    origin.assign(size_t(std::max(count, 0)) + 1, 0);
    pixels.assign(size_t(std::max(count, 0)), 0);
    // Sizes are cut to whole pixels before they are added up, so neighbouring cells meet without
    // gaps or overlaps. With size 250, zoom 100 and 0.25 pixels per tenth, a column gets 62
    // pixels, not 62.5, and the second one ends at 124, not 125. A column without an entry in the
    // list gets width 0.
    for (int i = 0; i < count; ++i) {
        const int32_t size = i < tenths.size() ? tenths[i] : 0;
        pixels[i] = int(size * zoomPercent * perTenth * 0.01);
        origin[i + 1] = origin[i] + pixels[i];
    }
}

int CVoduView::Extents::Origin(int index) const {
    // An index past the end gives the total size, and one below zero gives 0. SyncScrollBars
    // relies on the first when it asks for index 1 << 30.
    if (index <= 0 || origin.empty()) return 0;
    return origin[std::min<size_t>(size_t(index), origin.size() - 1)];
}

const CVoduView::Extents& CVoduView::Columns() const {
    // The returned reference is to the member itself, so its contents change with the next call
    // after the document's sizes or zoom change. Without a document the previous sums are
    // returned.
    const CVoduDoc* doc = GetDoc();
    if (doc) {
        const CVoduData& d = doc->GetData();
        m_columns.Update(d.nColWidth, d.nColNum, d.nScrFact, doc->pxPerTenthMmX);
    }
    return m_columns;
}

const CVoduView::Extents& CVoduView::Rows() const {
    const CVoduDoc* doc = GetDoc();
    if (doc) {
        const CVoduData& d = doc->GetData();
        m_rows.Update(d.nRowHeight, d.nRowNum, d.nScrFact, doc->pxPerTenthMmY);
    }
    return m_rows;
}

int CVoduView::ColumnPixels(int column) const {
    // An index outside the table measures 0, which the drawing code treats like a hidden column.
    const Extents& e = Columns();
    return column >= 0 && column < int(e.pixels.size()) ? e.pixels[column] : 0;
}

int CVoduView::RowPixels(int row) const {
    const Extents& e = Rows();
    return row >= 0 && row < int(e.pixels.size()) ? e.pixels[row] : 0;
}

// --- Construction ---------------------------------------------------------------------------

CVoduView::CVoduView(QWidget* parent) : View(parent) {
    // Qt no longer clears the widget before painting, so paintEvent has to cover the whole area
    // itself, including the corner between the scroll bars.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setAutoFillBackground(false);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    m_vbar = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : {m_hbar, m_vbar}) {
        // A click on a bar leaves the keyboard focus in the view. Otherwise focusOutEvent would
        // take the caret away whenever the user scrolls with the mouse.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setTracking(true);
    }
    // The bars only ask; the view decides the new first column or row and puts the bar there.
    const auto connectBar = [this](QScrollBar* bar, bool horizontal) {
        // Qt emits actionTriggered after it has moved the slider position but before the value
        // follows. The handler can therefore still replace the position with one of the view's own
        // choosing.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, horizontal](int action) {
            int code = -1;
            switch (action) {
                case QAbstractSlider::SliderSingleStepSub:
                    code = kLineUp;
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    code = kLineDown;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = kPageUp;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = kPageDown;
                    break;
                case QAbstractSlider::SliderToMinimum:
                    code = kTop;
                    break;
                case QAbstractSlider::SliderToMaximum:
                    code = kBottom;
                    break;
                case QAbstractSlider::SliderMove:
                    code = kThumbTrack;
                    break;
                default:
                    break;
            }
            // An action without a code of its own scrolls nothing. The synced calls are used so
            // that the neighbouring panes move along with the bar.
            if (code >= 0) {
                if (horizontal)
                    ScrollColumnsSynced(code, bar->sliderPosition());
                else
                    ScrollRowsSynced(code, bar->sliderPosition());
            }
            // The view scrolls by whole columns and rows, so the thumb is put back on the origin
            // of the first visible one. With columns of 100 pixels, a thumb dragged to 150 selects
            // column 1 and is set to 100.
            const QPoint scroll = ScrollPosition();
            bar->setSliderPosition(horizontal ? scroll.x() : scroll.y());
        });
    };
    connectBar(m_hbar, true);
    connectBar(m_vbar, false);
    AddPrintCommands();
    AddClipboardCommands();
    AddFormatCommands();
    // The installers run last, when the scroll bars exist and the view's own print, clipboard and
    // format commands have been added.
    for (const ReportViewCommandInstaller& install : Installers()) install(*this);
}

CVoduView::~CVoduView() = default;

CVoduDoc* CVoduView::GetDoc() const {
    // Asked for every cell drawn: the cast is made again only when the document changes.
    platform::app::Document* document = GetDocument();
    if (document != m_castFrom) {
        m_castFrom = document;
        // A document of another class casts to null, and that result is kept as well, so callers
        // must be ready for null even when a document is attached.
        m_doc = qobject_cast<CVoduDoc*>(document);
    }
    return m_doc;
}

CVoduChildFrm* CVoduView::GetFrame() const {
    return qobject_cast<CVoduChildFrm*>(GetParentFrame());
}

int CVoduView::ReadOnly() const {
    const CVoduDoc* doc = GetDoc();
    // A view without a document counts as read-only, which also keeps UpdateCaret from showing a
    // caret.
    return doc ? doc->bReadOnly : 1;
}

bool CVoduView::HasTable() const {
    const CVoduDoc* doc = GetDoc();
    return doc && doc->GetData().nRowNum > 0 && doc->GetData().nColNum > 0;
}

// --- Panes ----------------------------------------------------------------------------------

namespace {

CVoduSplitter* SplitterOf(const QWidget* view) {
    // This works only while the view is a direct child of the splitter. With any other parent the
    // view counts as the single pane at row 0, column 0.
    return qobject_cast<CVoduSplitter*>(view->parentWidget());
}

}  // namespace

int CVoduView::PaneRow() const {
    const CVoduSplitter* splitter = SplitterOf(this);
    return splitter ? splitter->PaneRowOf(this) : 0;
}

int CVoduView::PaneColumn() const {
    const CVoduSplitter* splitter = SplitterOf(this);
    return splitter ? splitter->PaneColumnOf(this) : 0;
}

int CVoduView::GetPaneIndex() const {
    const CVoduSplitter* splitter = SplitterOf(this);
    // Panes are numbered row by row: with two pane columns, the pane at row 1, column 0 has index
    // 2.
    return splitter ? PaneRow() * splitter->ColumnCount() + PaneColumn() : 0;
}

std::vector<CVoduView*> CVoduView::Panes() const {
    const CVoduSplitter* splitter = SplitterOf(this);
    // Without a splitter the list holds just this view, so loops over the panes need no special
    // case.
    if (!splitter) return {const_cast<CVoduView*>(this)};
    return splitter->AllPanes();
}

// Panes one above the other show the same report columns and must agree on nLeftCol. PanesOfRow
// does the same for panes side by side and nTopRow.
std::vector<CVoduView*> CVoduView::PanesOfColumn() const {
    std::vector<CVoduView*> panes;
    for (CVoduView* pane : Panes())
        if (pane->PaneColumn() == PaneColumn()) panes.push_back(pane);
    return panes;
}

std::vector<CVoduView*> CVoduView::PanesOfRow() const {
    std::vector<CVoduView*> panes;
    for (CVoduView* pane : Panes())
        if (pane->PaneRow() == PaneRow()) panes.push_back(pane);
    return panes;
}

// --- Layout ---------------------------------------------------------------------------------

QSize CVoduView::GetHeaderSize() const {
    const CVoduDoc* doc = GetDoc();
    const int zoom = doc ? doc->GetData().nScrFact : 100;
    // The row numbers take space only in the first pane column and the column letters only in the
    // first pane row; elsewhere the strip has size 0 and the cells start at the pane's edge. At
    // zoom 150 the strips are 45 wide and 30 high.
    return QSize(PaneColumn() == 0 ? zoom * 30 / 100 : 0, PaneRow() == 0 ? zoom * 20 / 100 : 0);
}

QSize CVoduView::ClientSize() const {
    // The scroll bars are children lying on top of this widget, so their space is taken off here.
    // The same size hints place the bars in resizeEvent; the two must stay in step or cells would
    // be drawn beneath a bar.
    return QSize(std::max(0, width() - m_vbar->sizeHint().width()),
                 std::max(0, height() - m_hbar->sizeHint().height()));
}

QPoint CVoduView::GetCellOrigin(int column, int row) {
    // The result is in report coordinates: header strip plus all columns before this one,
    // regardless of scrolling. paintEvent shifts the painter back by ScrollPosition. With a
    // 30-pixel strip, columns of 100 and nLeftCol 2, column 2 starts at 230, the scroll is 200,
    // and it appears at 30, right beside the strip.
    const QSize header = GetHeaderSize();
    return QPoint(header.width() + Columns().Origin(column), header.height() + Rows().Origin(row));
}

QRect CVoduView::GetCellRect(int column, int row) {
    const QPoint origin = GetCellOrigin(column, row);
    return QRect(origin, QSize(ColumnPixels(column), RowPixels(row)));
}

QPoint CVoduView::ScrollPosition() {
    // The offset is derived from the first visible cell and not stored, so it falls on a cell
    // boundary and follows a change of zoom or column width by itself.
    return QPoint(Columns().Origin(nLeftCol), Rows().Origin(nTopRow));
}

QRect CVoduView::GetGridRect(bool client) {
    const QSize header = GetHeaderSize();
    const QSize size = ClientSize();
    QRect rect(header.width(), header.height(), std::max(0, size.width() - header.width()),
               std::max(0, size.height() - header.height()));
    // With client set, the rectangle is relative to the widget; without it, it is in the same
    // report coordinates as GetCellRect and can be compared with cells directly.
    if (!client) rect.translate(ScrollPosition());
    return rect;
}

// col1 and row1 are exclusive: one cell is measured as column to column + 1, and a range with
// equal ends has size 0.
QSize CVoduView::MeasureCells(int col0, int row0, int col1, int row1, bool print) {
    if (!print) {
        const Extents& columns = Columns();
        const Extents& rows = Rows();
        return QSize(columns.Origin(col1) - columns.Origin(col0),
                     rows.Origin(row1) - rows.Origin(row0));
    }
    const CVoduData& d = GetDoc()->GetData();
    // Printing keeps its own sums, with its own zoom and scales, so that measuring a page does not
    // throw away the sums the screen needs for its next repaint.
    m_printColumns.Update(d.nColWidth, d.nColNum, d.nLpFact, m_printScaleX);
    m_printRows.Update(d.nRowHeight, d.nRowNum, d.nLpFact, m_printScaleY);
    return QSize(m_printColumns.Origin(col1) - m_printColumns.Origin(col0),
                 m_printRows.Origin(row1) - m_printRows.Origin(row0));
}

QPoint CVoduView::GetCellPosition(int column, int row, bool print) {
    if (!print) return GetCellOrigin(column, row);
    // On paper the position is measured from the corner of the first cell; unlike on the screen,
    // no header strip is added.
    const QSize size = MeasureCells(0, 0, column, row, true);
    return QPoint(size.width(), size.height());
}

void CVoduView::MeasureScales() {
    // The scales belong to the document and are thus shared by its panes. Columns and Rows compare
    // them on each call, so the sums follow a change without further notice.
    if (CVoduDoc* doc = GetDoc()) doc->pxPerTenthMmX = doc->pxPerTenthMmY = kScreenPxPerTenthMm;
}

void CVoduView::UpdateScrollSizes() {
    SyncScrollBars();
}

void CVoduView::SyncScrollBars() {
    const QSize client = ClientSize();
    const QSize header = GetHeaderSize();
    const QRect screen = this->screen() ? this->screen()->geometry() : QRect(0, 0, 1024, 768);
    // One screen size is added behind the report so that its last column and row can still be
    // scrolled to the pane's start. With a strip of 30, columns of 1000 in total, a screen of 1920
    // and a client width of 800, the range ends at 2150. Without the extra space it would end at
    // 230, and the bar could not stand at the origin of a later column.
    const int totalX = header.width() + Columns().Origin(1 << 30) + screen.width();
    const int totalY = header.height() + Rows().Origin(1 << 30) + screen.height();
    const QPoint scroll = ScrollPosition();
    // Setting a range can itself change the value, so the bars stay silent until range, steps and
    // value fit together.
    const QSignalBlocker hb(m_hbar);
    const QSignalBlocker vb(m_vbar);
    m_hbar->setRange(0, std::max(0, totalX - client.width()));
    m_hbar->setPageStep(std::max(1, client.width()));
    m_hbar->setSingleStep(72);
    m_hbar->setValue(scroll.x());
    m_vbar->setRange(0, std::max(0, totalY - client.height()));
    m_vbar->setPageStep(std::max(1, client.height()));
    m_vbar->setSingleStep(20);
    m_vbar->setValue(scroll.y());
}

void CVoduView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    const int barWidth = m_vbar->sizeHint().width();
    const int barHeight = m_hbar->sizeHint().height();
    m_vbar->setGeometry(width() - barWidth, 0, barWidth, std::max(0, height() - barHeight));
    m_hbar->setGeometry(0, height() - barHeight, std::max(0, width() - barWidth), barHeight);
    // This follows the placing of the bars because range and page step depend on the new client
    // size. The first visible cell stays the same when the size changes.
    MeasureScales();
    SyncScrollBars();
}

void CVoduView::OnInitialUpdate() {
    View::OnInitialUpdate();
    // The first cell is reset before the bars are set, since their values are computed from it.
    nLeftCol = nTopRow = 0;
    MeasureScales();
    UpdateScrollSizes();
    FillFormatBar();
}

void CVoduView::OnUpdate(platform::app::View*, int, QObject*) {
    SyncScrollBars();
    // The caret is recomputed before the repaint is requested: paintEvent draws it at the stored
    // position and does not work it out itself.
    UpdateCaret();
    update();
}

void CVoduView::RedrawAllPanes(bool relayout) {
    for (CVoduView* pane : Panes()) {
        // After columns or rows have gone, a pane may start beyond the end. With nLeftCol 8 and
        // five columns left it is moved to column 4; an empty table gives 0. Pass relayout
        // whenever sizes, counts or zoom changed, or the scroll bars keep their old ranges.
        if (relayout) {
            const CVoduData& d = pane->GetDoc()->GetData();
            pane->nLeftCol = std::clamp(pane->nLeftCol, 0, std::max(0, d.nColNum - 1));
            pane->nTopRow = std::clamp(pane->nTopRow, 0, std::max(0, d.nRowNum - 1));
            pane->SyncScrollBars();
        }
        pane->UpdateCaret();
        pane->update();
    }
}

void CVoduView::SetFirstCell(int leftCol, int topRow) {
    // This moves one pane and tells no other, so the synced scrolling can call it on neighbours
    // without the panes answering each other. There is no upper limit here; the caller has to pass
    // a cell that exists.
    nLeftCol = std::max(0, leftCol);
    nTopRow = std::max(0, topRow);
    SyncScrollBars();
    UpdateCaret();
    update();
}

// --- Scrolling ------------------------------------------------------------------------------

void CVoduView::ApplyScroll(bool horizontal, int newFirst) {
    int& first = horizontal ? nLeftCol : nTopRow;
    // Leaving early saves the repaint when a scroll ends where it began, for example line up at
    // the first row.
    if (newFirst == first) return;
    first = newFirst;
    SyncScrollBars();
    UpdateCaret();
    update();
}

namespace {

// The new first column (row) for a scroll code; sizes are the pixel sizes.
int NewFirst(int code, int pos, int current, const std::vector<int>& pixels,
             const std::vector<int>& origin, int space, bool vertical) {
    // origin has one entry more than pixels: entry i is the start of column i and the last entry
    // is the total. Without columns last is -1, which the final clamp turns into 0.
    const int count = int(pixels.size());
    const int last = count - 1;
    int next = current;
    switch (code) {
        case CVoduView::kLineUp:
            next = std::max(0, current - 1);
            break;
        case CVoduView::kLineDown:
            next = std::min(last, current + 1);
            break;
        // Goes back as long as the columns before the current one fit entirely. With columns of
        // 100, space 250 and current 3, columns 2 and 1 fit and the new first is 1.
        case CVoduView::kPageUp: {
            int used = 0;
            next = current;
            while (next > 0 && used + pixels[next - 1] <= space) used += pixels[--next];
            // A column wider than the whole space would stop the loop at once, so at least one
            // step is made. Hidden columns, of size 0, are then passed over to keep one from
            // becoming the first visible.
            if (next == current && current > 0) --next;
            while (next > 0 && pixels[next] == 0) --next;
            break;
        }
        case CVoduView::kPageDown: {
            // n counts the columns from the current one that fit entirely, and the next page
            // starts after them. With columns of 100 and space 250 it is 2, so column 0 is
            // followed by column 2. At least one step is made even if not one column fits.
            int n = 0;
            while (current + n < count && origin[current + n + 1] - origin[current] <= space) ++n;
            next = std::min(last, current + std::max(1, n));
            while (next < last && pixels[next] == 0) ++next;
            break;
        }
        // The search starts at the second sum, the right edge of column 0. With columns of 100,
        // position 150 finds the edge at 200 and gives column 1; position 100 still gives column
        // 0, because its edge is exactly there.
        case CVoduView::kThumbTrack: {
            // The first column whose right edge is at or beyond the position.
            const auto it = std::lower_bound(origin.begin() + 1, origin.end(), pos);
            next = it == origin.end() ? last : int(it - origin.begin()) - 1;
            break;
        }
        // The two ends act on rows alone; for columns the first one stays where it is.
        case CVoduView::kTop:
            if (vertical) next = 0;
            break;
        case CVoduView::kBottom:
            if (vertical) next = last;
            break;
        default:
            break;
    }
    return std::clamp(next, 0, std::max(0, last));
}

}  // namespace

void CVoduView::OnHScroll(int code, int pos) {
    // NewFirst searches from the second sum on, which is certain to exist only when there is at
    // least one column.
    if (!HasTable()) return;
    const Extents& e = Columns();
    ApplyScroll(
        true, NewFirst(code, pos, nLeftCol, e.pixels, e.origin, GetGridRect(true).width(), false));
}

void CVoduView::OnVScroll(int code, int pos) {
    if (!HasTable()) return;
    const Extents& e = Rows();
    ApplyScroll(false,
                NewFirst(code, pos, nTopRow, e.pixels, e.origin, GetGridRect(true).height(), true));
}

void CVoduView::ScrollColumnsSynced(int code, int pos) {
    OnHScroll(code, pos);
    // This pane decides the new column and the others of its pane column copy it, keeping their
    // own top row. Letting them work it out themselves could give different results, since their
    // grid sizes may differ.
    for (CVoduView* pane : PanesOfColumn())
        if (pane != this && pane->nLeftCol != nLeftCol) pane->SetFirstCell(nLeftCol, pane->nTopRow);
}

void CVoduView::ScrollRowsSynced(int code, int pos) {
    OnVScroll(code, pos);
    for (CVoduView* pane : PanesOfRow())
        if (pane != this && pane->nTopRow != nTopRow) pane->SetFirstCell(pane->nLeftCol, nTopRow);
}

void CVoduView::EnsureCellVisible(int column, int row, bool redraw) {
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    // A negative column or row asks for the document's current cell.
    if (column < 0 || row < 0) {
        column = doc->GetData().nCurCol;
        row = doc->GetData().nCurRow;
    }
    const QRect grid = GetGridRect();
    const QRect cell = GetCellRect(column, row);
    const QSize header = GetHeaderSize();
    bool scrolled = false;
    if (cell.top() < grid.top() || cell.top() > grid.bottom()) {
        ScrollRowsSynced(kThumbTrack, cell.top() + cell.height() - header.height() - grid.height());
        scrolled = true;
    }
    if (cell.left() < grid.left() || cell.left() > grid.right()) {
        ScrollColumnsSynced(kThumbTrack,
                            cell.left() + cell.width() - header.width() - grid.width());
        scrolled = true;
    }
    if (!scrolled && redraw) RedrawAllPanes(false);
}

void CVoduView::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // One wheel event moves one row, however large its angle. Horizontal movement is ignored, and
    // the event is accepted either way so that it does not travel on to the parent.
    if (delta != 0) ScrollRowsSynced(delta > 0 ? kLineUp : kLineDown, 0);
    event->accept();
}

// --- Fonts ----------------------------------------------------------------------------------

int CVoduView::ScaledHeight(int height) const {
    const CVoduDoc* doc = GetDoc();
    if (!doc) return height;
    const CVoduData& d = doc->GetData();
    // Font heights are given in screen pixels at zoom 100. On the screen just the zoom counts: 16
    // at zoom 150 becomes 24. In print they also grow by the ratio of printer to screen scale, so
    // with four times the screen's scale and a print factor of 50, 16 becomes 32.
    if (m_printing) return int(height * (m_printScaleY / kScreenPxPerTenthMm) * d.nLpFact / 100.0);
    return height * d.nScrFact / 100;
}

const CVoduView::CachedFont& CVoduView::FontFor(const LogFont& font, int pixelHeight,
                                                const QPaintDevice* device) {
    // The device belongs to the key because the same font has other metrics on a printer than on
    // the screen. The returned reference points into the cache: use it before the next FontFor
    // call, which may empty the cache. Advance and StaticText leave the fonts alone, so a run can
    // hold it across them.
    const FontKey key{
        font.lfFaceName, pixelHeight, font.lfWeight,
        (font.lfItalic ? 1 : 0) | (font.lfUnderline ? 2 : 0) | (font.lfStrikeOut ? 4 : 0), device};
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        if (m_fonts.size() > 256) ClearFonts();
        const QFont made = platform::print::FaceFont(font.lfFaceName, pixelHeight, font.lfWeight,
                                                     font.lfItalic != 0, font.lfUnderline != 0,
                                                     font.lfStrikeOut != 0, device);
        const QFontMetrics metrics =
            device ? QFontMetrics(made, const_cast<QPaintDevice*>(device)) : QFontMetrics(made);
        // The serial is never reused, so a width or laid-out text stored under an earlier font
        // cannot be mistaken for one of a font made later.
        it = m_fonts.insert(key, CachedFont{made, metrics, ++m_fontSerial});
    }
    return it.value();
}

int CVoduView::Advance(const CachedFont& font, const QString& text) {
    // Measuring text is slow compared with a lookup, and each cell is measured at least once
    // before it is drawn. The cache is emptied as a whole when it grows past its limit; the widths
    // are simply measured again.
    const QPair<int, QString> key(font.serial, text);
    const auto it = m_advances.constFind(key);
    if (it != m_advances.constEnd()) return it.value();
    if (m_advances.size() > 100000) m_advances.clear();
    const int width = font.metrics.horizontalAdvance(text);
    m_advances.insert(key, width);
    return width;
}

const QStaticText& CVoduView::StaticText(const CachedFont& font, const QString& text) {
    const QPair<int, QString> key(font.serial, text);
    auto it = m_staticTexts.find(key);
    if (it == m_staticTexts.end()) {
        if (m_staticTexts.size() > 50000) m_staticTexts.clear();
        QStaticText laidOut(text);
        // Without this Qt would guess the format, and a cell holding something like <b> could be
        // taken for markup. The text is prepared for this font and an unscaled painter, so the
        // caller must set the same font before drawing.
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font.font);
        it = m_staticTexts.insert(key, laidOut);
    }
    return it.value();
}

void CVoduView::ClearFonts() {
    // The widths and laid-out texts are keyed by font serial and could no longer be found once the
    // fonts are gone, so all three caches are emptied together.
    m_fonts.clear();
    m_advances.clear();
    m_staticTexts.clear();
}

// --- Rich text ------------------------------------------------------------------------------

CVoduView::RichTextResult CVoduView::DrawRichText(QPainter* painter, int column, int row,
                                                  const QPoint* pos, const QRect& clip,
                                                  const QString& source, int gap, int fromChar,
                                                  int toChar, int stop) {
    // Measures and draws in one walk, so both always agree; without a painter or position it just
    // measures. fromChar and toChar limit the visible text in byte positions, -1 for toChar
    // meaning up to the end. A stop of 0 or more ends the walk before the character that would
    // make the text wider than that. reached tells the position where the walk ended, counted from
    // the start of the text.
    RichTextResult result;
    CVoduDoc* doc = GetDoc();
    // The page number and count of a printout; nothing on the screen.
    QString text = source;
    if (text.contains(QChar(kPageNumber)) || text.contains(QChar(kPageCount))) {
        const QString number = m_printing ? QString::number(nPrintPage) : QString();
        const QString count = m_printing ? QString::number(nPrintPageCount) : QString();
        text.replace(QChar(kPageNumber), number);
        text.replace(QChar(kPageCount), count);
    }
    LogFont style;
    CFileTools::GetDefaultLogFont(style);
    int colour = CVoduDoc::kDefaultColour;
    const QPaintDevice* device = m_printing ? m_printDevice : nullptr;

    // The in-cell selection of the current cell and the selection colours.
    int selStart = -1;
    int selEnd = -1;
    bool cellSelected = false;
    int background = 0xFFFFFF;
    // The text need not belong to a cell of the table; the check protects the index into the
    // colour list. Without a cell the background stays white and nothing counts as selected.
    if (doc && doc->GetData().IsCellInside(column, row)) {
        const CVoduData& d = doc->GetData();
        background = d.cellBkColor[d.CellIndex(column, row)];
        cellSelected = doc->IsCellSelected(column, row) != 0;
        if (d.nSelMode == 1 && column == d.nCurCol && row == d.nCurRow && !m_printing) {
            // A selection dragged to the left has its end before its start, so the two are sorted:
            // 7 and 3 select positions 3 to 6.
            selStart = std::min(d.nSelTextStart, d.nSelTextEnd);
            selEnd = std::max(d.nSelTextStart, d.nSelTextEnd);
        }
    }
    QColor backColour = FromColorRef(background);
    if (cellSelected) backColour = Inverse(backColour, m_printing);

    int x = pos ? pos->x() : 0;
    const int bottom = pos ? pos->y() : 0;
    int width = 0;
    // The height starts with the default font and can only grow, so an empty or small text still
    // takes a full default line. The vertical alignment in DrawCellText uses this value.
    int height = ScaledHeight(style.lfHeight);
    int bytePos = 0;
    bool stopped = false;

    if (painter) painter->save();
    if (painter) painter->setClipRect(clip, Qt::IntersectClip);

    // Draws or just measures one piece of text in the style and colour in force at the moment of
    // the call. It must therefore be called before a style code changes them.
    const auto drawRun = [&](const QString& run, int runStart) {
        if (run.isEmpty()) return;
        const int pixels = ScaledHeight(style.lfHeight);
        const CachedFont& cached = FontFor(style, pixels, device);
        const QFont& font = cached.font;
        const QFontMetrics& metrics = cached.metrics;
        const int runWidth = Advance(cached, run);
        height = std::max(height, pixels);
        if (painter && pos) {
            // Testing the start of the run is enough because the main loop cuts runs at both ends
            // of the selection, so no run lies partly inside it.
            const bool inRange = selStart >= 0 && runStart >= selStart && runStart < selEnd;
            // The default colour follows the system's text colour on the screen. In print its
            // stored value is used, so that the screen's colour scheme does not reach the paper.
            QColor textColour = colour == CVoduDoc::kDefaultColour
                                    ? QApplication::palette().color(QPalette::WindowText)
                                    : FromColorRef(colour);
            if (m_printing) textColour = FromColorRef(colour);
            QColor back = backColour;
            if (cellSelected) textColour = Inverse(textColour, m_printing);
            if (inRange) {
                textColour = Inverse(textColour, false);
                back = Inverse(back, false);
            }
            // Runs stand on a common bottom line, so a larger font grows upwards and mixed sizes
            // stay aligned below.
            const QRect box(x, bottom - pixels, runWidth, pixels);
            if (!m_printing) painter->fillRect(box, back);
            painter->setFont(font);
            painter->setPen(textColour);
            // drawText takes the baseline, drawStaticText the top left corner, hence the extra
            // ascent on the screen. With bottom 100, descent 4 and ascent 12, the baseline is 96
            // and the corner 84.
            if (m_printing) {
                painter->drawText(QPoint(x, bottom - metrics.descent()), run);
            } else {
                // On the screen the laid-out text is kept, so that repaints do not lay it out
                // again.
                painter->drawStaticText(QPoint(x, bottom - metrics.descent() - metrics.ascent()),
                                        StaticText(cached, run));
            }
            if (m_trace)
                m_trace->runs.push_back({run, style.lfWeight, pixels, style.lfItalic != 0, box});
        }
        x += runWidth;
        width += runWidth;
    };

    QString run;
    int runStart = 0;
    // i counts QChars including style codes, bytePos just the visible text. For ESC G followed by
    // "A中", i runs 0, 2, 3, 4 while bytePos runs 0, 0, 1, 3.
    for (qsizetype i = 0; i < text.size() && !stopped;) {
        const QChar ch = text[i];
        if (ch == CVoduDoc::kEsc) {
            // The text collected so far belongs to the old style and must go out before the code
            // takes effect.
            drawRun(run, runStart);
            run.clear();
            const qsizetype end = StyleCodeEnd(text, i);
            const char16_t letter = i + 1 < text.size() ? text[i + 1].unicode() : 0;
            if (end > i + 1) {
                // The value lies between the letter and the terminator. For ESC P 2 4 and kFs at
                // index 0, end is 5 and the two characters from index 2 are taken, "24". The codes
                // without a value do not look at it.
                const QString value = text.mid(i + 2, end - i - 3);
                switch (letter) {
                    case u'A':
                        style.lfItalic = 1;
                        break;
                    case u'B':
                        style.lfItalic = 0;
                        break;
                    case u'C':
                        style.lfUnderline = 1;
                        break;
                    case u'D':
                        style.lfUnderline = 0;
                        break;
                    case u'E':
                        style.lfStrikeOut = 1;
                        break;
                    case u'F':
                        style.lfStrikeOut = 0;
                        break;
                    case u'G':
                        style.lfWeight = 700;
                        break;
                    case u'H':
                        style.lfWeight = 400;
                        break;
                    // A gap mark for spread text. It widens the line by the given gap but has no
                    // byte position, so it does not shift caret or selection. With gap 0 it has no
                    // effect.
                    case u'I':
                        if (painter && pos && !m_printing)
                            painter->fillRect(QRect(x, clip.top(), gap, clip.height()), backColour);
                        x += gap;
                        width += gap;
                        break;
                    case u'O':
                        style.lfFaceName = value;
                        break;
                    case u'P':
                        style.lfHeight = value.toInt();
                        break;
                    case u'Q':
                        colour = value.toInt();
                        break;
                    default:
                        break;
                }
            }
            i = end;
            runStart = bytePos;
            continue;
        }
        const int chWidth = ByteWidth(ch);
        // The test comes after the style codes, so codes standing directly before toChar are still
        // applied and show up in lastFont and lastColour.
        if (toChar >= 0 && bytePos >= toChar) break;
        // Skipped characters are counted but neither measured nor drawn. Style codes among them
        // have been applied above, so a text shown from its middle on still has the right font and
        // colour.
        if (bytePos < fromChar) {
            bytePos += chWidth;
            ++i;
            runStart = bytePos;
            continue;
        }
        // The in-cell selection cuts runs at its ends.
        if (selStart >= 0 && (bytePos == selStart || bytePos == selEnd) && !run.isEmpty()) {
            drawRun(run, runStart);
            run.clear();
            runStart = bytePos;
        }
        // With a limit, characters are measured one at a time. With characters of 8 pixels and a
        // stop of 20, two fit and the third would reach 24, so the walk ends with width 16 and,
        // for ASCII text, reached 2.
        if (stop >= 0) {
            const int pixels = ScaledHeight(style.lfHeight);
            const int w = Advance(FontFor(style, pixels, device), QString(ch));
            if (width + w > stop) {
                stopped = true;
                break;
            }
            drawRun(QString(ch), bytePos);
        } else {
            if (run.isEmpty()) runStart = bytePos;
            run += ch;
        }
        bytePos += chWidth;
        ++i;
    }
    if (!stopped) drawRun(run, runStart);
    // On the screen the rest of the line is filled up to the right edge of the clip, so that
    // nothing drawn there before remains visible.
    if (painter && pos && !m_printing && x < clip.right() + 1)
        painter->fillRect(QRect(x, clip.top(), clip.right() + 1 - x, clip.height()), backColour);
    if (painter) painter->restore();
    result.width = width;
    result.height = height;
    result.reached = bytePos;
    result.lastColour = colour;
    result.lastFont = style;
    return result;
}

// --- Headers --------------------------------------------------------------------------------

void CVoduView::DrawHeaderCell(QPainter& painter, const QRect& rect, const QString& text,
                               bool selected) {
    const QPalette palette = QApplication::palette();
    QColor face = palette.color(QPalette::Button);
    QColor textColour = palette.color(QPalette::WindowText);
    QColor window = palette.color(QPalette::Base);
    if (selected) {
        face = Inverse(face, false);
        textColour = Inverse(textColour, false);
        window = Inverse(window, false);
    }
    // Light lines two pixels wide at the top and left and dark single lines at the bottom and
    // right make the header look raised. Inverting the three colours together keeps that look when
    // it is selected.
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 2), window);
    painter.fillRect(QRect(rect.left(), rect.top(), 2, rect.height()), window);
    const QRect inner = rect.adjusted(2, 2, 0, 0);
    painter.fillRect(inner, face);
    if (!text.isEmpty()) {
        const CVoduData& d = GetDoc()->GetData();
        LogFont font;
        font.lfFaceName = QStringLiteral("宋体");
        font.lfWeight = 600;
        font.lfCharSet = 134;
        // The strip is 20 pixels high at zoom 100, and four of them are kept free, which leaves 16
        // for the font. At zoom 20 nothing would be left, so the height is held at 1 or more.
        const CachedFont& cached = FontFor(font, std::max(1, d.nScrFact * 20 / 100 - 4), nullptr);
        const QFont& f = cached.font;
        const QFontMetrics& metrics = cached.metrics;
        painter.save();
        painter.setClipRect(inner, Qt::IntersectClip);
        painter.setFont(f);
        painter.setPen(textColour);
        const int w = metrics.horizontalAdvance(text);
        painter.drawText(
            QPoint(rect.left() + (rect.width() - w) / 2, rect.bottom() + 1 - 4 - metrics.descent()),
            text);
        painter.restore();
    }
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), textColour);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), textColour);
}

void CVoduView::DrawHeaders(QPainter& painter) {
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    const CVoduData& d = doc->GetData();
    // The painter is already shifted by the scroll offset. Placing the strips at that offset keeps
    // them at the pane's edges while their cells move with the report.
    const QPoint scroll = ScrollPosition();
    const QSize header = GetHeaderSize();
    const QSize client = ClientSize();
    // Just the first pane has both strips and thus a corner. An index of -1 stands for the header
    // itself: both for the corner, the row for a column header, the column for a row header.
    if (GetPaneIndex() == 0)
        DrawHeaderCell(painter, QRect(scroll, header), QString(), doc->IsCellSelected(-1, -1));
    if (header.height() > 0) {
        for (int c = nLeftCol; c < d.nColNum; ++c) {
            const QRect cell = GetCellRect(c, 0);
            // Columns right of the pane end the loop, while a hidden one is merely skipped,
            // because visible ones may follow it.
            if (cell.left() > scroll.x() + client.width()) break;
            if (cell.width() == 0) continue;
            DrawHeaderCell(painter, QRect(cell.left(), scroll.y(), cell.width(), header.height()),
                           ColumnIndexToLetters(c), doc->IsCellSelected(c, -1));
        }
    }
    if (header.width() > 0) {
        for (int r = nTopRow; r < d.nRowNum; ++r) {
            const QRect cell = GetCellRect(0, r);
            if (cell.top() > scroll.y() + client.height()) break;
            if (cell.height() == 0) continue;
            DrawHeaderCell(painter, QRect(scroll.x(), cell.top(), header.width(), cell.height()),
                           QString::number(r + 1), doc->IsCellSelected(-1, r));
        }
    }
}

// --- Cells ----------------------------------------------------------------------------------

QRect CVoduView::CellRectOn(const Surface& s, int column, int row) {
    // Screen cells are in report coordinates including the header strip, printed cells are
    // measured from the first cell with the print scales. The drawing below works with either.
    if (!s.printing) return GetCellRect(column, row);
    const QPoint origin = GetCellPosition(column, row, true);
    const QSize size = MeasureCells(column, row, column + 1, row + 1, true);
    return QRect(origin, size);
}

void CVoduView::DrawCells(QPainter& painter) {
    CVoduDoc* doc = GetDoc();
    if (!doc) return;
    const CVoduData& d = doc->GetData();
    const QPoint scroll = ScrollPosition();
    const QSize client = ClientSize();
    Surface s;
    s.painter = &painter;
    s.area = GetGridRect();
    s.lastColumn = d.nColNum - 1;
    s.lastRow = d.nRowNum - 1;
    const QColor window = QApplication::palette().color(QPalette::Base);
    int lastBottom = GetCellOrigin(0, nTopRow).y();
    int lastRight = GetCellOrigin(nLeftCol, 0).x();
    bool reachedLastRow = false;
    bool reachedLastColumn = false;
    for (int r = nTopRow; r < d.nRowNum; ++r) {
        const int top = GetCellOrigin(0, r).y();
        if (top > scroll.y() + client.height()) break;
        if (r == d.nRowNum - 1) reachedLastRow = true;
        for (int c = nLeftCol; c < d.nColNum; ++c) {
            const int left = GetCellOrigin(c, 0).x();
            if (left > scroll.x() + client.width()) break;
            if (c == d.nColNum - 1) reachedLastColumn = true;
            // The current cell is left out here and drawn after the others, so that its
            // background, text and frame lie on top of the neighbours' lines.
            if (c == d.nCurCol && r == d.nCurRow) continue;
            DrawOrdinaryCell(s, c, r);
        }
    }
    DrawCurrentCell(painter);
    if (d.nRowNum > 0) lastBottom = GetCellOrigin(0, d.nRowNum).y();
    if (d.nColNum > 0) lastRight = GetCellOrigin(d.nColNum, 0).x();
    // The area beyond the report, past its 3-pixel closing band.
    const QRect grid = GetGridRect();
    // This area is filled only when the loop got as far as the last row; otherwise the pane is
    // still covered by cells. The limit to the grid's top keeps the fill out of the column strip.
    if (reachedLastRow || d.nRowNum == 0) {
        const int top = std::max(grid.top(), lastBottom + 3);
        painter.fillRect(QRect(grid.left(), top, grid.width(), grid.bottom() + 1 - top), window);
    }
    if (reachedLastColumn || d.nColNum == 0) {
        const int left = std::max(grid.left(), lastRight + 3);
        painter.fillRect(QRect(left, grid.top(), grid.right() + 1 - left, grid.height()), window);
    }
}

void CVoduView::DrawOrdinaryCell(Surface& s, int column, int row) {
    const QRect rect = CellRectOn(s, column, row);
    // A hidden column or row has size 0. Leaving here also saves fetching the cell's text.
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const QString text = GetDoc()->GetCellDisplayText(column, row, true, true);
    DrawCellContent(s, column, row, rect, text);
    DrawCellLines(s, column, row, rect);
}

void CVoduView::DrawCellContent(Surface& s, int column, int row, const QRect& rect,
                                const QString& text) {
    CVoduDoc* doc = GetDoc();
    int styles[4] = {};
    int colours[4] = {};
    int background = 0;
    CIntPair align, from, to;
    doc->GetCellFormat(column, row, styles, colours, background, align, from, to);
    QColor back = FromColorRef(background);
    if (doc->IsCellSelected(column, row)) back = Inverse(back, s.printing);
    // The alignment also carries the merge: x from 4 to 7 joins columns, and y equal to 4 joins
    // rows. x % 4 is still the horizontal placement, so 6 means a block with centred text.
    if ((align.x >= 4 && align.x <= 7) || align.y == 4) {
        DrawMergedCell(s, column, row, rect, text);
        return;
    }
    QRect box = rect;
    // A thick line is three pixels wide and reaches one pixel into the cell, so the background
    // starts one pixel later to leave the line alone.
    if (styles[0] == 2) box.setLeft(box.left() + 1);
    if (styles[1] == 2) box.setTop(box.top() + 1);
    s.painter->fillRect(box, back);
    if (text.isEmpty()) return;
    const int scale = s.printing ? m_printLineScale : 1;
    // The text keeps 5 pixels from the sides and 3 from top and bottom on the screen. With a print
    // line scale of 4 these become 20 and 6.
    const QRect textRect = box.adjusted(5 * scale, scale + 2, -5 * scale, -(scale + 2));
    DrawCellText(s, column, row, textRect, box, text, align, background);
}

void CVoduView::DrawCellText(Surface& s, int column, int row, const QRect& textRect,
                             const QRect& clip, const QString& text, CIntPair align, int) {
    QString drawn = text;
    int gap = 0;
    // A first pass measures, since the position depends on the size of the whole text; the last
    // line then draws the same text.
    RichTextResult size = DrawRichText(nullptr, column, row, nullptr, clip, drawn);
    const int free = textRect.width() - size.width;
    int x = textRect.left();
    int bottom = textRect.bottom() + 1;
    // 2 puts the text at the top, 1 at the bottom, and any other value centres it. Text taller
    // than the cell stays on the bottom edge and loses its upper part.
    switch (align.y) {
        case 2:
            bottom = textRect.top() + size.height;
            break;
        case 1:
            break;
        default:
            if (size.height < textRect.height()) bottom -= (textRect.height() - size.height) / 2;
            break;
    }
    // 0 is left, 1 right, 2 centred and 3 spread. Text too wide for the cell makes free negative,
    // so right-aligned text then runs out to the left and is cut by the clip.
    switch (align.x % 4) {
        case 1:
            x += free;
            break;
        case 2:
            x += free / 2;
            break;
        case 3: {
            QString marked;
            const int gaps = CVoduDoc::MarkSpreadUnits(marked, text);
            const RichTextResult plain = DrawRichText(nullptr, column, row, nullptr, clip, marked);
            // The free width is shared among the gaps and the two margins. With 100 pixels free
            // and 3 gaps each share is 20: one before the text, three inside and one after it. If
            // no pixel is left to share, the text is drawn unspread from the left.
            const int share = (textRect.width() - plain.width) / (gaps + 2);
            if (share > 0) {
                drawn = marked;
                gap = share;
                x += share;
            }
            break;
        }
        default:
            break;
    }
    const QPoint pos(x, bottom);
    DrawRichText(s.painter, column, row, &pos, clip.intersected(s.area), drawn, gap);
}

void CVoduView::DrawMergedCell(Surface& s, int column, int row, const QRect& rect, const QString&) {
    CVoduDoc* doc = GetDoc();
    const CVoduData& d = doc->GetData();
    // Each cell of a block draws its own part: the geometry and text are worked out for the whole
    // block and then clipped to this cell. That way a block scrolled partly out of the pane still
    // shows the correct part, even when its first cell is not drawn.
    const int index = d.CellIndex(column, row);
    const CIntPair align = d.cellAlign[index];
    const bool acrossColumns = align.x >= 4;
    const bool acrossRows = align.y == 4;
    // The stored corners are limited to the table, and the last is kept from lying before the
    // first, because they are used below as indexes and loop ends.
    const int firstCol =
        acrossColumns ? std::clamp(d.cellMergeFrom[index].x, 0, d.nColNum - 1) : column;
    const int lastCol =
        acrossColumns ? std::clamp(d.cellMergeTo[index].x, firstCol, d.nColNum - 1) : column;
    const int firstRow = acrossRows ? std::clamp(d.cellMergeFrom[index].y, 0, d.nRowNum - 1) : row;
    const int lastRow =
        acrossRows ? std::clamp(d.cellMergeTo[index].y, firstRow, d.nRowNum - 1) : row;
    const QRect first = CellRectOn(s, firstCol, firstRow);
    const QRect last = CellRectOn(s, lastCol, lastRow);
    QRect block(first.topLeft(), last.bottomRight());
    int styles[4] = {};
    int colours[4] = {};
    int background = 0;
    CIntPair a, f, t;
    doc->GetCellFormat(firstCol, firstRow, styles, colours, background, a, f, t);
    if (styles[0] == 2) block.setLeft(block.left() + 1);
    if (styles[1] == 2) block.setTop(block.top() + 1);
    // The first cell decided the line inset, but background and selection come from this cell, so
    // the selected part of a block can be told apart.
    doc->GetCellFormat(column, row, styles, colours, background, a, f, t);
    QColor back = FromColorRef(background);
    if (doc->IsCellSelected(column, row)) back = Inverse(back, s.printing);
    const QRect clip = s.area.intersected(rect).intersected(block);
    s.painter->fillRect(clip, back);
    const int scale = s.printing ? m_printLineScale : 1;
    const QRect textRect = block.adjusted(5 * scale, scale + 2, -5 * scale, -(scale + 2));
    // Text is drawn through a copy of the surface whose area is this cell's part, because
    // DrawCellText clips to the area and would otherwise write over the neighbouring cells of the
    // block.
    Surface clipped = s;
    clipped.area = clip;
    const int rows = lastRow - firstRow + 1;
    // A block across columns and at most two rows shows just the text of its first cell. A block
    // of rows alone, or one of three rows and more, is stacked below. A vertical value of 4 marks
    // the merge and is no placement, so it becomes 0, centred.
    if (acrossColumns && (!acrossRows || rows <= 2)) {
        const QString firstText = doc->GetCellDisplayText(firstCol, firstRow, true, true);
        if (firstText.isEmpty()) return;
        CIntPair placed{align.x % 4, align.y == 4 ? 0 : align.y};
        DrawCellText(clipped, firstCol, firstRow, textRect, clip, firstText, placed, background);
        return;
    }
    // Stacked: the first column's text of every row of the block.
    struct Piece {
        QString text;
        int row = 0;
        RichTextResult size;
    };
    std::vector<Piece> pieces;
    int total = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const QString text = doc->GetCellDisplayText(firstCol, r, true, true);
        if (text.isEmpty()) continue;
        Piece piece{text, r, DrawRichText(nullptr, firstCol, r, nullptr, clip, text)};
        total += piece.size.height;
        pieces.push_back(piece);
    }
    if (pieces.empty()) return;
    // The spare height is divided evenly, half of each share above its piece and the rest below.
    // With 90 pixels spare and three pieces each gets 15 above and 15 below. If the texts are too
    // high together, the share is 0 and they are stacked from the top until the clip cuts them.
    const int freeHeight = std::max(0, textRect.height() - total);
    const int share = freeHeight / int(pieces.size());
    int y = textRect.top();
    for (const Piece& piece : pieces) {
        y += share / 2;
        const QRect line(textRect.left(), y, textRect.width(), piece.size.height);
        // Each row keeps its own horizontal placement. Vertically the line is exactly as high as
        // the text, so bottom alignment fits it precisely.
        const CIntPair rowAlign{d.cellAlign[d.CellIndex(firstCol, piece.row)].x % 4, 1};
        DrawCellText(clipped, firstCol, piece.row, line, clip, piece.text, rowAlign, background);
        y += piece.size.height + share - share / 2;
    }
}

void CVoduView::DrawLine(Surface& s, QPoint from, QPoint to, int style, int colour, bool selected) {
    if (style <= 0) return;
    const int scale = s.printing ? m_printLineScale : 1;
    // Style 2 is thick, 3 is dotted, and any other positive style is a plain thin line.
    const int width = style == 2 ? 3 * scale : scale;
    QColor c = FromColorRef(colour);
    if (selected) c = Inverse(c, s.printing);
    // The line is moved up and left by half its width. A three-pixel line then covers the edge
    // pixel and the two before it, which matches the one-pixel inset of the cell backgrounds. A
    // one-pixel line does not move.
    const int half = width / 2;
    from -= QPoint(half, half);
    to -= QPoint(half, half);
    s.painter->setPen(QPen(c, width, style == 3 ? Qt::DotLine : Qt::SolidLine, Qt::SquareCap));
    s.painter->drawLine(from, to);
    if (m_trace) m_trace->lines.push_back({from, to, width, style});
}

void CVoduView::DrawCellLines(Surface& s, int column, int row, const QRect& rect) {
    CVoduDoc* doc = GetDoc();
    int styles[4] = {};
    int colours[4] = {};
    int background = 0;
    CIntPair align, from, to;
    doc->GetCellFormat(column, row, styles, colours, background, align, from, to);
    const bool selected = doc->IsCellSelected(column, row) != 0;
    const QColor window = QApplication::palette().color(QPalette::Base);
    const int right = rect.left() + rect.width();
    const int bottom = rect.top() + rect.height();
    const bool lastColumn = column == s.lastColumn;
    const bool lastRow = row == s.lastRow;
    // The closing band behind the last column is cleared before the right border is drawn into it.
    // DrawCells starts its empty area three pixels further on for the same reason, so both numbers
    // must change together.
    if (lastColumn && !s.printing)
        s.painter->fillRect(QRect(right, rect.top(), 3, rect.height()), window);
    if (lastRow && !s.printing)
        s.painter->fillRect(QRect(rect.left(), bottom, rect.width(), 3), window);
    int left = styles[0];
    int top = styles[1];
    if (!s.printing) {
        // The edge of the pane shows a thick line thin.
        if (column == nLeftCol && left == 2) left = 1;
        if (row == nTopRow && top == 2) top = 1;
    }
    // Inside a block the lines between its cells are left out: with a block starting at column 2,
    // column 3 draws no left line.
    const bool insideH = align.x >= 4 && from.x != column;
    const bool insideV = align.y == 4 && from.y != row;
    if (!insideH)
        DrawLine(s, QPoint(rect.left(), rect.top()), QPoint(rect.left(), bottom), left, colours[0],
                 selected);
    if (!insideV)
        DrawLine(s, QPoint(rect.left(), rect.top()), QPoint(right, rect.top()), top, colours[1],
                 selected);
    // Cells draw their left and top lines; the right and bottom ones are supplied by the next
    // cell. At the end of the table there is none, so the last column and row draw them
    // themselves.
    if (lastColumn)
        DrawLine(s, QPoint(right, rect.top()), QPoint(right, bottom), styles[2], colours[2],
                 selected);
    if (lastRow)
        DrawLine(s, QPoint(rect.left(), bottom), QPoint(right, bottom), styles[3], colours[3],
                 selected);
}

// --- The current cell and the caret ---------------------------------------------------------

void CVoduView::DrawCurrentCell(QPainter& painter) {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    CVoduData& d = doc->GetData();
    if (!d.IsCellInside(d.nCurCol, d.nCurRow)) return;
    // A current cell scrolled out to the left or above has report coordinates beneath the header
    // strips and is not drawn. One beyond the right or lower end is cut off by the clip.
    if (d.nCurCol < nLeftCol || d.nCurRow < nTopRow) return;
    const QRect rect = GetCellRect(d.nCurCol, d.nCurRow);
    if (rect.width() <= 0 || rect.height() <= 0) return;
    Surface s;
    s.painter = &painter;
    s.area = GetGridRect();
    s.lastColumn = d.nColNum - 1;
    s.lastRow = d.nRowNum - 1;
    int styles[4] = {};
    int colours[4] = {};
    int background = 0;
    CIntPair align, from, to;
    doc->GetCellFormat(d.nCurCol, d.nCurRow, styles, colours, background, align, from, to);
    const bool selected = doc->IsCellSelected(d.nCurCol, d.nCurRow) != 0;
    QColor back = FromColorRef(background);
    if (selected) back = Inverse(back, false);
    painter.save();
    painter.setClipRect(s.area, Qt::IntersectClip);
    painter.fillRect(rect, back);
    DrawCellLines(s, d.nCurCol, d.nCurRow, rect);
    // The current cell shows its edit text from the left on one line, whatever its alignment or
    // merge, so that caret positions can be computed the same way in PlaceCaret.
    const QString text = doc->GetCellEditText(d.nCurCol, d.nCurRow);
    if (!text.isEmpty()) {
        // Keep the caret inside the cell: the first shown character moves right as needed.
        if (d.nEditFirstChar > d.nCaretPos) d.nEditFirstChar = 0;
        const int room = std::max(0, rect.width() - 6);
        RichTextResult toCaret = DrawRichText(nullptr, d.nCurCol, d.nCurRow, nullptr, rect, text, 0,
                                              d.nEditFirstChar, d.nCaretPos);
        // The width that does not fit is measured off from the first shown character. With 8-pixel
        // characters, the caret at 20 and room for 100 pixels, 60 are too many; 7 characters fit
        // into that, and one more makes 8. From there to the caret it is 96 pixels.
        if (toCaret.width > room) {
            const RichTextResult excess =
                DrawRichText(nullptr, d.nCurCol, d.nCurRow, nullptr, rect, text, 0,
                             d.nEditFirstChar, -1, toCaret.width - room);
            int first = excess.reached;
            // One character more, never past the caret.
            if (first < d.nCaretPos) {
                QString visible = CVoduDoc::GetVisibleText(text);
                int bytes = 0;
                for (QChar ch : visible) {
                    if (bytes >= first) {
                        first = bytes + ByteWidth(ch);
                        break;
                    }
                    bytes += ByteWidth(ch);
                }
            }
            // This is written to the document while painting, and PlaceCaret reads it for the
            // caret and for mouse clicks. Both must measure from the same first character, or the
            // caret would stand beside its text.
            d.nEditFirstChar = std::min(first, int(d.nCaretPos));
        }
        const QRect inner = rect.adjusted(3, 3, -3, -3);
        const QPoint pos(rect.left() + 3, rect.bottom() + 1 - 2);
        DrawRichText(&painter, d.nCurCol, d.nCurRow, &pos, inner, text, 0, d.nEditFirstChar);
    }
    const QPalette palette = QApplication::palette();
    QColor frame = palette.color(QPalette::Highlight);
    if (selected) frame = Inverse(frame, false);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen paints one pixel more than the rectangle's width and height, so -3 on the
    // far sides leaves the same two pixels free as on the near ones.
    painter.drawRect(rect.adjusted(2, 2, -3, -3));
    painter.restore();
}

void CVoduView::PlaceCaret(bool byPoint, int clickX) {
    CVoduDoc* doc = GetDoc();
    CVoduData& d = doc->GetData();
    const QRect rect = GetCellRect(d.nCurCol, d.nCurRow);
    const QString text = doc->GetCellEditText(d.nCurCol, d.nCurRow);
    if (d.nEditFirstChar > d.nCaretPos && !byPoint) d.nEditFirstChar = 0;
    int caretX = 0;
    RichTextResult measured;
    if (byPoint) {
        // For a click, clickX is in report coordinates like the cell, and the text starts 3 pixels
        // inside it. The walk stops before the character that would pass the point, so a click on
        // a character puts the caret in front of it. reached counts from the start of the text and
        // needs no offset added.
        measured = DrawRichText(nullptr, d.nCurCol, d.nCurRow, nullptr, rect, text, 0,
                                d.nEditFirstChar, -1, std::max(0, clickX - rect.left() - 3));
        d.nCaretPos = std::max(measured.reached, int(d.nEditFirstChar));
        caretX = measured.width;
    } else {
        measured = DrawRichText(nullptr, d.nCurCol, d.nCurRow, nullptr, rect, text, 0,
                                d.nEditFirstChar, d.nCaretPos);
        caretX = measured.width;
    }
    // The style in force at the caret.
    LogFont style;
    int colour = 0;
    CVoduDoc::ParseStyleCodes(text, d.nCaretPos, style, colour);
    const int h = ScaledHeight(style.lfHeight);
    // The caret is as high as the font at its position and gets wider with it: 2 pixels at height
    // 16, 3 at height 30.
    m_caretSize = QSize(h / 15 + 1, h);
    const QPoint pos(rect.left() + 3 + caretX, rect.bottom() + 1 - 3 - h);
    const QRect grid = GetGridRect();
    // A caret whose upper corner is outside the cell or the visible grid is parked at -100, which
    // paintEvent takes as not to be drawn.
    if (rect.contains(pos) && grid.contains(pos))
        m_caretPos = pos;
    else
        m_caretPos = QPoint(-100, -100);
}

void CVoduView::UpdateCaret() {
    CVoduDoc* doc = GetDoc();
    // Only the pane with the focus has a caret, although the panes share the document's caret
    // position. Clearing the flag is enough to hide it at the next repaint.
    if (!doc || ReadOnly() || !hasFocus() || !HasTable()) {
        m_caretCreated = false;
        return;
    }
    m_caretCreated = true;
    PlaceCaret(false, 0);
}

void CVoduView::RedrawCurrentCell(int column, int row, bool byPoint, int mode) {
    CVoduDoc* doc = GetDoc();
    if (!HasTable()) return;
    CVoduData& d = doc->GetData();
    // With byPoint, column and row are not a cell but a point in report coordinates; column is
    // later passed to PlaceCaret as the x of the click.
    if (byPoint) {
        QPoint cell;
        QRect rect;
        HitTestCell(QPoint(column, row), cell, rect);
        const bool sameCell = cell.x() == d.nCurCol && cell.y() == d.nCurRow;
        if (d.IsCellInside(cell.x(), cell.y())) {
            // The first shown character is a position in the old cell's text and means nothing in
            // another one, so it starts again at 0.
            if (!sameCell) d.nEditFirstChar = 0;
            d.nCurCol = cell.x();
            d.nCurRow = cell.y();
        }
    } else if (d.IsCellInside(column, row)) {
        if (column != d.nCurCol || row != d.nCurRow) d.nEditFirstChar = 0;
        d.nCurCol = column;
        d.nCurRow = row;
    }
    // A caret carried over from a longer text stays at the end of this one.
    d.nCaretPos = std::clamp(int(d.nCaretPos), 0,
                             CVoduDoc::VisibleLength(doc->GetCellEditText(d.nCurCol, d.nCurRow)));
    // Mode 2 moves the current cell and repaints, but leaves this caret placement, the text
    // selection and the format signal alone.
    if (mode != 2) {
        if (byPoint) {
            PlaceCaret(true, column);
        } else {
            PlaceCaret(false, 0);
        }
        // Without a selection both ends follow the caret, ready to serve as the start of one.
        // During a selection in the cell, the mouse moves just its end and the start stays as the
        // anchor.
        if (d.nSelMode == 0) d.nSelTextStart = d.nSelTextEnd = d.nCaretPos;
        if (d.nSelMode == 1 && byPoint) d.nSelTextEnd = d.nCaretPos;
        if (!ReadOnly()) emit selectionFormatChanged();
    }
    // The same cell may be visible in several panes, so all of them are repainted, not just the
    // one that was clicked.
    for (CVoduView* pane : Panes()) {
        pane->UpdateCaret();
        pane->update();
    }
}

// --- Painting -------------------------------------------------------------------------------

void CVoduView::OnDraw(QPainter& painter) {
    DrawHeaders(painter);
    DrawCells(painter);
}

void CVoduView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QSize client = ClientSize();
    // The square where the two scroll bars meet belongs to neither: an opaque view that left it
    // unpainted would show whatever was there before.
    painter.fillRect(QRect(client.width(), client.height(), width() - client.width(),
                           height() - client.height()),
                     QApplication::palette().color(QPalette::Window));
    painter.setClipRect(QRect(QPoint(0, 0), client));
    painter.fillRect(QRect(QPoint(0, 0), client), QApplication::palette().color(QPalette::Base));
    if (!GetDoc()) return;
    const QPoint scroll = ScrollPosition();
    // From here on drawing is in report coordinates, as returned by GetCellRect; the drag line and
    // the caret below use them too. The fills above are relative to the widget and must come
    // before the shift.
    painter.translate(-scroll);
    OnDraw(painter);
    if (m_dragLineShown) {
        // The boundary being dragged: one pixel across the client area.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        const QRect clientRect(scroll, client);
        // A negative row in m_resizeCell means that a column is being resized, which gives a
        // vertical line; otherwise a row is, and the line is horizontal.
        if (m_resizeCell.y() < 0)
            painter.fillRect(QRect(ptDragLine.x(), clientRect.top(), 1, clientRect.height()),
                             Qt::white);
        else
            painter.fillRect(QRect(clientRect.left(), ptDragLine.y(), clientRect.width(), 1),
                             Qt::white);
        // The normal mode must be back before the caret is painted, or it would come out inverted
        // instead of in the text colour.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (m_caretCreated && m_caretPos.x() > -100)
        painter.fillRect(QRect(m_caretPos, m_caretSize),
                         QApplication::palette().color(QPalette::WindowText));
}

void CVoduView::focusInEvent(QFocusEvent* event) {
    View::focusInEvent(event);
    if (!ReadOnly()) UpdateCaret();
    if (CVoduSplitter* splitter = SplitterOf(this)) splitter->SetActivePane(this);
    update();
}

void CVoduView::focusOutEvent(QFocusEvent* event) {
    View::focusOutEvent(event);
    if (!ReadOnly()) {
        // The position is kept for others to use, and clearing the flag hides the caret in this
        // pane. It returns through UpdateCaret when the focus comes back.
        ptSavedCaret = m_caretPos;
        m_caretCreated = false;
    }
    update();
}
