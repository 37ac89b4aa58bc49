/*
 * Draws, prints and previews a card in two kinds of view, both working on their own copy of the
 * layout held by the document. Print settings are loaded into the document's layout, and OnUpdate
 * copies that layout, rebuilds its title box and recalculates the scales. Painting, control
 * placement and printing then read the copy alone, so a change to the document's layout has no
 * effect until OnUpdate runs. A print job passes OnPreparePrinting, which sets the paper and print
 * scales, before OnPrint draws the card.
 */
#include "forms/cards/QvCardView.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QScrollBar>

#include "forms/FormsCommands.h"
#include "platform/print/PrintCommands.h"
#include "platform/print/PrintPreview.h"
#include "platform/print/PrinterDC.h"
#include "platform/print/PrinterTools.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/frames/CommandIds.h"

namespace {

// The grid's editing commands, which a card view leaves disabled.
constexpr int kGridCommands[] = {ui::ID_EDIT_UNDO,           ui::ID_EDIT_REDO,
                                 ui::ID_EDIT_COPY,           ui::ID_EDIT_CUT,
                                 ui::ID_EDIT_PASTE,          ui::ID_EDIT_SELECT_ALL,
                                 ui::ID_EDIT_FIND,           ui::ID_EDIT_REPEAT,
                                 ui::ID_EDIT_REPLACE,        forms::ID_PASTE_SEVERAL,
                                 forms::ID_FILL_COLUMN,      forms::ID_INSERT_ROW,
                                 forms::ID_INSERT_ROW_AFTER, ui::ID_LIST_DELETE};

// The line width depends on the printer, so it is set in the view's copy right before drawing; the
// next OnUpdate overwrites it with the document's value.
void PrepareCardPage(CCardLayout& layout, platform::print::PrinterDC& dc) {
    layout.m_printLineWidth = platform::print::GetPrintScale(&dc.Printer());
}

}  // namespace

// --- CQvCardView ---

CQvCardView::CQvCardView(QWidget* parent) : CForthView(parent) {
    for (int id : kGridCommands)
        Commands().On(
            id, [] {}, [](platform::app::CommandState& s) { s.Enable(false); });
    Commands().On(ui::ID_FILE_PAGE_SETUP, [this] {
        // The dialog edits the document's layout, not the view's copy, so a confirmed change needs
        // OnUpdate to be seen.
        if (CQvCardDoc* doc = GetCardDocument())
            if (GetCardItems(*doc).EditPageSetup(this)) OnUpdate(nullptr, 0, nullptr);
    });
}

CQvCardDoc* CQvCardView::GetCardDocument() const {
    return dynamic_cast<CQvCardDoc*>(GetDocument());
}

void CQvCardView::OnInitialUpdate() {
    m_bPrintOnForm = false;
    // The qualified call goes straight to the base view and passes over CForthView's version.
    platform::app::View::OnInitialUpdate();
    if (CQvCardDoc* doc = GetCardDocument()) {
        // The settings key joins the form's flag and the card index: flag 12 with card 3 gives
        // 123. Keys stay distinct as long as the card index is 0 to 9.
        GetCardItems(*doc).LoadPrintSettings(doc->m_nFlag * 10 + m_nCardIndex,
                                             doc->GetCardTitleSize(m_nCardIndex),
                                             doc->GetCardTitle(m_nCardIndex));
        // The settings were loaded after the base call, so the copy is taken again here.
        OnUpdate(nullptr, 0, nullptr);
    }
}

void CQvCardView::OnUpdate(platform::app::View*, int, QObject*) {
    CQvCardDoc* doc = GetCardDocument();
    if (!doc) return;
    // The whole layout is replaced, including print scales and printer offsets from an earlier
    // PreparePrinting.
    m_layout = GetCardItems(*doc);
    // The height comes from the document's hook, while the text is kept from the copied title,
    // which may hold a stored one.
    m_layout.m_titleItem =
        CCardLayout::MakeTitleItem(doc->GetCardTitleSize(m_nCardIndex), m_layout.m_titleItem.sText);
    m_layout.CalculateScale();
    setMinimumSize(m_layout.m_screenWidth, m_layout.m_screenHeight);
    update();
}

void CQvCardView::OnDraw(QPainter& painter) {
    m_layout.Draw(painter, false, false);
}

void CQvCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // No band colour is passed when this view draws, so the white painted here shows through the
    // text bands.
    painter.fillRect(rect(), Qt::white);
    OnDraw(painter);
}

// Neither this handler nor showEvent calls the base class, so the grid's own handling of these
// events does not run.
void CQvCardView::resizeEvent(QResizeEvent*) {
    HideGridBars();
    OnUpdate(nullptr, 0, nullptr);
}

void CQvCardView::showEvent(QShowEvent*) {
    HideGridBars();
}

void CQvCardView::HideGridBars() {
    for (QScrollBar* bar : findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly)) bar->hide();
}

void CQvCardView::contextMenuEvent(QContextMenuEvent* event) {
    // The position is relative to this view, so the view goes along for the hook to convert it.
    if (CQvCardDoc* doc = GetCardDocument()) doc->OnCardHook(this, event->x(), event->y());
}

bool CQvCardView::OnPreparePrinting(platform::print::PrintInfo& info) {
    CWaitPopup wait;
    const int ready = m_layout.PreparePrinting(info);
    // The popup is taken down before the result is tested, so it is gone on both paths.
    wait.Hide();
    if (!ready) return false;
    // The view's mark can switch direct printing on but does not switch off what the caller asked
    // for.
    info.direct = info.direct || m_bDirectPrint;
    return DoPreparePrinting(info);
}

