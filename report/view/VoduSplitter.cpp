/*
 * Arranges up to four report panes in a 2 × 2 grid and lets the mouse split, resize and rejoin
 * them. m_splitX and m_splitY hold the whole split state: 0 means unsplit, a positive value is
 * where the bar starts in pixels, and the row and column counts follow from them. A press is
 * classified by HitTest, and the release goes to FinishDrag, which splits, moves or removes;
 * changes of the grid end in Layout. CreateFirstPane has to come first, since the other panes copy
 * their position from existing ones.
 */
#include "report/view/VoduSplitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/app/Document.h"
#include "report/view/VoduView.h"

namespace {

int ScrollBarExtent() {
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// A split box: it forwards its mouse to the splitter, which splits where the drag ends.
class SplitBox : public QWidget {
public:
    SplitBox(QWidget* parent, Qt::CursorShape shape) : QWidget(parent) {
        setCursor(shape);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Dark));
        // drawRect with a one-pixel pen paints one pixel past the rectangle's width and height;
        // without the -1 the right and bottom edges would fall outside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override { Forward(event); }
    void mouseMoveEvent(QMouseEvent* event) override { Forward(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Forward(event); }

private:
    // HitTest and FinishDrag work in splitter coordinates, so the position is mapped first: (3, 4)
    // in a box at (400, 0) becomes (403, 4). Qt keeps sending moves and the release to the box
    // that was pressed, so the mapped point may lie far outside it.
    void Forward(QMouseEvent* event) {
        const QPointF local = mapToParent(event->position());
        QMouseEvent copy(event->type(), local, event->globalPosition(), event->button(),
                         event->buttons(), event->modifiers());
        QApplication::sendEvent(parentWidget(), &copy);
    }
};

}  // namespace

CVoduSplitter::CVoduSplitter(PaneFactory makePane, QWidget* parent)
    : QWidget(parent), m_makePane(std::move(makePane)) {
    setObjectName(QString::number(0xE900));
    m_rowBox = new SplitBox(this, Qt::SplitVCursor);
    m_columnBox = new SplitBox(this, Qt::SplitHCursor);
}

CVoduSplitter::~CVoduSplitter() = default;

// The slot is overwritten without a look at its old content, so it must be empty. setParent gives
// the splitter ownership and also hides the view, which is why the split methods call show()
// afterwards.
CVoduView* CVoduSplitter::MakePane(int row, int column) {
    CVoduView* view = m_makePane ? m_makePane() : nullptr;
    if (!view) return nullptr;
    view->setParent(this);
    m_panes[row][column] = view;
    return view;
}

bool CVoduSplitter::CreateFirstPane() {
    if (!MakePane(0, 0)) return false;
    m_active = m_panes[0][0];
    Layout();
    return true;
}

CVoduView* CVoduSplitter::Pane(int row, int column) const {
    if (row < 0 || row > 1 || column < 0 || column > 1) return nullptr;
    return m_panes[row][column];
}

// Lists the panes row by row, skipping empty slots; ActivateNextPane takes its order from this.
std::vector<CVoduView*> CVoduSplitter::AllPanes() const {
    std::vector<CVoduView*> panes;
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColumnCount(); ++c)
            if (m_panes[r][c]) panes.push_back(m_panes[r][c]);
    return panes;
}

// Looks through all four slots whatever the split state. A view that is not found also gives 0, so
// the result does not prove that the view is a pane here.
int CVoduSplitter::PaneRowOf(const CVoduView* view) const {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (m_panes[r][c] == view) return r;
    return 0;
}

int CVoduSplitter::PaneColumnOf(const CVoduView* view) const {
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            if (m_panes[r][c] == view) return c;
    return 0;
}

