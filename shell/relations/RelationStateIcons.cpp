/*
 * Draws the four state icons in code, each a coloured disc with or without a white mark.
 * RelationStateIcons chooses colour and mark for each state, MakeIcon collects a 16 and a 32 pixel
 * picture, and Badge paints one of them.
 */
#include "shell/relations/RelationStateIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

enum class Mark { kNone, kQuestion, kTick, kCross };

// A round badge in the colour with a white mark.
QPixmap Badge(int size, const QColor& colour, Mark mark) {
    QPixmap pixmap(size, size);
    // A new QPixmap has undefined content, so without this the corners outside the disc could show
    // anything.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every measure is a fraction of the size, so one drawing serves both pictures: the outline is
    // 1 pixel wide at 16 and 2 at 32, the mark's pen 2 and 4.
    const qreal s = size;
    p.setPen(QPen(colour.darker(140), s / 16.0));
    p.setBrush(colour);
    // The margin leaves room for the outline, half of which lies outside the ellipse: at size 16
    // the margin is 1.28 and the outline needs 0.5.
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    p.setPen(QPen(Qt::white, s / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath would otherwise fill the open hook of the question mark with the disc's brush.
    p.setBrush(Qt::NoBrush);
    switch (mark) {
        case Mark::kTick:
            p.drawPolyline(
                QPolygonF{{s * 0.28, s * 0.52}, {s * 0.44, s * 0.68}, {s * 0.72, s * 0.34}});
            break;
        case Mark::kCross:
            p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
            p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
            break;
        case Mark::kQuestion: {
            QPainterPath hook;
            hook.moveTo(s * 0.36, s * 0.38);
            hook.cubicTo(s * 0.36, s * 0.2, s * 0.66, s * 0.2, s * 0.64, s * 0.38);
            hook.cubicTo(s * 0.62, s * 0.48, s * 0.5, s * 0.48, s * 0.5, s * 0.6);
            p.drawPath(hook);
            // With the round pen cap a single point becomes a dot as wide as the pen.
            p.drawPoint(QPointF(s * 0.5, s * 0.74));
            break;
        }
        case Mark::kNone:
            break;
    }
    return pixmap;
}

QIcon MakeIcon(const QColor& colour, Mark mark) {
    QIcon icon;
    for (int size : {16, 32}) icon.addPixmap(Badge(size, colour, mark));
    return icon;
}

}  // namespace

QList<QIcon> RelationStateIcons() {
    return {MakeIcon(QColor(0xA0, 0xA0, 0xA0), Mark::kNone),
            MakeIcon(QColor(0xE0, 0xA0, 0x10), Mark::kQuestion),
            MakeIcon(QColor(0x20, 0xA0, 0x40), Mark::kTick),
            MakeIcon(QColor(0xD0, 0x30, 0x30), Mark::kCross)};
}
