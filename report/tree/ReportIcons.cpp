#include "report/tree/ReportIcons.h"

#include <QPainter>

#include "ui/dialogs/ProgramIcon.h"

namespace {

// A white sheet with ruled cells and a coloured head row.
void Sheet(QPainter& p, const QRectF& r, const QColor& head) {
    p.setPen(QPen(QColor(0x55, 0x5F, 0x6D), r.width() / 14));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4), head);
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), r.width() / 20));
    for (int i = 2; i < 4; ++i) {
        const qreal y = r.top() + r.height() * i / 4;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    const qreal x = r.left() + r.width() / 2;
    p.drawLine(QPointF(x, r.top() + r.height() / 4), QPointF(x, r.bottom()));
}

void Folder(QPainter& p, qreal s, bool open) {
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x10), s / 20));
    p.setBrush(QColor(0xE8, 0xB8, 0x3A));
    p.drawRect(QRectF(s * 0.06, s * 0.22, s * 0.88, s * 0.66));
    if (open) {
        p.setBrush(QColor(0xF6, 0xD3, 0x6B));
        QPolygonF flap;
        flap << QPointF(s * 0.2, s * 0.45) << QPointF(s * 0.98, s * 0.45)
             << QPointF(s * 0.82, s * 0.88) << QPointF(s * 0.06, s * 0.88);
        p.drawPolygon(flap);
    }
    Sheet(p, QRectF(s * 0.3, s * 0.08, s * 0.42, s * 0.34), QColor(0x3A, 0x7B, 0xD5));
}

}  // namespace

void report_icons::Register() {
    ui::RegisterResourceIcon(kRoot, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            Sheet(p, QRectF(s * 0.22, s * 0.08, s * 0.68, s * 0.72), QColor(0x1F, 0x4E, 0x8C));
            Sheet(p, QRectF(s * 0.08, s * 0.2, s * 0.68, s * 0.72), QColor(0x3A, 0x7B, 0xD5));
        });
    });
    ui::RegisterResourceIcon(
        kReport, [] { return ui::DrawnIcon([](QPainter& p, qreal s) { Folder(p, s, false); }); });
    ui::RegisterResourceIcon(kReportOpen, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) { Folder(p, s, true); });
    });
    ui::RegisterResourceIcon(kSubTable, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            Sheet(p, QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72), QColor(0x3C, 0xA0, 0x5A));
        });
    });
    ui::RegisterResourceIcon(kGroupRow, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            for (int i = 2; i >= 0; --i)
                Sheet(p, QRectF(s * (0.08 + 0.12 * i), s * (0.3 - 0.1 * i), s * 0.6, s * 0.62),
                      QColor(0xB0, 0x6A, 0x20));
        });
    });
    ui::RegisterResourceIcon(kInvalid, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            Sheet(p, QRectF(s * 0.14, s * 0.14, s * 0.72, s * 0.72), QColor(0x88, 0x88, 0x88));
            p.setPen(QPen(QColor(0xD0, 0x20, 0x20), s / 7, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.75, s * 0.75));
            p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.25, s * 0.75));
        });
    });
}