// Both panes need kMinPane pixels beside the bar: at height 300, y may run from 12 to 282 (300 - 6
// - 12). Below a height of 30 no position passes.
bool CVoduSplitter::SplitRow(int y) {
    if (m_splitY > 0 || y < kMinPane || y > height() - kBarWidth - kMinPane) return false;
    // Set before the panes are made, so RowCount() already answers 2 while they run
    // OnInitialUpdate.
    m_splitY = y;
    for (int c = 0; c < ColumnCount(); ++c) {
        CVoduView* above = m_panes[0][c];
        CVoduView* view = MakePane(1, c);
        // A pane that cannot be made leaves a null slot and the split stands, so loops over the
        // grid have to test for null.
        if (!view) continue;
        view->OnInitialUpdate();
        // The new pane shows what its neighbours show.
        view->SetFirstCell(above ? above->nLeftCol : 0, above ? above->nTopRow : 0);
        view->show();
    }
    Layout();
    for (CVoduView* pane : AllPanes()) pane->RedrawAllPanes(true);
    return true;
}

// The counterpart of SplitRow across the width: each pane row gets a right pane that starts at the
// first cell of its left neighbour.
bool CVoduSplitter::SplitColumn(int x) {
    if (m_splitX > 0 || x < kMinPane || x > width() - kBarWidth - kMinPane) return false;
    m_splitX = x;
    for (int r = 0; r < RowCount(); ++r) {
        CVoduView* left = m_panes[r][0];
        CVoduView* view = MakePane(r, 1);
        if (!view) continue;
        view->OnInitialUpdate();
        view->SetFirstCell(left ? left->nLeftCol : 0, left ? left->nTopRow : 0);
        view->show();
    }
    Layout();
    for (CVoduView* pane : AllPanes()) pane->RedrawAllPanes(true);
    return true;
}

// The lower panes are deleted at once, so this must not be called from code still running inside
// one of them. The active pane passes to the upper neighbour and the slot is cleared before the
// delete, so neither keeps a dangling pointer.
void CVoduSplitter::RemoveRowSplit() {
    if (m_splitY <= 0) return;
    for (int c = 0; c < 2; ++c) {
        if (CVoduView* view = m_panes[1][c]) {
            if (m_active == view) m_active = m_panes[0][c];
            m_panes[1][c] = nullptr;
            delete view;
        }
    }
    m_splitY = 0;
    Layout();
}

void CVoduSplitter::RemoveColumnSplit() {
    if (m_splitX <= 0) return;
    for (int r = 0; r < 2; ++r) {
        if (CVoduView* view = m_panes[r][1]) {
            if (m_active == view) m_active = m_panes[r][0];
            m_panes[r][1] = nullptr;
            delete view;
        }
    }
    m_splitX = 0;
    Layout();
}

CVoduView* CVoduSplitter::ActivePane() const {
    return m_active ? m_active : m_panes[0][0];
}

// Stores the pointer without moving the focus. Null is allowed and makes ActivePane fall back to
// the first pane.
void CVoduSplitter::SetActivePane(CVoduView* view) {
    m_active = view;
}

void CVoduSplitter::ActivateNextPane(bool previous) {
    const std::vector<CVoduView*> panes = AllPanes();
    if (panes.empty()) return;
    size_t index = 0;
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i] == ActivePane()) index = i;
    const size_t count = panes.size();
    // Wraps at both ends. Adding count first keeps the unsigned index from dropping below zero:
    // with four panes, going back from 0 gives (0 + 4 - 1) % 4 = 3.
    index = previous ? (index + count - 1) % count : (index + 1) % count;
    m_active = panes[index];
    m_active->setFocus(Qt::OtherFocusReason);
}

QRect CVoduSplitter::RowBoxRect() const {
    const int bar = ScrollBarExtent();
    return QRect(width() - bar, 0, bar, kBoxSize);
}

QRect CVoduSplitter::ColumnBoxRect() const {
    const int bar = ScrollBarExtent();
    return QRect(0, height() - bar, kBoxSize, bar);
}

