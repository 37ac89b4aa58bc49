#include "report/view/ReportToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "report/ReportCommands.h"
#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/CommandIds.h"

namespace {

// The palette of the program's drawn icons.
const QColor kOutline(0x55, 0x5F, 0x6D);
const QColor kRule(0x9A, 0xA5, 0xB1);
const QColor kInk(0x2C, 0x3E, 0x50);
const QColor kBlue(0x3A, 0x7B, 0xD5);
const QColor kDarkBlue(0x1F, 0x4E, 0x8C);
const QColor kGreen(0x3C, 0xA0, 0x5A);
const QColor kRed(0xD0, 0x20, 0x20);
const QColor kPaleRed(0xEE, 0x8E, 0x8E);
const QColor kFolder(0xE8, 0xB8, 0x3A);
const QColor kFolderEdge(0x8A, 0x6A, 0x10);
const QColor kFolderLight(0xF6, 0xD3, 0x6B);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kFold(0xD5, 0xDB, 0xE2);

using Drawing = std::function<void(QPainter&)>;

QPen Pen(const QColor& colour, qreal width = 1) {
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

QPen RoundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2) {
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// --- Paper -------------------------------------------------------------------------------------

// A sheet of paper with its top right corner folded down.
void Page(QPainter& p, const QRectF& r, qreal fold = 3) {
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

// Lines of text on a page, between x1 and x2 from y on, every step units.
void TextLines(QPainter& p, qreal x1, qreal x2, qreal y, int count, qreal step = 2) {
    p.setPen(Pen(kRule));
    for (int i = 0; i < count; ++i) Line(p, x1, y + i * step, x2, y + i * step);
}

// A report sheet: ruled cells under a coloured head row, two columns.
void Sheet(QPainter& p, const QRectF& r, const QColor& head) {
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawRect(r);
    const qreal headHeight = r.height() >= 8 ? 3 : 2;
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, headHeight), head);
    p.setPen(Pen(kRule));
    for (qreal y = r.top() + headHeight + 3; y < r.bottom() - 1; y += 3)
        Line(p, r.left() + 1, y, r.right() - 1, y);
    const qreal middle = r.left() + qRound(r.width() / 2);
    Line(p, middle, r.top() + headHeight + 1, middle, r.bottom() - 1);
}

// --- Marks laid over a sheet -----------------------------------------------------------------

// A formula mark, "fx", in the lower right corner.
void FormulaMark(QPainter& p, const QColor& colour) {
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(5.5, 6.5, 10, 9), 1.5, 1.5);
    QFont font(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(10);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRectF(5.5, 5.5, 10, 10), Qt::AlignCenter, QStringLiteral("fx"));
}

// A tick, the mark of a check passed.
void Tick(QPainter& p, const QPointF& at, qreal size, const QColor& colour) {
    p.setPen(RoundPen(colour, size / 3.2));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    tick << at + QPointF(0, size * 0.5) << at + QPointF(size * 0.35, size * 0.85)
         << at + QPointF(size, 0);
    p.drawPolyline(tick);
}

// A magnifying glass over the lower right corner.
void Glass(QPainter& p, const QPointF& centre, qreal radius) {
    p.setPen(RoundPen(kInk, 2));
    Line(p, centre.x() + radius * 0.8, centre.y() + radius * 0.8, 15, 15);
    p.setPen(Pen(kInk, 1.2));
    p.setBrush(QColor(0xCF, 0xE6, 0xFA));
    p.drawEllipse(centre, radius, radius);
}

// A circular arrow turning clockwise, the picture of working something out again.
void Turn(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour) {
    p.setPen(RoundPen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    p.drawArc(box, 100 * 16, 280 * 16);
    const QPointF tip(centre.x() + radius * 0.17, centre.y() - radius);
    QPolygonF head;
    head << tip + QPointF(2.6, 0) << tip + QPointF(-1, -2.6) << tip + QPointF(-1, 2.6);
    p.setPen(Pen(colour, 0.6));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// --- The report toolbar ------------------------------------------------------------------------

void NewReport(QPainter& p) {
    Page(p, QRectF(2.5, 1.5, 11, 13), 4);
    // A small spark: something new.
    p.setPen(RoundPen(QColor(0xF3, 0x9C, 0x12), 1.2));
    Line(p, 12.5, 9, 12.5, 15);
    Line(p, 9.5, 12, 15.5, 12);
}

void OpenReport(QPainter& p) {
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

void SaveReport(QPainter& p) {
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
    p.fillRect(QRectF(6, 10, 2, 4), kOutline);
}

void MotherTable(QPainter& p) {
    Sheet(p, QRectF(1.5, 1.5, 13, 13), kBlue);
}

void SubTable(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 10, 10), kBlue);
    Sheet(p, QRectF(5.5, 5.5, 10, 10), kGreen);
}

void FetchFormulas(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 12), kBlue);
    FormulaMark(p, kBlue);
}

