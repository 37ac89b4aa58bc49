/*
 * A dock widget that draws its own caption strip and remembers one size for docking at the top or
 * bottom, one for the left or right and one for floating. Create builds the strip and its buttons
 * and docks the bar at the left of the frame. Changes of side lead to OnDockSideChanged, which
 * turns the title bar, lays out the strip and calls ApplySize. ApplySize and resizeEvent share
 * m_sizedSide: it is 0 while a size is being applied, and afterwards names the side whose resizes
 * are recorded.
 */
#include "ui/frames/CQvBar.h"

#include <QMainWindow>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <functional>

#include "ui/dialogs/ControlId.h"
#include "ui/frames/CQvButton.h"

namespace {

constexpr int kStripThickness = 18;
constexpr int kButtonSize = 12;

// An id other than top, right or bottom gives the left area; DockAt deals with kDockFloating
// before it comes here.
Qt::DockWidgetArea AreaOf(int dockBarId) {
    switch (dockBarId) {
        case CQvBar::kDockTop:
            return Qt::TopDockWidgetArea;
        case CQvBar::kDockRight:
            return Qt::RightDockWidgetArea;
        case CQvBar::kDockBottom:
            return Qt::BottomDockWidgetArea;
        default:
            return Qt::LeftDockWidgetArea;
    }
}

// Two parallel 3-D lines, 3 pixels thick and 4 pixels apart, along the rectangle's long side.
void DrawGripper(QPainter& painter, const QPalette& colours, QRect line, bool vertical) {
    for (int i = 0; i < 2; ++i) {
        painter.setPen(colours.color(QPalette::Light));
        // The light edge lies at the top or left and the dark one opposite, so the line looks
        // raised. For a vertical rectangle at x 4, 2 wide, light falls on 4 and dark on 5, then on
        // 8 and 9.
        painter.drawLine(line.topLeft(), vertical ? line.bottomLeft() : line.topRight());
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawLine(vertical ? line.topRight() : line.bottomLeft(), line.bottomRight());
        line.translate(vertical ? 4 : 0, vertical ? 0 : 4);
    }
}

QPixmap DrawImage(const std::function<void(QPainter&)>& draw) {
    QPixmap image(13, 13);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1.5));
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    return image;
}

}  // namespace

// The caption strip: gripper lines and the two caption buttons while docked, the caption and the
// hide button while floating. Mouse presses fall through to the dock widget, which drags the bar
// and switches it between docked and floating on a double click.
class CQvBar::CaptionStrip : public QWidget {
public:
    explicit CaptionStrip(CQvBar* bar) : QWidget(bar), m_bar(bar) {}

