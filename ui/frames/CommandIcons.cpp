/*
 * Draws the toolbar pictures of ten file and edit commands. CommandIcon gets the drawing function
 * of a command from DrawingOf and hands DrawnIcon a closure that scales the painter to the 16-unit
 * grid and runs it. The drawing functions keep no state of their own: each sets the pens and
 * brushes it needs and works from back to front, so the order of its shapes decides what covers
 * what.
 */
#include "ui/frames/CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/CommandIds.h"
#include "ui/frames/ToolbarDrawing.h"

// The shared palette and shapes go by their short names in here, and only in here.
namespace command_icons {

using ui::toolbar::Glass;
using ui::toolbar::kBlue;
using ui::toolbar::kDarkBlue;
using ui::toolbar::kFolder;
using ui::toolbar::kFolderEdge;
using ui::toolbar::kFolderLight;
using ui::toolbar::kGreen;
using ui::toolbar::kOutline;
using ui::toolbar::kPaper;
using ui::toolbar::kRed;
using ui::toolbar::Line;
using ui::toolbar::Page;
using ui::toolbar::Pen;
using ui::toolbar::RoundPen;
using ui::toolbar::TextLines;

using Drawing = std::function<void(QPainter&)>;

void NewDocument(QPainter& p) {
    // Edges lie on halves because a pen one unit wide reaches half a unit to both sides: the edge
    // at 2.5 fills 2 to 3, one whole pixel at a side of 16.
    Page(p, QRectF(2.5, 1.5, 11, 13), 4);
    // A small spark: something new.
    p.setPen(RoundPen(QColor(0xF3, 0x9C, 0x12), 1.2));
    Line(p, 12.5, 9, 12.5, 15);
    Line(p, 9.5, 12, 15.5, 12);
}

void OpenDocument(QPainter& p) {
    // The outline stays open. The fill closes it with a straight line from (12.5, 7.5) to (1.5,
    // 13.5), which the pen does not draw and the flap covers.
    QPainterPath back;
    back.moveTo(1.5, 13.5);
    back.lineTo(1.5, 3.5);
    back.lineTo(5.5, 3.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(12.5, 4.5);
    back.lineTo(12.5, 7.5);
    p.setPen(Pen(kFolderEdge));
    p.setBrush(kFolder);
    p.drawPath(back);
    QPolygonF flap;
    flap << QPointF(4.5, 7.5) << QPointF(15.5, 7.5) << QPointF(12.5, 13.5) << QPointF(1.5, 13.5);
    p.setBrush(kFolderLight);
    p.drawPolygon(flap);
}

void SaveDocument(QPainter& p) {
    QPainterPath disk;
    disk.moveTo(1.5, 1.5);
    disk.lineTo(12.5, 1.5);
    disk.lineTo(14.5, 3.5);
    disk.lineTo(14.5, 14.5);
    disk.lineTo(1.5, 14.5);
    disk.closeSubpath();
    p.setPen(Pen(kDarkBlue));
    p.setBrush(kBlue);
    p.drawPath(disk);
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 1.5, 9, 5));
    TextLines(p, 5, 11, 3.5, 2);
    p.setPen(Pen(kDarkBlue));
    p.setBrush(QColor(0xD5, 0xDB, 0xE2));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    // fillRect draws no outline, so this slot takes whole units instead of halves.
    p.fillRect(QRectF(6, 10, 2, 4), kOutline);
}

void Printer(QPainter& p) {
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    // This sheet comes before the body, which starts at 5.5 and hides its lower end at 6.5; the
    // printed sheet comes after the body and lies on it.
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0xB8, 0xC2, 0xCC));
    p.drawRoundedRect(QRectF(0.5, 5.5, 15, 7), 1.5, 1.5);
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawRect(QRectF(3.5, 9.5, 9, 6));
    TextLines(p, 5, 11, 11.5, 2);
    p.fillRect(QRectF(12, 7, 2, 1.5), kGreen);
}

