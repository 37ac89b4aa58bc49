#pragma once
// The drawing kit of the program's small pictures (list rows, tree items, module tabs): a canvas
// ruled in sixteenths of the picture's side, one palette, and the shapes several pictures share.
// One drawing gives both the 16 and the 32 pixel picture: an outline one unit wide lies on whole
// pixels at both sizes when its middle sits on a half unit, which is why outlined shapes take
// coordinates such as 2.5.
//
//   QIcon icon = ui::icons::KitIcon([](ui::icons::Canvas& c) {
//       ui::icons::Sheet(c, {3.5, 1.5, 9, 13}, ui::icons::kBlue);
//   });

#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QRectF>
#include <functional>
#include <initializer_list>

namespace ui::icons {

// The palette: ink for outlines, paper, and the accents that tell the pictures apart.
constexpr QColor kInk{0x3F, 0x4A, 0x59};
constexpr QColor kPaper{0xFF, 0xFF, 0xFF};
constexpr QColor kRule{0xA7, 0xB1, 0xBD};
constexpr QColor kBlue{0x2F, 0x6F, 0xB7};
constexpr QColor kGreen{0x2E, 0x9D, 0x57};
constexpr QColor kRed{0xC9, 0x42, 0x3A};
constexpr QColor kOrange{0xE5, 0x8E, 0x26};
constexpr QColor kGold{0xE8, 0xB8, 0x3A};
constexpr QColor kPurple{0x7B, 0x52, 0xAB};
constexpr QColor kTeal{0x16, 0x97, 0x9B};
constexpr QColor kGray{0x8A, 0x93, 0x9E};
constexpr QColor kBrown{0xB0, 0x7A, 0x3B};

// A painter whose coordinates are sixteenths of the side.
class Canvas {
public:
    Canvas(QPainter& painter, qreal side) : m_p(painter), m_u(side / 16) {}

    QPainter& Painter() { return m_p; }
    qreal Unit() const { return m_u; }
    QPointF At(qreal x, qreal y) const { return {x * m_u, y * m_u}; }
    QRectF Box(const QRectF& units) const {
        return {units.x() * m_u, units.y() * m_u, units.width() * m_u, units.height() * m_u};
    }

    // Outlines with square corners, or marks with round ends; width in units.
    void Outline(const QColor& colour, qreal width = 1);
    void Mark(const QColor& colour, qreal width = 1.5);
    void NoOutline();
    void Fill(const QColor& colour);
    void NoFill();

    void Rect(const QRectF& units);
    void RoundRect(const QRectF& units, qreal radius);
    void Ellipse(qreal cx, qreal cy, qreal rx, qreal ry);
    void Line(qreal x1, qreal y1, qreal x2, qreal y2);
    void Polygon(std::initializer_list<QPointF> units);
    void Polyline(std::initializer_list<QPointF> units);

private:
    QPainter& m_p;
    qreal m_u;
};

// An icon of the 16 and 32 pixel pictures the drawing makes on a transparent canvas.
QIcon KitIcon(const std::function<void(Canvas&)>& draw);

// A white sheet with a coloured head band and `ruled` lines below it.
void Sheet(Canvas& c, const QRectF& units, const QColor& head, int ruled = 2);
// A sheet ruled into a table of the given columns and rows under its head band; `filled` puts
// entries in the cells.
void Table(Canvas& c, const QRectF& units, const QColor& head, int columns, int rows, bool filled);
// A folder, closed or open, with a sheet standing in it.
void Folder(Canvas& c, bool open);

enum class BadgeMark { kNone, kTick, kCross, kQuestion, kPlus, kMinus };
// A round badge filled with the colour and a white mark, centred at (cx, cy).
void Badge(Canvas& c, qreal cx, qreal cy, qreal radius, const QColor& colour, BadgeMark mark);

// Head and shoulders of a person, centred on cx, the head's top at top; scale 1 is 10 units tall.
void Person(Canvas& c, qreal cx, qreal top, qreal scale, const QColor& colour);
// A gold coin.
void Coin(Canvas& c, qreal cx, qreal cy, qreal radius);
// A magnifying glass whose lens is centred at (cx, cy).
void Magnifier(Canvas& c, qreal cx, qreal cy, qreal radius);
// A pencil lying from its end (x1, y1) to its point (x2, y2).
void Pencil(Canvas& c, qreal x1, qreal y1, qreal x2, qreal y2);
// An arrow from (x1, y1) to its head at (x2, y2).
void Arrow(Canvas& c, qreal x1, qreal y1, qreal x2, qreal y2, const QColor& colour);
// A clock face.
void Clock(Canvas& c, qreal cx, qreal cy, qreal radius);
// A carton seen from the front and above.
void Carton(Canvas& c, const QRectF& units);

}  // namespace ui::icons
