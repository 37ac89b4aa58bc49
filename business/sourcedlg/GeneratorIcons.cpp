#include "business/sourcedlg/GeneratorIcons.h"

#include <QPainter>

#include "ui/dialogs/ProgramIcon.h"

namespace {

// A voucher slip: white paper with a coloured head band and two ruled lines.
void Slip(QPainter& p, const QRectF& r, const QColor& head) {
    p.setPen(QPen(QColor(0x55, 0x5F, 0x6D), r.width() / 14));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / 4), head);
    p.setPen(QPen(QColor(0x9A, 0xA5, 0xB1), r.width() / 18));
    for (int i = 2; i < 4; ++i) {
        const qreal y = r.top() + r.height() * i / 4;
        p.drawLine(QPointF(r.left() + r.width() / 8, y), QPointF(r.right() - r.width() / 8, y));
    }
}

// Two chain rings, the picture of a relation.
void Link(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(QPen(colour, r.width() / 7));
    p.setBrush(Qt::NoBrush);
    const qreal w = r.width() * 0.6;
    const qreal h = r.height() * 0.38;
    p.drawRoundedRect(QRectF(r.left(), r.top(), w, h), h / 2, h / 2);
    p.drawRoundedRect(QRectF(r.right() - w, r.bottom() - h, w, h), h / 2, h / 2);
}

}  // namespace

void generator_icons::Register() {
    ui::RegisterResourceIcon(kVoucherKind, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            Slip(p, QRectF(s * 0.08, s * 0.1, s * 0.7, s * 0.62), QColor(0xC0, 0x39, 0x2B));
            p.setPen(QPen(QColor(0x2C, 0x3E, 0x50), s / 12));
            p.setBrush(QColor(0xF3, 0x9C, 0x12));
            p.drawEllipse(QPointF(s * 0.72, s * 0.72), s * 0.2, s * 0.2);
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(s * 0.72, s * 0.72), s * 0.07, s * 0.07);
        });
    });
    ui::RegisterResourceIcon(kCategory, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            Slip(p, QRectF(s * 0.05, s * 0.08, s * 0.5, s * 0.55), QColor(0x3A, 0x7B, 0xD5));
            Slip(p, QRectF(s * 0.45, s * 0.38, s * 0.5, s * 0.55), QColor(0x3C, 0xA0, 0x5A));
        });
    });
    ui::RegisterResourceIcon(kRelation, [] {
        return ui::DrawnIcon([](QPainter& p, qreal s) {
            Link(p, QRectF(s * 0.1, s * 0.15, s * 0.8, s * 0.7), QColor(0x2E, 0x86, 0xC1));
        });
    });
}
