/*
 * Paints one colour inside a sunken frame; SetColor stores the colour and requests a repaint, and
 * paintEvent draws the frame before the inset fill.
 */
#include "ui/print/ColorSwatch.h"

#include <QPainter>

namespace ui {

ColorSwatch::ColorSwatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumSize(40, 20);
}

void ColorSwatch::SetColor(const QColor& color) {
    m_color = color;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect().adjusted(2, 2, -2, -2), m_color);
}

}  // namespace ui
