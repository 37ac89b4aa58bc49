#pragma once
// The pictures of the report window's two toolbars, drawn in code (the program carries no
// toolbar bitmaps). Each is drawn on a 16-unit grid, so that its lines fall on whole pixels at
// 16 and at 32 pixels, in the colours of the program's other drawn icons.
//
// The border buttons share one language: a 3 × 3 block of cells whose lines the button sets
// are solid and dark, lines it leaves as they are dotted grey, lines it takes away pale red.
//
//     action->setIcon(ReportToolbarIcon(43319));

#include <QIcon>

// The picture of a report or format toolbar command; a null icon for any other command.
QIcon ReportToolbarIcon(int commandId);
