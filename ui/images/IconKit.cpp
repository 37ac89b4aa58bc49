/*
 * Draws the shared icon shapes on a canvas that scales sixteenths of the side to pixels before
 * calling QPainter. KitIcon runs one drawing function at both picture sizes and collects the
 * results in an icon. The shape functions set the pen and brush they need and leave them changed,
 * so code that draws after a shape must set its own. Later shapes cover earlier ones, which makes
 * the order of calls the stacking order.
 */
#include "ui/images/IconKit.h"

#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace ui::icons {

// The width scales with the picture: one unit is 1 pixel at size 16 and 2 pixels at size 32.
// Square caps carry a line half its width beyond both end points.
void Canvas::Outline(const QColor& colour, qreal width) {
    m_p.setPen(QPen(colour, width * m_u, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
}

void Canvas::Mark(const QColor& colour, qreal width) {
    m_p.setPen(QPen(colour, width * m_u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Canvas::NoOutline() {
    m_p.setPen(Qt::NoPen);
}

void Canvas::Fill(const QColor& colour) {
    m_p.setBrush(colour);
}

void Canvas::NoFill() {
    m_p.setBrush(Qt::NoBrush);
}

void Canvas::Rect(const QRectF& units) {
    m_p.drawRect(Box(units));
}

void Canvas::RoundRect(const QRectF& units, qreal radius) {
    m_p.drawRoundedRect(Box(units), radius * m_u, radius * m_u);
}

void Canvas::Ellipse(qreal cx, qreal cy, qreal rx, qreal ry) {
    m_p.drawEllipse(At(cx, cy), rx * m_u, ry * m_u);
}

void Canvas::Line(qreal x1, qreal y1, qreal x2, qreal y2) {
    m_p.drawLine(At(x1, y1), At(x2, y2));
}

// The last point is joined to the first and the area takes the current brush; Polyline does
// neither.
void Canvas::Polygon(std::initializer_list<QPointF> units) {
    QPolygonF polygon;
    for (const QPointF& point : units) polygon << At(point.x(), point.y());
    m_p.drawPolygon(polygon);
}

void Canvas::Polyline(std::initializer_list<QPointF> units) {
    QPolygonF polygon;
    for (const QPointF& point : units) polygon << At(point.x(), point.y());
    m_p.drawPolyline(polygon);
}

// The function runs once per size, so it should draw the same picture each time and keep no state
// between the runs.
QIcon KitIcon(const std::function<void(Canvas&)>& draw) {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it is cleared before anything is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        Canvas canvas(painter, size);
        draw(canvas);
        // The painter must let go of the pixmap before the icon takes it.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void Sheet(Canvas& c, const QRectF& r, const QColor& head, int ruled) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect(r);
    c.NoOutline();
    c.Fill(head);
    // The outline is one unit wide and centred on the edge, so it reaches half a unit inwards; the
    // band starts there and leaves it visible.
    c.Rect({r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2.5});
    c.Outline(kRule);
    const qreal step = (r.height() - 3.5) / (ruled + 1);
    for (int i = 1; i <= ruled; ++i) {
        // Rounding to a half unit keeps the rules sharp. With a top of 1.5, a height of 13 and two
        // rules the step is 3.17, and the rules land on 7.5 and 10.5.
        const qreal y = std::floor(r.top() + 3 + step * i) + 0.5;
        c.Line(r.left() + 2, y, r.right() - 2, y);
    }
}

void Table(Canvas& c, const QRectF& r, const QColor& head, int columns, int rows, bool filled) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect(r);
    c.NoOutline();
    c.Fill(head);
    c.Rect({r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2.5});
    const qreal top = r.top() + 3;
    // Columns and rows must be at least 1, since both are divisors.
    const qreal cellWidth = r.width() / columns;
    const qreal cellHeight = (r.bottom() - top) / rows;
    // The entries are drawn with the pen still switched off from the head band, and before the
    // grid so that its rules stay on top.
    if (filled) {
        c.Fill(kBlue.lighter(160));
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
                c.Rect({r.left() + column * cellWidth + 1, top + row * cellHeight + 1,
                        cellWidth - 1.5, cellHeight - 1.5});
    }
    c.Outline(kRule);
    for (int column = 1; column < columns; ++column) {
        // For a left edge of 1.5, a width of 13 and 3 columns the rules fall on 5.5 and 10.5.
        const qreal x = std::floor(r.left() + column * cellWidth) + 0.5;
        c.Line(x, top, x, r.bottom() - 0.5);
    }
    for (int row = 1; row < rows; ++row) {
        const qreal y = std::floor(top + row * cellHeight) + 0.5;
        c.Line(r.left() + 0.5, y, r.right() - 0.5, y);
    }
}

// Painted from back to front: the back with its tab, the sheet, then the front, which hides the
// sheet's lower part.
void Folder(Canvas& c, bool open) {
    const QColor edge = kGold.darker(160);
    c.Outline(edge);
    c.Fill(kGold.darker(115));
    c.Polygon({{1.5, 3.5}, {6, 3.5}, {7.5, 5}, {14.5, 5}, {14.5, 13.5}, {1.5, 13.5}});
    Sheet(c, {4.5, 1.5, 8, 8}, kBlue, 1);
    // Sheet has changed the pen and brush, so both are set again.
    c.Outline(edge);
    c.Fill(kGold);
    if (open) {
        c.Polygon({{3.5, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {1.5, 13.5}});
    } else {
        c.Rect({1.5, 6.5, 13, 7});
    }
}

void Badge(Canvas& c, qreal cx, qreal cy, qreal radius, const QColor& colour, BadgeMark mark) {
    c.Outline(colour.darker(140));
    c.Fill(colour);
    c.Ellipse(cx, cy, radius, radius);
    // Small badges keep a readable mark: a radius of 3 would give a width of 1 and gets 1.2, while
    // 3.8 gives about 1.27.
    c.Mark(kPaper, std::max<qreal>(1.2, radius / 3));
    c.NoFill();
    const qreal k = radius * 0.45;
    switch (mark) {
        case BadgeMark::kTick:
            c.Polyline({{cx - k, cy}, {cx - k * 0.2, cy + k * 0.8}, {cx + k, cy - k * 0.7}});
            break;
        case BadgeMark::kCross:
            c.Line(cx - k, cy - k, cx + k, cy + k);
            c.Line(cx + k, cy - k, cx - k, cy + k);
            break;
        case BadgeMark::kPlus:
            c.Line(cx - k, cy, cx + k, cy);
            c.Line(cx, cy - k, cx, cy + k);
            break;
        case BadgeMark::kMinus:
            c.Line(cx - k, cy, cx + k, cy);
            break;
        case BadgeMark::kQuestion: {
            QPainterPath hook;
            // The path goes to the painter directly, so its points are converted with At here
            // instead of inside a Canvas method.
            hook.moveTo(c.At(cx - k * 0.8, cy - k * 0.5));
            hook.cubicTo(c.At(cx - k * 0.8, cy - k * 1.4), c.At(cx + k * 0.9, cy - k * 1.4),
                         c.At(cx + k * 0.8, cy - k * 0.5));
            hook.cubicTo(c.At(cx + k * 0.7, cy), c.At(cx, cy), c.At(cx, cy + k * 0.4));
            c.Painter().drawPath(hook);
            // A line without length still shows as a dot, thanks to the round caps that Mark sets.
            c.Line(cx, cy + k * 1.1, cx, cy + k * 1.1);
            break;
        }
        case BadgeMark::kNone:
            break;
    }
}

void Person(Canvas& c, qreal cx, qreal top, qreal scale, const QColor& colour) {
    c.Outline(colour.darker(150));
    c.Fill(colour);
    QPainterPath body;
    body.moveTo(c.At(cx - 4.5 * scale, top + 10 * scale));
    // The shoulders peak 6.625 * scale below the top, just under the head, which ends at 5.2 *
    // scale.
    body.cubicTo(c.At(cx - 4.5 * scale, top + 5.5 * scale),
                 c.At(cx + 4.5 * scale, top + 5.5 * scale),
                 c.At(cx + 4.5 * scale, top + 10 * scale));
    body.closeSubpath();
    c.Painter().drawPath(body);
    c.Fill(QColor(0xF2, 0xC9, 0xA0));
    c.Ellipse(cx, top + 2.6 * scale, 2.4 * scale, 2.6 * scale);
}

void Coin(Canvas& c, qreal cx, qreal cy, qreal radius) {
    c.Outline(kGold.darker(170));
    c.Fill(kGold);
    c.Ellipse(cx, cy, radius, radius);
    c.Outline(kGold.darker(140), 0.8);
    c.NoFill();
    c.Ellipse(cx, cy, radius * 0.6, radius * 0.6);
}

void Magnifier(Canvas& c, qreal cx, qreal cy, qreal radius) {
    c.Mark(kInk, 2.2);
    const qreal d = radius * 0.72;
    // The handle starts at the rim, since 0.72 of the radius both ways is about one radius along
    // the diagonal. The lens is painted afterwards and covers its inner end.
    c.Line(cx + d, cy + d, cx + d + 3.5, cy + d + 3.5);
    c.Outline(kInk, 1.4);
    c.Fill(QColor(0xD6, 0xEA, 0xFA));
    c.Ellipse(cx, cy, radius, radius);
    c.Mark(kPaper, 1);
    c.NoFill();
    // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock: the
    // glint runs from 100 to 170 degrees, at the upper left.
    c.Painter().drawArc(c.Box({cx - radius * 0.6, cy - radius * 0.6, radius * 1.2, radius * 1.2}),
                        100 * 16, 70 * 16);
}

void Pencil(Canvas& c, qreal x1, qreal y1, qreal x2, qreal y2) {
    // The wide dark stroke lies under the whole length. It shows as an edge along the sides and,
    // past nine tenths of the way, as the point.
    c.Mark(kInk.darker(110), 3.2);
    c.Line(x1, y1, x2, y2);
    c.Mark(kOrange, 1.8);
    const qreal tx = x1 + (x2 - x1) * 0.72;
    const qreal ty = y1 + (y2 - y1) * 0.72;
    c.Line(x1, y1, tx, ty);
    c.Mark(QColor(0xF3, 0xD9, 0xB0), 1.8);
    c.Line(tx, ty, x1 + (x2 - x1) * 0.9, y1 + (y2 - y1) * 0.9);
}

void Arrow(Canvas& c, qreal x1, qreal y1, qreal x2, qreal y2, const QColor& colour) {
    const qreal dx = x2 - x1;
    const qreal dy = y2 - y1;
    // The lower limit avoids a division by zero when both ends coincide.
    const qreal length = std::max<qreal>(0.01, std::hypot(dx, dy));
    const qreal ux = dx / length;
    const qreal uy = dy / length;
    c.Mark(colour, 2);
    // The shaft stops 2 units short, so its round end stays hidden behind the head.
    c.Line(x1, y1, x2 - ux * 2, y2 - uy * 2);
    c.Outline(colour, 0.6);
    c.Fill(colour);
    // The back corners lie 3.5 units behind the tip and 2.6 to either side. An arrow from (2, 8)
    // to (12, 8) has them at (8.5, 10.6) and (8.5, 5.4).
    c.Polygon({{x2, y2},
               {x2 - ux * 3.5 - uy * 2.6, y2 - uy * 3.5 + ux * 2.6},
               {x2 - ux * 3.5 + uy * 2.6, y2 - uy * 3.5 - ux * 2.6}});
}

void Clock(Canvas& c, qreal cx, qreal cy, qreal radius) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Ellipse(cx, cy, radius, radius);
    c.Mark(kRed, 1);
    c.Line(cx, cy, cx, cy - radius * 0.65);
    c.Line(cx, cy, cx + radius * 0.5, cy + radius * 0.2);
}

void Carton(Canvas& c, const QRectF& r) {
    // The depth is taken out of the given rectangle, so all three faces stay inside it: an 8 by 8
    // carton has a depth of 2.4 and a front of 5.6 by 5.6.
    const qreal depth = r.height() * 0.3;
    c.Outline(kBrown.darker(160));
    c.Fill(kBrown.lighter(125));
    c.Polygon({{r.left(), r.top() + depth},
               {r.left() + depth, r.top()},
               {r.right(), r.top()},
               {r.right() - depth, r.top() + depth}});
    c.Fill(kBrown.darker(110));
    c.Polygon({{r.right() - depth, r.top() + depth},
               {r.right(), r.top()},
               {r.right(), r.bottom() - depth},
               {r.right() - depth, r.bottom()}});
    c.Fill(kBrown);
    c.Rect({r.left(), r.top() + depth, r.width() - depth, r.height() - depth});
    c.Outline(QColor(0xE9, 0xD3, 0xA8), 1.2);
    const qreal tape = r.left() + (r.width() - depth) / 2;
    c.Line(tape, r.top() + depth + 0.8, tape, r.top() + depth + 3);
}

}  // namespace ui::icons