// With width 400 and m_splitX 200, xs is {0, 200, 206}: the left pane covers 0 to 200, the right
// one 206 to 400. The six pixels between stay free of panes, so the splitter itself paints the bar
// and receives its mouse events.
void CVoduSplitter::Layout() {
    const int w = width();
    const int h = height();
    const int xs[3] = {0, m_splitX > 0 ? m_splitX : w, m_splitX > 0 ? m_splitX + kBarWidth : w};
    const int ys[3] = {0, m_splitY > 0 ? m_splitY : h, m_splitY > 0 ? m_splitY + kBarWidth : h};
    for (int r = 0; r < RowCount(); ++r) {
        for (int c = 0; c < ColumnCount(); ++c) {
            CVoduView* view = m_panes[r][c];
            if (!view) continue;
            const int left = c == 0 ? 0 : xs[2];
            const int right = c == 0 ? xs[1] : w;
            const int top = r == 0 ? 0 : ys[2];
            const int bottom = r == 0 ? ys[1] : h;
            view->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
        }
    }
    m_rowBox->setVisible(m_splitY == 0);
    m_columnBox->setVisible(m_splitX == 0);
    m_rowBox->setGeometry(RowBoxRect());
    m_columnBox->setGeometry(ColumnBoxRect());
    // Panes made after the boxes lie above them in the stacking order and would cover them without
    // this.
    m_rowBox->raise();
    m_columnBox->raise();
    update();
}

void CVoduSplitter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Pulls the bar back when the window shrinks: a split at 250 in a height of 200 moves to 182.
    // The lower limit kMinPane keeps the value above 0, which would mean unsplit while the second
    // row still exists.
    if (m_splitY > 0 && m_splitY > height() - kBarWidth - kMinPane)
        m_splitY = std::max(kMinPane, height() - kBarWidth - kMinPane);
    if (m_splitX > 0 && m_splitX > width() - kBarWidth - kMinPane)
        m_splitX = std::max(kMinPane, width() - kBarWidth - kMinPane);
    Layout();
}

void CVoduSplitter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
}

// The boxes count only while their direction is unsplit, the bars only once it is split. Where two
// bars cross, the row bar wins because it is tested first.
CVoduSplitter::Drag CVoduSplitter::HitTest(QPoint point) const {
    if (m_splitY == 0 && RowBoxRect().contains(point)) return Drag::RowBox;
    if (m_splitX == 0 && ColumnBoxRect().contains(point)) return Drag::ColumnBox;
    if (m_splitY > 0 && point.y() >= m_splitY && point.y() < m_splitY + kBarWidth)
        return Drag::RowBar;
    if (m_splitX > 0 && point.x() >= m_splitX && point.x() < m_splitX + kBarWidth)
        return Drag::ColumnBar;
    return Drag::None;
}

void CVoduSplitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    m_drag = HitTest(event->position().toPoint());
    m_dragPos = event->position().toPoint();
}

void CVoduSplitter::mouseMoveEvent(QMouseEvent* event) {
    if (m_drag == Drag::None) {
        const Drag over = HitTest(event->position().toPoint());
        setCursor(over == Drag::RowBar || over == Drag::RowBox         ? Qt::SplitVCursor
                  : over == Drag::ColumnBar || over == Drag::ColumnBox ? Qt::SplitHCursor
                                                                       : Qt::ArrowCursor);
        return;
    }
    m_dragPos = event->position().toPoint();
}

void CVoduSplitter::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_drag == Drag::None) return;
    FinishDrag(event->position().toPoint());
    m_drag = Drag::None;
}

// A box released out of range changes nothing, as SplitRow and SplitColumn refuse it, whereas a
// bar released there removes its split. At height 300, a row bar dropped at 5 or 290 rejoins the
// rows, and at 150 it moves there.
void CVoduSplitter::FinishDrag(QPoint point) {
    switch (m_drag) {
        case Drag::RowBox:
            SplitRow(point.y());
            break;
        case Drag::ColumnBox:
            SplitColumn(point.x());
            break;
        case Drag::RowBar:
            if (point.y() < kMinPane || point.y() > height() - kBarWidth - kMinPane) {
                RemoveRowSplit();
            } else {
                m_splitY = point.y();
                Layout();
            }
            break;
        case Drag::ColumnBar:
            if (point.x() < kMinPane || point.x() > width() - kBarWidth - kMinPane) {
                RemoveColumnSplit();
            } else {
                m_splitX = point.x();
                Layout();
            }
            break;
        case Drag::None:
            break;
    }
}
