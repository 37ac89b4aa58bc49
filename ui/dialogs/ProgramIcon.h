#pragma once
// The program's icon (icon resource 128): the window icon of the main window and of every dialog.

#include <QIcon>
#include <functional>

class QPainter;

namespace ui {

constexpr unsigned kProgramIconId = 128;

QIcon ProgramIcon();

// The icon of an icon resource id: the program's own, one a module registered, else the
// picture the program draws for the id (ui/images/IconResources.h), or none.
QIcon IconOfResource(unsigned iconId);

// Gives an icon id its picture, drawn when it is first asked for; the modules register the
// icons their lists and trees show. A later registration of an id replaces the earlier one.
void RegisterResourceIcon(unsigned iconId, std::function<QIcon()> make);

// An icon of 16 and 32 pixel pictures, each drawn by draw on a transparent antialiased
// square whose side it is given.
QIcon DrawnIcon(const std::function<void(QPainter&, qreal)>& draw);

}  // namespace ui
