/*
 * Maps a toolbar command to a picture painted with QPainter calls. ReportToolbarIcon asks
 * DrawingOf for the drawing of the command and wraps it for ui::DrawnIcon with a scale that turns
 * 16 units into the wanted side; a command without a drawing here gets its picture from
 * ui::CommandIcon. The drawings are put together from a few shared shapes, painted back to front,
 * so the order of the calls decides what covers what. The shapes change the painter's pen, brush
 * and font without restoring them, so a step that needs other settings must make them itself.
 */
#include "report/view/ReportToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "report/ReportCommands.h"
#include "ui/dialogs/ProgramIcon.h"
#include "ui/frames/CommandIcons.h"
#include "ui/frames/CommandIds.h"
#include "ui/frames/ToolbarDrawing.h"

// The shared palette and shapes go by their short names in here, and only in here.
namespace report_toolbar_icons {

using ui::toolbar::kBlue;
using ui::toolbar::kDarkBlue;
using ui::toolbar::kGreen;
using ui::toolbar::kInk;
using ui::toolbar::kOutline;
using ui::toolbar::kPaleRed;
using ui::toolbar::kPaper;
using ui::toolbar::kRed;
using ui::toolbar::kRule;
using ui::toolbar::Line;
using ui::toolbar::Page;
using ui::toolbar::Pen;
using ui::toolbar::RoundPen;

using Drawing = std::function<void(QPainter&)>;

// --- Paper -------------------------------------------------------------------------------------

// A report sheet: ruled cells under a coloured head row, two columns.
void Sheet(QPainter& p, const QRectF& r, const QColor& head) {
    p.setPen(Pen(kOutline));
    p.setBrush(kPaper);
    p.drawRect(r);
    // The head row starts half a unit inside the frame's rectangle so that it does not paint over
    // the inner half of the line.
    const qreal headHeight = r.height() >= 8 ? 3 : 2;
    p.fillRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, headHeight), head);
    p.setPen(Pen(kRule));
    // The rules keep clear of the bottom frame. For the 13-unit sheet at 1.5 they fall at 7.5 and
    // 10.5; the next, 13.5, is no longer below the limit.
    for (qreal y = r.top() + headHeight + 3; y < r.bottom() - 1; y += 3)
        Line(p, r.left() + 1, y, r.right() - 1, y);
    // Rounding half the width keeps the divider on the same half-unit raster as the frame: 1.5
    // plus 7 gives 8.5 for a width of 13. A line one unit wide then fills one whole unit instead
    // of two halves.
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
    // A size in pixels is measured in the units of the grid and grows with the painter's scale; a
    // size in points would also depend on the resolution of the device.
    font.setPixelSize(10);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(colour);
    // The text box begins one unit above the frame and ends level with it, which lifts the letters
    // by half a unit.
    p.drawText(QRectF(5.5, 5.5, 10, 10), Qt::AlignCenter, QStringLiteral("fx"));
}

// A tick, the mark of a check passed.
void Tick(QPainter& p, const QPointF& at, qreal size, const QColor& colour) {
    p.setPen(RoundPen(colour, size / 3.2));
    p.setBrush(Qt::NoBrush);
    QPolygonF tick;
    // The stroke runs from the left, down to the low point and up to the right corner. With at (8,
    // 7.5) and size 7 the points are (8, 11), (10.45, 13.45) and (15, 7.5).
    tick << at + QPointF(0, size * 0.5) << at + QPointF(size * 0.35, size * 0.85)
         << at + QPointF(size, 0);
    p.drawPolyline(tick);
}

// A circular arrow turning clockwise, the picture of working something out again.
void Turn(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour) {
    p.setPen(RoundPen(colour, 1.8));
    p.setBrush(Qt::NoBrush);
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc therefore starts at 100 degrees, just left of the top, and runs round the left and the
    // bottom to 20 degrees, leaving the gap at the upper right.
    p.drawArc(box, 100 * 16, 280 * 16);
    // The head sits at the start of the arc and points right, which at the top of a circle reads
    // as clockwise. For radius 3.4 its base lies about 0.4 left of the centre, close to the arc's
    // start at about 0.6 left.
    const QPointF tip(centre.x() + radius * 0.17, centre.y() - radius);
    QPolygonF head;
    head << tip + QPointF(2.6, 0) << tip + QPointF(-1, -2.6) << tip + QPointF(-1, 2.6);
    p.setPen(Pen(colour, 0.6));
    p.setBrush(colour);
    p.drawPolygon(head);
}

// --- The report toolbar ------------------------------------------------------------------------

void MotherTable(QPainter& p) {
    Sheet(p, QRectF(1.5, 1.5, 13, 13), kBlue);
}

void SubTable(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 10, 10), kBlue);
    // Painted second, so that the green sheet covers the lower right part of the blue one.
    Sheet(p, QRectF(5.5, 5.5, 10, 10), kGreen);
}

void FetchFormulas(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 12), kBlue);
    FormulaMark(p, kBlue);
}

void AuditFormulas(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 12), kBlue);
    // The same picture as for the fetch formulas; only the colour of the mark tells the two apart.
    FormulaMark(p, kRed);
}

// A page whose rows (or columns) are printed one after the other.
void PrintByRows(QPainter& p, bool rows) {
    Page(p, QRectF(1.5, 0.5, 13, 15), 3);
    p.setPen(Qt::NoPen);
    // The first band is strong blue and the other two pale, which shows where printing starts.
    // Rows lie at y 5, 8.5 and 12, columns at x 3.5, 7 and 10.5.
    for (int i = 0; i < 3; ++i) {
        const QColor band = i == 0 ? kBlue : QColor(0xA9, 0xC8, 0xEE);
        if (rows)
            p.fillRect(QRectF(3, 5 + i * 3.5, 10, 2), band);
        else
            p.fillRect(QRectF(3.5 + i * 3.5, 5, 2, 9.5), band);
    }
}

