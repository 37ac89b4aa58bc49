/*
 * Draws the built-in icons and finds them by number. A sorted table ties each id to a drawing
 * function, with small lambdas filling in colours and marks where several pictures share one.
 * BuiltInIcon searches the table, has KitIcon render the picture on the first request and keeps
 * the icon in a cache for later calls. BuiltInIconIds lists the ids from the same table, so a new
 * picture needs just its function and a table row.
 */
#include "ui/images/IconResources.h"

#include <QHash>
#include <algorithm>
#include <iterator>

#include "ui/images/IconKit.h"

namespace ui {
namespace {

using namespace icons;

// A ledger cover with a page; the page's ruled columns tell a double-entry book from a
// single-entry one.
void LedgerCover(Canvas& c, const QColor& cover, bool twoColumns) {
    c.Outline(cover.darker(150));
    c.Fill(cover);
    c.RoundRect({1.5, 1.5, 13, 13}, 1.5);
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect({4.5, 3.5, 8, 9});
    if (twoColumns) {
        c.Outline(kBlue);
        c.Line(6, 6.5, 8, 6.5);
        c.Line(6, 9.5, 8, 9.5);
        c.Outline(kRed);
        c.Line(9.5, 6.5, 11, 6.5);
        c.Line(9.5, 9.5, 11, 9.5);
        c.Outline(kRule);
        // The dividing rule runs between the blue entries, which end at 8, and the red ones, which
        // start at 9.5.
        c.Line(8.5, 4, 8.5, 12);
    } else {
        c.Outline(kRule);
        for (qreal y : {6.5, 8.5, 10.5}) c.Line(6, y, 11, y);
    }
}

// A landscape voucher slip: a red double head line, ruled lines and a round seal.
void VoucherSlip(Canvas& c, const QRectF& r) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect(r);
    c.Outline(kRed);
    c.Line(r.left() + 2, r.top() + 2, r.right() - 2, r.top() + 2);
    c.Outline(kRule);
    c.Line(r.left() + 2, r.top() + 4, r.right() - 2, r.top() + 4);
    // The last line stops three units earlier than those above, on the side where Voucher puts its
    // seal.
    c.Line(r.left() + 2, r.top() + 6, r.right() - 5, r.top() + 6);
}

// The seal is added here and not in VoucherSlip, so the two slips of VoucherSummary have none.
void Voucher(Canvas& c) {
    VoucherSlip(c, {0.5, 3.5, 15, 10});
    c.Outline(kRed, 1);
    c.NoFill();
    c.Ellipse(12, 10.5, 2, 2);
}

// The rear slip is drawn first, and the front one, set lower and to the left, covers most of it.
void VoucherSummary(Canvas& c) {
    VoucherSlip(c, {3.5, 0.5, 12, 8});
    VoucherSlip(c, {0.5, 4.5, 12, 10});
    c.NoOutline();
    c.Fill(kPaper);
    // Wipes the slip's rules from under the sum sign. The patch ends at 12 and 14, the inner edges
    // of the slip's outline, so the frame stays whole.
    c.Rect({6, 7, 6, 7});
    c.Mark(kBlue, 1.5);
    c.NoFill();
    c.Polyline({{11, 7.5}, {7, 7.5}, {9.5, 10.25}, {7, 13}, {11, 13}});
}

void OpenBook(Canvas& c) {
    c.Outline(kBlue.darker(140));
    c.Fill(kBlue);
    c.Polygon({{0.5, 4.5}, {8, 5.5}, {15.5, 4.5}, {15.5, 14.5}, {8, 15.5}, {0.5, 14.5}});
    c.Outline(kInk);
    c.Fill(kPaper);
    // The two pages mirror each other about x = 8 and leave the blue cover showing below them.
    c.Polygon({{1.5, 2.5}, {8, 3.5}, {8, 13.5}, {1.5, 12.5}});
    c.Polygon({{14.5, 2.5}, {8, 3.5}, {8, 13.5}, {14.5, 12.5}});
    c.Outline(kRule);
    for (qreal y : {6.0, 8.5, 11.0}) {
        // The text lines sink by half a unit towards the spine, following the slant of the page.
        c.Line(3, y - 0.8, 6.5, y - 0.3);
        c.Line(9.5, y - 0.3, 13, y - 0.8);
    }
}

void BalanceTable(Canvas& c) {
    Table(c, {1.5, 1.5, 13, 13}, kGreen, 3, 4, false);
    c.Outline(kInk, 1);
    // The dark strokes belong to the third column, whose rule Table places at floor(1.5 + 2 * 13 /
    // 3) + 0.5 = 10.5.
    for (qreal y : {6.5, 9.5, 12.5}) c.Line(11, y, 13, y);
}

void Interest(Canvas& c) {
    // The badge supplies the plain disc; two rings and a slanted stroke then form a percent sign
    // on it.
    Badge(c, 8, 8, 7, kOrange, BadgeMark::kNone);
    c.Outline(kPaper, 1.2);
    c.NoFill();
    c.Ellipse(5.5, 5.5, 1.4, 1.4);
    c.Ellipse(10.5, 10.5, 1.4, 1.4);
    c.Mark(kPaper, 1.4);
    c.Line(11, 4.5, 5, 11.5);
}

// A balance scale: equal weights tell a comparison that agrees.
void Comparison(Canvas& c) {
    const QColor metal = kTeal.darker(120);
    c.Mark(metal, 1.4);
    c.Line(8, 2.5, 8, 13.5);
    c.Line(4.5, 14.5, 11.5, 14.5);
    c.Line(2.5, 4.5, 13.5, 4.5);
    // The thinner strokes are the cords, two from each end of the beam down to the rim of its pan
    // at y = 10.
    c.Mark(metal, 0.8);
    c.Line(2.5, 4.5, 0.8, 10);
    c.Line(2.5, 4.5, 4.2, 10);
    c.Line(13.5, 4.5, 11.8, 10);
    c.Line(13.5, 4.5, 15.2, 10);
    c.Outline(metal);
    c.Fill(kTeal.lighter(150));
    c.Polygon({{0.5, 10}, {4.5, 10}, {3.5, 12}, {1.5, 12}});
    c.Polygon({{11.5, 10}, {15.5, 10}, {14.5, 12}, {12.5, 12}});
    c.Fill(metal);
    // Drawn last, so the knob covers the top end of the post.
    c.Ellipse(8, 2.5, 1.2, 1.2);
}

void AccountBinder(Canvas& c) {
    c.Outline(kBlue.darker(150));
    c.Fill(kBlue);
    c.RoundRect({3.5, 0.5, 10, 15}, 1);
    c.NoOutline();
    c.Fill(kBlue.darker(130));
    // The spine strip has no outline and starts half a unit inside the cover, clear of its edge.
    c.Rect({4, 1, 2, 14});
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect({7.5, 3.5, 4, 4});
    c.Outline(kRule);
    c.Line(8.5, 5, 10.5, 5);
    c.Line(8.5, 6.5, 10.5, 6.5);
    c.Outline(kPaper);
    c.Line(7.5, 11.5, 11.5, 11.5);
}

void CalendarPage(Canvas& c) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect({1.5, 2.5, 13, 12});
    c.NoOutline();
    c.Fill(kRed);
    c.Rect({2, 3, 12, 3});
    c.Fill(kRule);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column)
            c.Rect({3.0 + column * 2.7, 8.0 + row * 3, 1.8, 1.8});
    c.Fill(kBlue);
    // Repaints one day in blue, at the place the loop gives column 2 of row 1: 3 + 2 * 2.7 = 8.4
    // and 8 + 3 = 11.
    c.Rect({8.4, 11, 1.8, 1.8});
    c.Mark(kInk, 1.2);
    c.Line(4.5, 1, 4.5, 4);
    c.Line(11.5, 1, 11.5, 4);
}