void CQvCardView::OnPrepareDC(platform::print::PrinterDC&, platform::print::PrintInfo&) {}

// The page information is not read: each call draws the whole card.
void CQvCardView::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo&) {
    PrepareCardPage(m_layout, dc);
    m_layout.Draw(dc.Painter(), true, m_bPrintOnForm);
}

void CQvCardView::OnEndPrinting(platform::print::PrinterDC&, platform::print::PrintInfo&) {}

void CQvCardView::OnEndPrintPreview() {
    CForthView::OnEndPrintPreview();
    m_bPrintOnForm = false;
}

// --- CQvCardFrmView ---

CQvCardFrmView::CQvCardFrmView(QWidget* parent) : platform::app::View(parent) {
    Commands().On(ui::ID_FILE_PAGE_SETUP, [this] { OnPageSetup(); });
    Commands().On(forms::ID_PRINT_ON_FORM, [this] { OnPrintOnForm(); });
    Commands().On(forms::ID_PREVIEW_ON_FORM, [this] { OnPreviewOnForm(); });
    // This view does not derive from CForthView, so it connects the print commands itself; the
    // print loop calls back through PrintJobHooks.
    Commands().On(platform::print::ID_FILE_PRINT,
                  [this] { platform::print::RunPrintLoop(*this, platform::print::ID_FILE_PRINT); });
    Commands().On(platform::print::ID_FILE_PRINT_DIRECT, [this] {
        platform::print::RunPrintLoop(*this, platform::print::ID_FILE_PRINT_DIRECT);
    });
    Commands().On(ui::ID_FILE_PRINT_PREVIEW,
                  [this] { platform::print::RunPrintPreview(*this, this); });
}

CQvCardDoc* CQvCardFrmView::GetCardDocument() const {
    return dynamic_cast<CQvCardDoc*>(GetDocument());
}

// Here the settings are loaded before the base call, so that an update made during that call
// already copies them.
void CQvCardFrmView::OnInitialUpdate() {
    m_bPrintOnForm = false;
    if (CQvCardDoc* doc = GetCardDocument())
        GetCardItems(*doc).LoadPrintSettings(doc->m_nFlag * 10 + m_nCardIndex,
                                             doc->GetCardTitleSize(m_nCardIndex),
                                             doc->GetCardTitle(m_nCardIndex));
    platform::app::View::OnInitialUpdate();
}

void CQvCardFrmView::OnUpdate(platform::app::View*, int, QObject*) {
    CQvCardDoc* doc = GetCardDocument();
    if (!doc) return;
    m_layout = GetCardItems(*doc);
    m_layout.m_titleItem =
        CCardLayout::MakeTitleItem(doc->GetCardTitleSize(m_nCardIndex), m_layout.m_titleItem.sText);
    m_layout.CalculateScale();
    setMinimumSize(m_layout.m_screenWidth, m_layout.m_screenHeight);
    update();
}

void CQvCardFrmView::OnDraw(QPainter& painter) {
    // On the screen the items show without their values: the controls over them hold those.
    m_layout.Draw(painter, false, false, palette().color(QPalette::Window).darker(105));
}

void CQvCardFrmView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    OnDraw(painter);
}

void CQvCardFrmView::contextMenuEvent(QContextMenuEvent* event) {
    if (CQvCardDoc* doc = GetCardDocument()) doc->OnCardHook(this, event->x(), event->y());
}

void CQvCardFrmView::PlaceControlOnItem(QWidget* control, int item, int indent, bool trim) {
    if (!control) return;
    const QRect box = m_layout.GetItemScreenRect(item, false);
    if (box.isNull()) return;
    const int height = control->height();
    // With trim, a box 200 wide and an indent of 3 give a control 194 wide. A box 40 high and a
    // control 20 high leave 10 above it; a taller control sticks out above and below.
    const int width = trim ? box.width() - 2 * indent : control->width();
    control->setGeometry(box.left() + indent, box.top() + (box.height() - height) / 2, width,
                         height);
}

// OnPrint reads the mark while the loop runs, and it is cleared afterwards so that the next
// ordinary print draws frames again.
void CQvCardFrmView::OnPrintOnForm() {
    m_bPrintOnForm = true;
    platform::print::RunPrintLoop(*this, platform::print::ID_FILE_PRINT);
    m_bPrintOnForm = false;
    update();
}

void CQvCardFrmView::OnPreviewOnForm() {
    m_bPrintOnForm = true;
    platform::print::RunPrintPreview(*this, this);
    m_bPrintOnForm = false;
    update();
}

void CQvCardFrmView::OnPageSetup() {
    CQvCardDoc* doc = GetCardDocument();
    if (doc && GetCardItems(*doc).EditPageSetup(this)) OnUpdate(nullptr, 0, nullptr);
}

bool CQvCardFrmView::OnPreparePrinting(platform::print::PrintInfo& info) {
    // The scales go into this view's copy, which OnPrint draws; an OnUpdate in between would
    // replace them.
    if (!m_layout.PreparePrinting(info)) return false;
    return DoPreparePrinting(info);
}

void CQvCardFrmView::OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo&) {
    PrepareCardPage(m_layout, dc);
    m_layout.Draw(dc.Painter(), true, m_bPrintOnForm);
}