void AuditFormulas(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 12), kBlue);
    FormulaMark(p, kRed);
}

// A page whose rows (or columns) are printed one after the other.
void PrintByRows(QPainter& p, bool rows) {
    Page(p, QRectF(1.5, 0.5, 13, 15), 3);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        const QColor band = i == 0 ? kBlue : QColor(0xA9, 0xC8, 0xEE);
        if (rows)
            p.fillRect(QRectF(3, 5 + i * 3.5, 10, 2), band);
        else
            p.fillRect(QRectF(3.5 + i * 3.5, 5, 2, 9.5), band);
    }
}

void Printer(QPainter& p) {
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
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

void DrawCalculate(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 11), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(11, 11), 5, 5);
    Turn(p, QPointF(11, 11), 3.4, kGreen);
}

void DrawAudit(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 12), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(11.5, 11), 4.5, 4.5);
    Tick(p, QPointF(8, 7.5), 7, kGreen);
}

void Summary(QPainter& p) {
    Sheet(p, QRectF(4.5, 0.5, 11, 11), QColor(0xB0, 0x6A, 0x20));
    Sheet(p, QRectF(0.5, 4.5, 11, 11), QColor(0xB0, 0x6A, 0x20));
    // A sigma over the front sheet.
    p.setPen(Pen(kDarkBlue, 1.6));
    p.setBrush(Qt::NoBrush);
    QPolygonF sigma;
    sigma << QPointF(9.5, 8.5) << QPointF(3, 8.5) << QPointF(6.3, 11.5) << QPointF(3, 14.5)
          << QPointF(9.5, 14.5);
    p.fillRect(QRectF(1.5, 7.5, 9.5, 8), kPaper);
    p.drawPolyline(sigma);
}

void DrawCalculator(QPainter& p) {
    p.setPen(Pen(kInk));
    p.setBrush(kOutline);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(4, 2, 8, 3), QColor(0xC8, 0xE6, 0xC9));
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.fillRect(QRectF(4 + column * 3, 7 + row * 3, 2, 2),
                       column == 2 && row == 2 ? QColor(0xF3, 0x9C, 0x12) : kPaper);
}