void Key(Canvas& c) {
    const QColor edge = kGold.darker(170);
    // The shaft and both teeth are drawn completely in the dark edge colour and then again,
    // narrower, in gold. Finishing one stroke at a time would leave dark edges across the joints.
    // The widths of 3.2 and 1.4 leave an edge of 0.9 on either side.
    c.Mark(edge, 3.2);
    c.Line(7, 7, 14, 14);
    c.Line(12, 12, 14, 10);
    c.Line(10, 10, 11.5, 8.5);
    c.Mark(kGold, 1.4);
    c.Line(7, 7, 14, 14);
    c.Line(12, 12, 14, 10);
    c.Line(10, 10, 11.5, 8.5);
    c.Outline(edge);
    c.Fill(kGold);
    // The head of the key covers the start of the shaft, which lies inside this circle.
    c.Ellipse(5, 5, 4, 4);
    c.Fill(kPaper);
    // The hole is painted white, not cut out, so it stays white on any background.
    c.Ellipse(4, 4, 1.2, 1.2);
}

void Variable(Canvas& c) {
    c.Outline(kPurple.darker(150));
    c.Fill(kPurple);
    c.RoundRect({1.5, 1.5, 13, 13}, 3);
    c.Mark(kPaper, 1.4);
    // Two slanted and two level strokes make a number sign.
    c.Line(6.5, 4, 5.5, 12);
    c.Line(10.5, 4, 9.5, 12);
    c.Line(4, 6.5, 12.5, 6.5);
    c.Line(3.5, 9.5, 12, 9.5);
}

