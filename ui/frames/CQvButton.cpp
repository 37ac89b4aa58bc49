/*
 * Paints a small push button by hand. Entering, leaving and pressing change only m_hot and ask for
 * a repaint; paintEvent then combines m_hot with Qt's own down state to choose a raised edge, a
 * sunken one or none. Each mouse handler also passes its event to QPushButton, which still does
 * the clicking.
 */
#include "ui/frames/CQvButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A 3-D frame: `topLeft` on the top and left edges, `bottomRight` on the others.
void DrawEdge(QPainter& painter, const QRect& rect, const QColor& topLeft,
              const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // Drawn last, so this colour takes the two corners the pairs of lines share, bottom left and
    // top right.
    painter.setPen(bottomRight);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

}  // namespace

CQvButton::CQvButton(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void CQvButton::SetIcon(const QPixmap& icon, int cx, int cy) {
    m_icon = icon;
    m_iconSize = QSize(cx, cy);
    update();
}

QSize CQvButton::sizeHint() const {
    // Until SetIcon is called m_iconSize is −1 × −1, which is invalid, and 12 × 12 stands in.
    return m_iconSize.isValid() ? m_iconSize : QSize(12, 12);
}

void CQvButton::SetHot(bool hot) {
    if (m_hot == hot) return;
    m_hot = hot;
    update();
}

void CQvButton::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    SetHot(!isDown());
}

void CQvButton::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    SetHot(false);
}

void CQvButton::mousePressEvent(QMouseEvent* event) {
    SetHot(false);
    QPushButton::mousePressEvent(event);
}

void CQvButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const QRect area = rect();
    painter.fillRect(area, colours.color(QPalette::Button));
    const bool pressedInside = isDown() && underMouse();
    const QRect frame = area.adjusted(0, 0, -1, -1);
    if (isDown()) {
        DrawEdge(painter, frame, colours.color(QPalette::Dark), colours.color(QPalette::Light));
    } else if (m_hot) {
        DrawEdge(painter, frame, colours.color(QPalette::Light), colours.color(QPalette::Dark));
    }
    if (m_icon.isNull()) return;
    // A 15 × 15 button leaves 13 × 13 for the icon.
    QRect iconRect = area.adjusted(1, 1, -1, -1);
    if (pressedInside) iconRect.translate(1, 1);
    painter.drawPixmap(iconRect, m_icon);
}
