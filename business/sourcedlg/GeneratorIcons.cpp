/*
 * Registers a drawing function for each of the generator lists' three row icons, so that the lists
 * can refer to them by id.
 */
#include "business/sourcedlg/GeneratorIcons.h"

#include "ui/dialogs/ProgramIcon.h"
#include "ui/images/IconKit.h"

using namespace ui::icons;

namespace {

// Two chain rings, the picture of a relation.
void Link(Canvas& c, const QColor& colour) {
    c.Outline(colour, 2);
    // Keeps the rings hollow; a filled second ring would cover the first where they overlap.
    c.NoFill();
    c.RoundRect({1.5, 3.5, 9, 5}, 2.5);
    c.RoundRect({5.5, 7.5, 9, 5}, 2.5);
}

}  // namespace

void generator_icons::Register() {
    ui::RegisterResourceIcon(kVoucherKind, [] {
        return KitIcon([](Canvas& c) {
            Sheet(c, {0.5, 0.5, 11, 11}, kRed, 2);
            Badge(c, 11.5, 11.5, 3.8, kOrange, BadgeMark::kNone);
            // Painted after the badge and on its centre, which leaves a light hole of radius 1.3
            // in the disc of radius 3.8.
            c.Fill(kPaper);
            c.Ellipse(11.5, 11.5, 1.3, 1.3);
        });
    });
    ui::RegisterResourceIcon(kCategory, [] {
        return KitIcon([](Canvas& c) {
            Sheet(c, {0.5, 0.5, 9, 10}, kBlue, 2);
            Sheet(c, {6.5, 5.5, 9, 10}, kGreen, 2);
        });
    });
    ui::RegisterResourceIcon(kRelation, [] { return KitIcon([](Canvas& c) { Link(c, kBlue); }); });
}