void ColumnRow(Canvas& c) {
    Table(c, {1.5, 2.5, 13, 11}, kGray, 3, 2, false);
    c.Outline(kBlue.darker(130));
    c.Fill(kBlue.lighter(150));
    // Laid over the finished table from its head to its bottom; the left edge sits on the first
    // column rule, floor(1.5 + 13 / 3) + 0.5 = 5.5.
    c.Rect({5.5, 2.5, 4, 11});
}

void HeadCell(Canvas& c) {
    Table(c, {1.5, 2.5, 13, 11}, kGray, 3, 2, false);
    c.Outline(kOrange.darker(140));
    c.Fill(kOrange);
    c.Rect({1.5, 2.5, 8, 3.5});
}

void Note(Canvas& c) {
    const QColor paper(0xFF, 0xE8, 0x7A);
    c.Outline(kGold.darker(170));
    c.Fill(paper);
    // The outline leaves out the lower right corner, and the darker triangle below fills in the
    // part folded over.
    c.Polygon({{2.5, 2.5}, {13.5, 2.5}, {13.5, 10}, {10, 13.5}, {2.5, 13.5}});
    c.Fill(paper.darker(120));
    c.Polygon({{13.5, 10}, {10, 10}, {10, 13.5}});
    c.Outline(kInk.lighter(130));
    c.Line(4.5, 5.5, 11.5, 5.5);
    c.Line(4.5, 8, 11.5, 8);
    // Shorter than the lines above, to stay clear of the fold that begins at x = 10.
    c.Line(4.5, 10.5, 8, 10.5);
}

void Search(Canvas& c) {
    Sheet(c, {1.5, 0.5, 10, 13}, kBlue, 3);
    Magnifier(c, 9.5, 9, 3.5);
}

// A card of a register: a coloured edge, a picture on the left and ruled lines beside it.
void RegisterCard(Canvas& c, const QColor& edge) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.RoundRect({0.5, 2.5, 15, 11}, 1);
    c.NoOutline();
    c.Fill(edge);
    c.Rect({1, 3, 14, 2});
    c.Outline(kRule);
    // The lines start at 8.5 and leave the left half to the picture the caller adds afterwards.
    for (qreal y : {7.5, 9.5, 11.5}) c.Line(8.5, y, 13.5, y);
}

void AccountCard(Canvas& c) {
    RegisterCard(c, kGreen);
    // At scale 0.7 the figure is 7 units tall and ends at 13, just inside the card's lower edge at
    // 13.5.
    Person(c, 4.5, 6, 0.7, kGreen);
}

void AssetCard(Canvas& c) {
    RegisterCard(c, kTeal);
    c.Outline(kInk);
    c.Fill(kRed.lighter(120));
    c.Polygon({{1.5, 9}, {4.5, 6.5}, {7.5, 9}});
    c.Fill(kTeal.lighter(160));
    c.Rect({2.5, 9, 4, 3.5});
}

