/*
 * Registers drawing functions for the module's three own pictures, each under its resource id.
 */
#include "report/tree/ReportIcons.h"

#include "ui/dialogs/ProgramIcon.h"
#include "ui/images/IconKit.h"

using namespace ui::icons;

void report_icons::Register() {
    ui::RegisterResourceIcon(kRoot, [] {
        return KitIcon([](Canvas& c) {
            Table(c, {4.5, 0.5, 11, 11}, kBlue.darker(130), 2, 2, false);
            Table(c, {0.5, 4.5, 11, 11}, kBlue, 2, 2, false);
        });
    });
    ui::RegisterResourceIcon(kSubTable, [] {
        return KitIcon([](Canvas& c) { Table(c, {2.5, 2.5, 11, 11}, kTeal, 2, 2, false); });
    });
    ui::RegisterResourceIcon(kGroupRow, [] {
        return KitIcon([](Canvas& c) {
            // Drawn from back to front: i = 2 lies at (5.5, 1.5), i = 0 comes last at (1.5, 5.5),
            // on top.
            for (int i = 2; i >= 0; --i) Sheet(c, {1.5 + 2.0 * i, 5.5 - 2.0 * i, 9, 10}, kBrown, 1);
        });
    });
}