void PrintPreview(QPainter& p) {
    Page(p, QRectF(1.5, 0.5, 11, 14), 3);
    TextLines(p, 3, 8, 3.5, 2);
    Glass(p, QPointF(9, 9), 3.5);
}

void Cut(QPainter& p) {
    p.setPen(RoundPen(kOutline, 1.3));
    // The blades mirror each other about x = 8 and cross at (8, 6); the rings stand 3.5 units to
    // either side of the same axis.
    Line(p, 6, 10, 10.5, 1);
    Line(p, 10, 10, 5.5, 1);
    p.setPen(Pen(kRed, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 12.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 12.5), 2.2, 2.2);
}

void Copy(QPainter& p) {
    Page(p, QRectF(0.5, 0.5, 9, 11), 3);
    // These lines end at 6 because the front page, drawn next, begins at 6.5.
    TextLines(p, 2, 6, 4.5, 3);
    Page(p, QRectF(6.5, 4.5, 9, 11), 3);
    TextLines(p, 8, 13, 8.5, 3);
}

void Paste(QPainter& p) {
    p.setPen(Pen(kFolderEdge));
    p.setBrush(QColor(0xC6, 0x8E, 0x4A));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 13), 1, 1);
    p.setPen(Pen(kOutline));
    p.setBrush(QColor(0xB8, 0xC2, 0xCC));
    p.drawRect(QRectF(4.5, 1.5, 4, 3));
    Page(p, QRectF(6.5, 6.5, 9, 9), 3);
    TextLines(p, 8, 13, 10.5, 3);
}

// A curved arrow: back to the left for undo, on to the right for redo.
void UndoArrow(QPainter& p, bool back) {
    // Maps x to 16 − x, so the tip at 0.5 lands on 15.5. This relies on the painter being scaled
    // to the grid already, and the mirroring stays on the painter afterwards.
    if (!back) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(4, 6);
    bend.lineTo(9, 6);
    // The control points at 16 only pull the curve: it gets as far as x = 14.25, and with half the
    // 2-unit pen to 15.25, still inside the grid.
    bend.cubicTo(16, 6, 16, 14, 9, 14);
    bend.lineTo(6, 14);
    p.setPen(RoundPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bend);
    QPolygonF head;
    head << QPointF(0.5, 6) << QPointF(5.5, 1.5) << QPointF(5.5, 10.5);
    p.setPen(Pen(kBlue, 0.6));
    p.setBrush(kBlue);
    p.drawPolygon(head);
}

Drawing DrawingOf(int id) {
    switch (id) {
        case ui::ID_FILE_NEW:
            return NewDocument;
        case ui::ID_FILE_OPEN:
            return OpenDocument;
        case ui::ID_FILE_SAVE:
            return SaveDocument;
        case ui::ID_FILE_PRINT_PREVIEW:
            return PrintPreview;
        case ui::ID_FILE_PRINT:
            return Printer;
        case ui::ID_EDIT_CUT:
            return Cut;
        case ui::ID_EDIT_COPY:
            return Copy;
        case ui::ID_EDIT_PASTE:
            return Paste;
        case ui::ID_EDIT_UNDO:
            return [](QPainter& p) { UndoArrow(p, true); };
        case ui::ID_EDIT_REDO:
            return [](QPainter& p) { UndoArrow(p, false); };
        default:
            // An empty function tests as false, which CommandIcon turns into a null icon.
            return {};
    }
}

}  // namespace command_icons

namespace ui {

QIcon CommandIcon(int commandId) {
    command_icons::Drawing draw = command_icons::DrawingOf(commandId);
    if (!draw) return QIcon();
    // Captured by value, so the closure does not depend on this call's local variable.
    return DrawnIcon([draw](QPainter& p, qreal side) {
        // A side of 32 makes one grid unit 2 pixels, a side of 24 makes it 1.5.
        p.scale(side / 16, side / 16);
        draw(p);
    });
}

}  // namespace ui