void Cut(QPainter& p) {
    p.setPen(RoundPen(kOutline, 1.3));
    Line(p, 6, 10, 10.5, 1);
    Line(p, 10, 10, 5.5, 1);
    p.setPen(Pen(kRed, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(4.5, 12.5), 2.2, 2.2);
    p.drawEllipse(QPointF(11.5, 12.5), 2.2, 2.2);
}

void Copy(QPainter& p) {
    Page(p, QRectF(0.5, 0.5, 9, 11), 3);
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
    if (!back) {
        p.translate(16, 0);
        p.scale(-1, 1);
    }
    QPainterPath bend;
    bend.moveTo(4, 6);
    bend.lineTo(9, 6);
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

void About(QPainter& p) {
    p.setPen(Pen(kDarkBlue));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(8, 4.5), 1.3, 1.3);
    p.drawRect(QRectF(7, 7, 2, 5.5));
}

void ContextHelp(QPainter& p) {
    QPolygonF arrow;
    arrow << QPointF(1.5, 1.5) << QPointF(1.5, 12.5) << QPointF(4, 10) << QPointF(6, 14.5)
          << QPointF(7.5, 13.8) << QPointF(5.6, 9.5) << QPointF(9, 9.5);
    p.setPen(Pen(kInk));
    p.setBrush(kPaper);
    p.drawPolygon(arrow);
    QFont font(QStringLiteral("Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kBlue);
    p.drawText(QRectF(8, 0, 8, 11), Qt::AlignCenter, QStringLiteral("?"));
}

// --- Lines of cells ------------------------------------------------------------------------------

enum class Edge { Kept, Thin, Thick, Removed };

// The pen of an edge; thick lines are two units wide and lie on whole coordinates.
QPen EdgePen(Edge edge) {
    switch (edge) {
        case Edge::Kept: {
            QPen dotted(kRule, 1, Qt::CustomDashLine, Qt::FlatCap);
            dotted.setDashPattern({1, 1});
            return dotted;
        }
        case Edge::Thin:
            return Pen(kInk, 1);
        case Edge::Thick:
            return Pen(kInk, 2);
        case Edge::Removed:
            return Pen(kPaleRed, 1);
    }
    return Pen(kInk);
}

// A block of 3 × 3 cells: its outer edges and its inner grid lines.
void Cells(QPainter& p, Edge outer, Edge inner) {
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(1, 1, 14, 14));
    p.setBrush(Qt::NoBrush);
    // Inner lines first, so that the frame lies over their ends.
    p.setPen(EdgePen(inner));
    const qreal at[] = {inner == Edge::Thick ? 6.0 : 5.5, inner == Edge::Thick ? 11.0 : 10.5};
    for (qreal c : at) {
        Line(p, c, 2, c, 14);
        Line(p, 2, c, 14, c);
    }
    p.setPen(EdgePen(outer));
    if (outer == Edge::Thick)
        p.drawRect(QRectF(2, 2, 12, 12));
    else
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
}

// --- The format toolbar ----------------------------------------------------------------------

void Letter(QPainter& p, const QString& letter, bool bold, bool italic, bool underline) {
    QFont font(QStringLiteral("Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(13);
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(kInk);
    p.drawText(QRectF(0, underline ? -1.5 : 0, 16, 16), Qt::AlignCenter, letter);
    if (underline) p.fillRect(QRectF(3, 14, 10, 1), kBlue);
}

// Text lines aligned in a cell: 0 left, 1 centre, 2 right, 3 spread over the width.
void Aligned(QPainter& p, int how, bool acrossColumns) {
    qreal left = 1;
    qreal right = 15;
    qreal top = 3.5;
    int lines = 4;
    if (acrossColumns) {
        // Two cells side by side, the text running over the line between them.
        p.setPen(Pen(kRule));
        p.setBrush(kPaper);
        p.drawRect(QRectF(0.5, 2.5, 15, 11));
        QPen dotted(kRule, 1, Qt::CustomDashLine, Qt::FlatCap);
        dotted.setDashPattern({1, 1});
        p.setPen(dotted);
        Line(p, 8.5, 3, 8.5, 13);
        left = 2;
        right = 14;
        top = 5.5;
        lines = 3;
    }
    p.setPen(Pen(kInk));
    for (int i = 0; i < lines; ++i) {
        const qreal full = right - left;
        const qreal width = how == 3 || i % 2 == 0 ? full : full * 0.6;
        qreal x = left;
        if (how == 1) x = left + qRound((full - width) / 2);
        if (how == 2) x = right - width;
        const qreal y = top + i * 3;
        Line(p, x, y, x + width, y);
    }
}

// Text in a cell placed vertically: 0 top, 1 middle, 2 bottom; across two rows when asked.
void Placed(QPainter& p, int where, bool acrossRows) {
    p.setPen(Pen(kRule));
    p.setBrush(kPaper);
    p.drawRect(QRectF(1.5, 0.5, 13, 15));
    if (acrossRows) {
        QPen dotted(kRule, 1, Qt::CustomDashLine, Qt::FlatCap);
        dotted.setDashPattern({1, 1});
        p.setPen(dotted);
        Line(p, 2, 8, 14, 8);
    }
    const qreal tops[] = {2.5, 6.5, 11.5};
    p.setPen(Pen(kInk));
    const qreal y = tops[where];
    Line(p, 3, y, 13, y);
    Line(p, 5, y + 2, 11, y + 2);
}

Drawing DrawingOf(int id) {
    switch (id) {
        case ui::ID_FILE_NEW:
            return NewReport;
        case ui::ID_FILE_OPEN:
            return OpenReport;
        case ui::ID_FILE_SAVE:
            return SaveReport;
        case report::ID_MOTHER_LAYER:
            return MotherTable;
        case report::ID_SUB_TABLE_LAYER:
            return SubTable;
        case report::ID_FETCH_LAYER:
            return FetchFormulas;
        case report::ID_AUDIT_LAYER:
            return AuditFormulas;
        case report::ID_PRINT_BY_ROWS:
            return [](QPainter& p) { PrintByRows(p, true); };
        case report::ID_PRINT_BY_COLUMNS:
            return [](QPainter& p) { PrintByRows(p, false); };
        case ui::ID_FILE_PRINT_PREVIEW:
            return PrintPreview;
        case ui::ID_FILE_PRINT:
            return Printer;
        case report::ID_CALCULATE:
            return DrawCalculate;
        case report::ID_AUDIT:
            return DrawAudit;
        case report::ID_SUM:
            return Summary;
        case ui::ID_CALCULATOR:
            return DrawCalculator;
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
        case ui::ID_APP_ABOUT:
            return About;
        case ui::ID_CONTEXT_HELP:
            return ContextHelp;
        case report::ID_BORDER_THICK:
            return [](QPainter& p) { Cells(p, Edge::Thick, Edge::Kept); };
        case report::ID_BORDER_THIN:
            return [](QPainter& p) { Cells(p, Edge::Thin, Edge::Kept); };
        case report::ID_GRID_THICK:
            return [](QPainter& p) { Cells(p, Edge::Kept, Edge::Thick); };
        case report::ID_GRID_THIN:
            return [](QPainter& p) { Cells(p, Edge::Kept, Edge::Thin); };
        case report::ID_NO_GRID:
            return [](QPainter& p) { Cells(p, Edge::Kept, Edge::Removed); };
        case report::ID_NO_BORDER:
            return [](QPainter& p) { Cells(p, Edge::Removed, Edge::Removed); };
        case report::ID_BOLD:
            return [](QPainter& p) { Letter(p, QStringLiteral("B"), true, false, false); };
        case report::ID_ITALIC:
            return [](QPainter& p) { Letter(p, QStringLiteral("I"), true, true, false); };
        case report::ID_UNDERLINE:
            return [](QPainter& p) { Letter(p, QStringLiteral("U"), true, false, true); };
        case report::ID_ALIGN_LEFT:
            return [](QPainter& p) { Aligned(p, 0, false); };
        case report::ID_ALIGN_CENTER:
            return [](QPainter& p) { Aligned(p, 1, false); };
        case report::ID_ALIGN_RIGHT:
            return [](QPainter& p) { Aligned(p, 2, false); };
        case report::ID_ALIGN_SPREAD:
            return [](QPainter& p) { Aligned(p, 3, false); };
        case report::ID_ALIGN_ACROSS_LEFT:
            return [](QPainter& p) { Aligned(p, 0, true); };
        case report::ID_ALIGN_ACROSS_CENTER:
            return [](QPainter& p) { Aligned(p, 1, true); };
        case report::ID_ALIGN_ACROSS_RIGHT:
            return [](QPainter& p) { Aligned(p, 2, true); };
        case report::ID_ALIGN_ACROSS_SPREAD:
            return [](QPainter& p) { Aligned(p, 3, true); };
        case report::ID_ALIGN_ROWS_TOP:
            return [](QPainter& p) { Placed(p, 0, true); };
        case report::ID_ALIGN_MIDDLE:
            return [](QPainter& p) { Placed(p, 1, false); };
        case report::ID_ALIGN_ROWS_BOTTOM:
            return [](QPainter& p) { Placed(p, 2, true); };
        case report::ID_ALIGN_ROWS_MIDDLE:
            return [](QPainter& p) { Placed(p, 1, true); };
        case report::ID_BORDER_THICK_GRID_THIN:
            return [](QPainter& p) { Cells(p, Edge::Thick, Edge::Thin); };
        case report::ID_BORDER_THICK_NO_GRID:
            return [](QPainter& p) { Cells(p, Edge::Thick, Edge::Removed); };
        case report::ID_BORDER_GRID_THIN:
            return [](QPainter& p) { Cells(p, Edge::Thin, Edge::Thin); };
        default:
            return {};
    }
}

}  // namespace

QIcon ReportToolbarIcon(int commandId) {
    Drawing draw = DrawingOf(commandId);
    if (!draw) return QIcon();
    return ui::DrawnIcon([draw](QPainter& p, qreal side) {
        p.scale(side / 16, side / 16);
        draw(p);
    });
}
