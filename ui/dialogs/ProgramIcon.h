#pragma once
// The program's icon (icon resource 128): the window icon of the main window and of every dialog.

#include <QIcon>

namespace ui {

constexpr unsigned kProgramIconId = 128;

QIcon ProgramIcon();

// The icon of an icon resource id; only the program's own icon exists, other ids give none.
QIcon IconOfResource(unsigned iconId);

}  // namespace ui
