#pragma once
// Menu items and toolbar buttons as QActions that carry their command id (as the action's
// data). A text may carry its shortcut after a tab, as the menus write it ("模板框(&G)\tAlt+2"):
// the menu shows it, and it becomes the action's shortcut.

#include <QString>

class QAction;
class QMenu;
class QObject;

namespace platform::app {

QAction* CreateCommandAction(int id, const QString& text, QObject* parent);
// Appends a command item to the menu and returns it.
QAction* AddCommand(QMenu* menu, int id, const QString& text);

// The command id of an action; -1 for an action without one (separators, submenus).
int CommandIdOf(const QAction* action);

// The first action with the id in the menu or its submenus; null when there is none.
QAction* FindCommandAction(const QMenu* menu, int id);

}  // namespace platform::app
