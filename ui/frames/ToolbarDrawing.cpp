/*
 * Builds the pens and draws the shapes that the toolbar pictures share, in the units of the
 * painter's current scale. Page, TextLines and Glass set their own pens and leave them on the
 * painter, so a caller must set its own before drawing on. Line uses whatever pen is set.
 */
#include "ui/frames/ToolbarDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace ui::toolbar {

QPen Pen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QPen RoundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2) {
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Page(QPainter& p, const QRectF& r, qreal fold) {
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    QPolygonF ear;
    ear << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
        << QPointF(r.right(), r.top() + fold);
    p.setBrush(kFold);
    p.drawPolygon(ear);
}

void TextLines(QPainter& p, qreal x1, qreal x2, qreal y, int count, qreal step) {
    p.setPen(Pen(kRule));
    // With y = 3.5, a count of 2 and the default step the lines lie at 3.5 and 5.5.
    for (int i = 0; i < count; ++i) Line(p, x1, y + i * step, x2, y + i * step);
}

void Glass(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(RoundPen(kInk, 2));
    // Starts 0.8 × √2 ≈ 1.13 radii from the centre, just outside the lens, and ends at (15, 15)
    // for any centre.
    Line(p, centre.x() + radius * 0.8, centre.y() + radius * 0.8, 15, 15);
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(0xCF, 0xE6, 0xFA));
    p.drawEllipse(centre, radius, radius);
}

}  // namespace ui::toolbar