    QSize sizeHint() const override { return {kStripThickness, kStripThickness}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Runs when the strip is resized and also from OnDockSideChanged, because the side can change
    // while the strip keeps its size.
    void Layout() {
        const int side = m_bar->GetDockSide();
        CQvButton* hide = m_bar->m_hideButton;
        CQvButton* toggle = m_bar->m_toggleButton;
        // The strip exists before Create has made its buttons.
        if (!hide || !toggle) return;
        const int w = width();
        if (side == kDockFloating) {
            toggle->hide();
            hide->setGeometry(w - 17, 3, kButtonSize, kButtonSize);
            hide->show();
        } else if (side == kDockTop || side == kDockBottom) {
            hide->setGeometry(2, 3, kButtonSize, kButtonSize);
            toggle->setGeometry(2, 17, kButtonSize, kButtonSize);
            SetToggleImage(2);
            hide->show();
            toggle->show();
        } else {
            hide->setGeometry(w - 17, 3, kButtonSize, kButtonSize);
            // In a strip 200 wide the toggle button covers 169 to 180 and the hide button 183 to
            // 194.
            toggle->setGeometry(w - 31, 3, kButtonSize, kButtonSize);
            SetToggleImage(1);
            hide->show();
            toggle->show();
        }
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override { Layout(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area = rect();
        const int side = m_bar->GetDockSide();
        if (side == kDockFloating) {
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(area.adjusted(4, 0, -20, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             m_bar->windowTitle());
            return;
        }
        if (side == kDockTop || side == kDockBottom) {
            // Below the two buttons, down the strip.
            DrawGripper(painter, palette(), QRect(4, 31, 2, area.height() - 33), true);
        } else {
            // The caption, then the gripper lines up to the two buttons, along the strip: a bar
            // docked beside the documents says what it is.
            const QString caption = m_bar->windowTitle();
            int gripFrom = 4;
            if (!caption.isEmpty()) {
                // The text ends 40 pixels before the right edge, clear of the toggle button that
                // starts at width - 31.
                const QRect text(4, 0, area.width() - 44, area.height());
                painter.setPen(palette().color(QPalette::WindowText));
                QRect used;
                painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                                 fontMetrics().elidedText(caption, Qt::ElideRight, text.width()),
                                 &used);
                gripFrom = used.right() + 6;
            }
            // The lines stop 5 pixels before the toggle button. With a width of 200 and gripFrom
            // at 66 they are 98 long; a long caption or narrow strip leaves no room and they are
            // omitted.
            const int gripLength = area.width() - 36 - gripFrom;
            if (gripLength > 4)
                DrawGripper(painter, palette(), QRect(gripFrom, 5, gripLength, 2), false);
        }
    }

private:
    void SetToggleImage(int index) {
        // A list shorter than the index yields a null pixmap instead of failing.
        const QPixmap image = m_bar->m_images.value(index);
        m_bar->m_toggleButton->SetIcon(image, 13, 13);
    }

    CQvBar* m_bar;
};

CQvBar::CQvBar(QWidget* parent) : QDockWidget(parent), m_images(DefaultButtonImages()) {
    setMinimumSize(kMinimumSize, kMinimumSize);
    setFeatures(DockWidgetMovable | DockWidgetFloatable);
    // Both signals are needed: the first reports a move to another dock area, the second the
    // switch between docked and floating.
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { OnDockSideChanged(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { OnDockSideChanged(); });
}

CQvBar::~CQvBar() = default;

QList<QPixmap> CQvBar::DefaultButtonImages() {
    return {
        // A cross: hide.
        DrawImage([](QPainter& p) {
            p.drawLine(QPointF(3, 3), QPointF(10, 10));
            p.drawLine(QPointF(10, 3), QPointF(3, 10));
        }),
        // Docked left or right: a bar across the top.
        DrawImage([](QPainter& p) {
            p.drawRect(QRectF(2.5, 2.5, 8, 8));
            p.drawLine(QPointF(2.5, 4.5), QPointF(10.5, 4.5));
        }),
        // Docked at the top or bottom: a bar down the left.
        DrawImage([](QPainter& p) {
            p.drawRect(QRectF(2.5, 2.5, 8, 8));
            p.drawLine(QPointF(4.5, 2.5), QPointF(4.5, 10.5));
        }),
    };
}

// The order is hide, docked left or right, docked top or bottom. Create reads the hide image once,
// while the toggle image is looked up at a docked layout, so a full set belongs here before
// Create.
QList<QPixmap> CQvBar::SetButtonImages(const QList<QPixmap>& images) {
    QList<QPixmap> previous = m_images;
    m_images = images;
    return previous;
}

bool CQvBar::Create(QMainWindow* frame, int id, const QString& caption, int cx, int cy,
                    bool visible) {
    // QMainWindow saves and restores its layout by object name, so the bars of one frame need
    // different ids.
    setObjectName(QString::number(id));
    setWindowTitle(caption);
    m_horzSize = m_vertSize = m_floatSize = QSize(cx, cy);

    m_strip = new CaptionStrip(this);
    setTitleBarWidget(m_strip);
    m_hideButton = ui::WithId(new CQvButton(m_strip), kHideButtonId);
    m_toggleButton = ui::WithId(new CQvButton(m_strip), kToggleButtonId);
    m_hideButton->SetIcon(m_images.value(0), 13, 13);
    m_hideButton->setToolTip(QStringLiteral("Hide Docked Window"));
    m_toggleButton->setToolTip(QStringLiteral("Minimize Docked Window"));
    connect(m_hideButton, &CQvButton::clicked, this, [this] { OnHide(); });
    connect(m_toggleButton, &CQvButton::clicked, this, [this] { OnToggleDocking(); });

    // This also makes the frame the bar's parent, which Frame relies on.
    frame->addDockWidget(Qt::LeftDockWidgetArea, this);
    setVisible(visible);
    OnDockSideChanged();
    return true;
}

QMainWindow* CQvBar::Frame() const {
    return qobject_cast<QMainWindow*>(parentWidget());
}

int CQvBar::GetDockSide() const {
    const QMainWindow* frame = Frame();
    if (!frame || isFloating()) return kDockFloating;
    // A bar the frame does not hold has no area and counts as floating.
    switch (frame->dockWidgetArea(const_cast<CQvBar*>(this))) {
        case Qt::TopDockWidgetArea:
            return kDockTop;
        case Qt::LeftDockWidgetArea:
            return kDockLeft;
        case Qt::RightDockWidgetArea:
            return kDockRight;
        case Qt::BottomDockWidgetArea:
            return kDockBottom;
        default:
            return kDockFloating;
    }
}

bool CQvBar::IsDockedHorz() const {
    const int side = GetDockSide();
    return side == kDockTop || side == kDockBottom;
}

bool CQvBar::IsDockedVert() const {
    const int side = GetDockSide();
    return side == kDockLeft || side == kDockRight;
}

// Unlike Qt's isFloating, this is also true for a bar without a main window as its parent.
bool CQvBar::IsFloating() const {
    return GetDockSide() == kDockFloating;
}

void CQvBar::DockAt(int dockBarId) {
    QMainWindow* frame = Frame();
    if (!frame) return;
    if (dockBarId == kDockFloating) {
        setFloating(true);
    } else {
        setFloating(false);
        frame->addDockWidget(AreaOf(dockBarId), this);
    }
    OnDockSideChanged();
}

void CQvBar::SetBarSize(const QSize& size) {
    // Each dimension is raised to the minimum on its own, and all three remembered sizes are
    // replaced, including those the user dragged.
    m_horzSize = m_vertSize = m_floatSize = size.expandedTo(QSize(kMinimumSize, kMinimumSize));
    ApplySize();
}

// Only the dimension across the dock area is requested while docked: the height at the top or
// bottom, the width at the left or right. The frame decides the other.
void CQvBar::ApplySize() {
    QMainWindow* frame = Frame();
    const int side = GetDockSide();
    // Recording stops here, so that resizes caused by applying the size do not overwrite the
    // remembered ones.
    m_sizedSide = 0;
    if (side == kDockFloating) {
        resize(m_floatSize);
    } else if (frame && IsDockedHorz()) {
        frame->resizeDocks({this}, {m_horzSize.height()}, Qt::Vertical);
    } else if (frame) {
        frame->resizeDocks({this}, {m_vertSize.width()}, Qt::Horizontal);
    }
    // The layout applies the size when it next runs; resizing follows the user from then on.
    QTimer::singleShot(0, this, [this, side] {
        // If the side has changed meanwhile, this timer is out of date and must not turn recording
        // on for the old side.
        if (GetDockSide() == side) m_sizedSide = side;
    });
}

void CQvBar::OnDockSideChanged() {
    const bool horizontal = IsDockedHorz();
    // setFeatures replaces the whole set, so the movable and floatable flags are carried over from
    // the present one.
    setFeatures(horizontal ? features() | DockWidgetVerticalTitleBar
                           : features() & ~DockWidgetVerticalTitleBar);
    if (m_strip) m_strip->Layout();
    ApplySize();
}

void CQvBar::resizeEvent(QResizeEvent* event) {
    QDockWidget::resizeEvent(event);
    const int side = GetDockSide();
    // Passes over resizes that come while a size is being applied or after the side changed but
    // before its own size was set.
    if (side == 0 || side != m_sizedSide) return;
    const QSize size = event->size();
    if (side == kDockFloating) {
        m_floatSize = size;
    } else if (side == kDockTop || side == kDockBottom) {
        // The width here is the frame's doing: a bar stretched to 900 by 120 at the top records
        // only the 120.
        m_horzSize.setHeight(size.height());
    } else {
        m_vertSize.setWidth(size.width());
    }
}

void CQvBar::showEvent(QShowEvent* event) {
    QDockWidget::showEvent(event);
    m_sizedSide = 0;
    // The size is applied from the event loop, once the frame has had the chance to lay out the
    // bar it now shows.
    QTimer::singleShot(0, this, [this] { ApplySize(); });
}

void CQvBar::OnHide() {
    hide();
}

void CQvBar::OnToggleDocking() {
    // The toggle button is hidden while the bar floats, so a click on it undocks; topLevelChanged
    // then brings the strip and size up to date.
    setFloating(!isFloating());
}