void CashAccount(Canvas& c) {
    c.Outline(kGreen.darker(150));
    c.Fill(kGreen.lighter(115));
    c.Rect({0.5, 3.5, 14, 8});
    c.Outline(kPaper, 1);
    c.NoFill();
    c.Ellipse(7.5, 7.5, 2, 2.5);
    // Overlaps the lower right corner of the banknote and so has to follow it.
    Coin(c, 12, 11.5, 3.5);
}

void Warehouse(Canvas& c) {
    c.Outline(kInk);
    c.Fill(QColor(0xDD, 0xE2, 0xE8));
    c.Rect({2.5, 7.5, 11, 7});
    c.Outline(kRed.darker(140));
    c.Fill(kRed);
    // The roof is an open chevron two units thick at the ridge, painted over the top of the wall.
    c.Polygon({{0.5, 8.5}, {8, 2.5}, {15.5, 8.5}, {13.5, 8.5}, {8, 4.5}, {2.5, 8.5}});
    c.Outline(kInk);
    c.Fill(kGray);
    c.Rect({5.5, 9.5, 5, 5});
    c.Outline(kInk.lighter(150));
    // Two slats across the door, drawn after its fill.
    c.Line(6, 11.5, 10, 11.5);
    c.Line(6, 13, 10, 13);
}

void Customer(Canvas& c) {
    Person(c, 10.5, 1, 1, kOrange);
    // The nearer person is drawn second and larger. Starting at 4.5 and 11.5 units tall, the
    // figure reaches the bottom edge of the canvas at 16.
    Person(c, 6, 4.5, 1.15, kGreen);
}

// A document of goods: a sheet with the carton it moves.
void GoodsDocument(Canvas& c, const QColor& head) {
    Sheet(c, {0.5, 0.5, 10, 14}, head, 3);
    // The carton covers the lower right part of the sheet and reaches 15.5, which leaves room for
    // its outline.
    Carton(c, {7.5, 7.5, 8, 8});
}

void Settlement(Canvas& c, const QColor& head, BadgeMark mark) {
    Sheet(c, {0.5, 0.5, 11, 14}, head, 3);
    // Centre 11.5 plus radius 3.8 plus half the outline makes 15.8, so the badge just fits the
    // canvas. CostSheet, LogTask and StateRow use the same place and size.
    Badge(c, 11.5, 11.5, 3.8, head, mark);
}

void CostSheet(Canvas& c) {
    Sheet(c, {0.5, 0.5, 11, 14}, kBrown, 3);
    Coin(c, 11.5, 11.5, 3.8);
}

void PageArea(Canvas& c) {
    c.Outline(kInk);
    c.Fill(kPaper);
    c.Rect({2.5, 0.5, 11, 15});
    c.NoOutline();
    c.Fill(kBlue.lighter(150));
    c.Rect({4.5, 2.5, 7, 3});
    // Canvas offers solid pens alone, so this one is set on the painter and has to be scaled with
    // Unit by hand.
    QPen dashed(kBlue, c.Unit(), Qt::DashLine);
    // Dash lengths count in pen widths, so dashes and gaps are 1.5 units at both picture sizes.
    dashed.setDashPattern({1.5, 1.5});
    c.Painter().setPen(dashed);
    c.NoFill();
    c.Rect({4.5, 2.5, 7, 11});
    // Also puts a solid pen back in place of the dashed one.
    c.Outline(kRule);
    c.Line(5.5, 8.5, 10.5, 8.5);
    c.Line(5.5, 10.5, 10.5, 10.5);
}

void LogTask(Canvas& c) {
    Sheet(c, {0.5, 0.5, 11, 14}, kGray, 3);
    Clock(c, 11.5, 11.5, 3.8);
}

