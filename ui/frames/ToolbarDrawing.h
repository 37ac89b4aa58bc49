#pragma once
// What the drawn toolbar pictures are made of: one palette, pens that fall on whole pixels, and
// the shapes several pictures share (a sheet of paper, lines of text on it, a magnifying glass).
// Each picture is drawn on a 16-unit grid (see ui::DrawnIcon). The pictures of list rows and tree
// items have their own kit, ui/images/IconKit.h.
//
//     ui::toolbar::Page(p, QRectF(2.5, 1.5, 11, 13), 4);
//     ui::toolbar::TextLines(p, 4, 10, 5.5, 3);

#include <QColor>
#include <QPen>
#include <QRectF>

class QPainter;

namespace ui::toolbar {

// The palette of the toolbar pictures.
inline const QColor kOutline{0x55, 0x5F, 0x6D};
inline const QColor kRule{0x9A, 0xA5, 0xB1};
inline const QColor kInk{0x2C, 0x3E, 0x50};
inline const QColor kBlue{0x3A, 0x7B, 0xD5};
inline const QColor kDarkBlue{0x1F, 0x4E, 0x8C};
inline const QColor kGreen{0x3C, 0xA0, 0x5A};
inline const QColor kRed{0xD0, 0x20, 0x20};
inline const QColor kPaleRed{0xEE, 0x8E, 0x8E};
inline const QColor kFolder{0xE8, 0xB8, 0x3A};
inline const QColor kFolderEdge{0x8A, 0x6A, 0x10};
inline const QColor kFolderLight{0xF6, 0xD3, 0x6B};
inline const QColor kPaper{0xFF, 0xFF, 0xFF};
inline const QColor kFold{0xD5, 0xDB, 0xE2};

// A pen with square ends and corners, and one with round ends and corners.
QPen Pen(const QColor& colour, qreal width = 1);
QPen RoundPen(const QColor& colour, qreal width);

void Line(QPainter& p, qreal x1, qreal y1, qreal x2, qreal y2);

// A sheet of paper with its top right corner folded down.
void Page(QPainter& p, const QRectF& r, qreal fold = 3);
// Lines of text on a page, between x1 and x2 from y on, every step units.
void TextLines(QPainter& p, qreal x1, qreal x2, qreal y, int count, qreal step = 2);
// A magnifying glass over the lower right corner.
void Glass(QPainter& p, const QPointF& centre, qreal radius);

}  // namespace ui::toolbar