void DrawCalculate(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 11), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // Clears a disc out of the sheet, so that the arrow does not run into the ruled lines. Its
    // radius of 5 leaves room round the arc, which reaches 3.4 plus half its pen width, 4.3 in
    // all.
    p.drawEllipse(QPointF(11, 11), 5, 5);
    Turn(p, QPointF(11, 11), 3.4, kGreen);
}

void DrawAudit(QPainter& p) {
    Sheet(p, QRectF(0.5, 0.5, 11, 12), kBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // The cleared disc spans x from 7 to 16, and the tick drawn next runs from 8 to 15 within it.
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
    // Wipes the cells of the front sheet so that the sigma stands on plain paper. It has to come
    // after both sheets and before the polyline; fillRect leaves the pen set above as it is.
    p.fillRect(QRectF(1.5, 7.5, 9.5, 8), kPaper);
    p.drawPolyline(sigma);
}

void DrawCalculator(QPainter& p) {
    p.setPen(Pen(kInk));
    p.setBrush(kOutline);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(4, 2, 8, 3), QColor(0xC8, 0xE6, 0xC9));
    // Nine keys of 2 units with gaps of 1, at x 4, 7 and 10 and y 7, 10 and 13. The last one, at
    // the lower right, is orange.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            p.fillRect(QRectF(4 + column * 3, 7 + row * 3, 2, 2),
                       column == 2 && row == 2 ? QColor(0xF3, 0x9C, 0x12) : kPaper);
}

void About(QPainter& p) {
    p.setPen(Pen(kDarkBlue));
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    // The dot and the bar below it form a white letter i on the disc, without needing a font.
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
    // The question mark is confined to the upper right, beside the narrow top of the arrow.
    p.drawText(QRectF(8, 0, 8, 11), Qt::AlignCenter, QStringLiteral("?"));
}

// --- Lines of cells ------------------------------------------------------------------------------

enum class Edge { Kept, Thin, Thick, Removed };

// The pen of an edge; thick lines are two units wide and lie on whole coordinates.
QPen EdgePen(Edge edge) {
    switch (edge) {
        case Edge::Kept: {
            // The dash pattern counts in pen widths, so this is one unit on and one off. Flat caps
            // are needed because square ones would lengthen each dash by half a unit at both ends
            // and close the gaps.
            QPen dotted(kRule, 1, Qt::CustomDashLine, Qt::FlatCap);
            dotted.setDashPattern({1, 1});
            return dotted;
        }
        case Edge::Thin:
            return Pen(kInk, 1);
        case Edge::Thick:
            return Pen(kInk, 2);
        case Edge::Removed:
            // A removed line is still drawn, in pale red, so that the button shows what it takes
            // away.
            return Pen(kPaleRed, 1);
    }
    // Reached only by a value outside the four named ones.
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
    // A thin line centred on 5.5 fills 5 to 6 and a thick one centred on 6 fills 5 to 7, so both
    // have sharp sides and start at the same unit.
    const qreal at[] = {inner == Edge::Thick ? 6.0 : 5.5, inner == Edge::Thick ? 11.0 : 10.5};
    for (qreal c : at) {
        Line(p, c, 2, c, 14);
        Line(p, 2, c, 14, c);
    }
    p.setPen(EdgePen(outer));
    // The centre line moves in by half a unit for the thick frame, so that either frame ends
    // exactly at 1 and 15, the edge of the paper.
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
    // An underlined letter moves up to make room for the bar at the foot, which is a filled
    // rectangle and not the font's own underline.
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
        // Every second line is cut to 60 percent, which makes the alignment visible; when spread,
        // all lines run the full width. Within one cell the full width is 14 and the short one
        // 8.4.
        const qreal width = how == 3 || i % 2 == 0 ? full : full * 0.6;
        qreal x = left;
        // Centring rounds the offset to whole units: 2.8 becomes 3, so the short line starts at x
        // 4. At the right it starts at 15 minus 8.4, which is 6.6.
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
    // Upper line of the pair for each placement; the shorter second line follows 2 units below.
    // The index is not checked, so where must be 0, 1 or 2.
    const qreal tops[] = {2.5, 6.5, 11.5};
    p.setPen(Pen(kInk));
    const qreal y = tops[where];
    Line(p, 3, y, 13, y);
    Line(p, 5, y + 2, 11, y + 2);
}

Drawing DrawingOf(int id) {
    // Drawings that take parameters are wrapped in lambdas that fix them, so that all share one
    // signature. The ids of both namespaces meet in this switch and must differ from one another,
    // or it does not compile.
    switch (id) {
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
        case report::ID_CALCULATE:
            return DrawCalculate;
        case report::ID_AUDIT:
            return DrawAudit;
        case report::ID_SUM:
            return Summary;
        case ui::ID_CALCULATOR:
            return DrawCalculator;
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
        // The one vertical placement that stays within a single row, hence no dotted line between
        // two rows.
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
            // An empty function tells ReportToolbarIcon that the command has no drawing here.
            return {};
    }
}

}  // namespace report_toolbar_icons

QIcon ReportToolbarIcon(int commandId) {
    report_toolbar_icons::Drawing draw = report_toolbar_icons::DrawingOf(commandId);
    // The file and edit commands look as they do in every other window.
    if (!draw) return ui::CommandIcon(commandId);
    // The drawing is captured by value, so the icon can paint itself after this function has
    // returned. At a side of 32 the scale is 2, and a one-unit line becomes two whole pixels wide.
    return ui::DrawnIcon([draw](QPainter& p, qreal side) {
        p.scale(side / 16, side / 16);
        draw(p);
    });
}