// A row whose state the mark tells; the sheet alone is a state not yet known.
void StateRow(Canvas& c, const QColor& colour, BadgeMark mark) {
    Sheet(c, {1.5, 0.5, 10, 13}, kGray, 3);
    // The cross strikes through the sheet itself, while the other marks sit in a corner badge.
    if (mark == BadgeMark::kCross) {
        c.Mark(colour, 2.2);
        c.Line(4, 4, 12, 12);
        c.Line(12, 4, 4, 12);
    } else if (mark != BadgeMark::kNone) {
        Badge(c, 11.5, 11.5, 3.8, colour, mark);
    }
}

// Holds a plain function pointer, which a lambda can become only if it captures nothing; that
// keeps the table constant. The ids must rise strictly, because BuiltInIcon searches by halves.
struct Entry {
    unsigned id;
    void (*draw)(Canvas&);
};

// Ordered by id.
constexpr Entry kEntries[] = {
    {130, LogTask},
    {309, [](Canvas& c) { LedgerCover(c, kBlue.darker(115), true); }},
    {310, [](Canvas& c) { LedgerCover(c, kGreen.darker(115), false); }},
    {315, [](Canvas& c) { Settlement(c, kRed, BadgeMark::kMinus); }},
    {600, [](Canvas& c) { Folder(c, false); }},
    {601, [](Canvas& c) { Folder(c, true); }},
    {606, Warehouse},
    {608, AccountBinder},
    {609, CalendarPage},
    {612,
     [](Canvas& c) {
         // The same grid as 613, but with empty cells and a grey head.
         Table(c, {1.5, 2.5, 13, 11}, kGray, 3, 3, false);
     }},
    {613,
     [](Canvas& c) {
         Table(c, {1.5, 2.5, 13, 11}, kBlue, 3, 3, true);
     }},
    {614, [](Canvas& c) { Person(c, 8, 1.5, 1.3, kBlue); }},
    {615, Key},
    {621, Variable},
    {623, Comparison},
    {626, ColumnRow},
    {627, HeadCell},
    {628, Note},
    {630, BalanceTable},
    {632, Interest},
    {633, OpenBook},
    {634, Search},
    {635, AccountCard},
    {636, Voucher},
    {637, VoucherSummary},
    {643, [](Canvas& c) { Settlement(c, kGreen, BadgeMark::kPlus); }},
    {644, CashAccount},
    {650,
     [](Canvas& c) {
         Carton(c, {0.5, 2.5, 15, 12});
     }},
    {651, Customer},
    {653, [](Canvas& c) { GoodsDocument(c, kGreen); }},
    {654, [](Canvas& c) { GoodsDocument(c, kOrange); }},
    {657, [](Canvas& c) { GoodsDocument(c, kPurple); }},
    {659, CostSheet},
    {674, AssetCard},
    {686, PageArea},
    {700, [](Canvas& c) { StateRow(c, kRed, BadgeMark::kCross); }},
    {701, [](Canvas& c) { StateRow(c, kGreen, BadgeMark::kTick); }},
    {702, [](Canvas& c) { StateRow(c, kOrange, BadgeMark::kQuestion); }},
    {703, [](Canvas& c) { StateRow(c, kGray, BadgeMark::kNone); }},
};

}  // namespace

// Gives an empty icon for an id the table does not hold. Pixmaps are made here, so it has to run
// on the GUI thread once the application object exists.
QIcon BuiltInIcon(unsigned iconId) {
    const auto* end = std::end(kEntries);
    const auto* found =
        std::lower_bound(std::begin(kEntries), end, iconId,
                         [](const Entry& entry, unsigned id) { return entry.id < id; });
    // The search gives the first entry not below the id: 602 lands on 606 and is refused, and an
    // id above 703 lands on the end, which must be tested before the entry is read.
    if (found == end || found->id != iconId) return QIcon();
    // Drawn once, when first shown.
    static QHash<unsigned, QIcon> made;
    auto known = made.find(iconId);
    // Unknown ids have already returned, so the cache cannot grow beyond the table.
    if (known == made.end()) known = made.insert(iconId, KitIcon(found->draw));
    return *known;
}

// The ids come in table order, that is, ascending, and no icon is drawn for them.
QList<unsigned> BuiltInIconIds() {
    QList<unsigned> ids;
    for (const Entry& entry : kEntries) ids << entry.id;
    return ids;
}

}  // namespace ui
