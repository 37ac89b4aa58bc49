#pragma once
// The context menus of the list bases and the tree base, and the few edits their subclasses make
// to them. Every item carries its command id as its action's data; a separator carries none.

#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QWidget;

namespace ui {

constexpr int kListMenuId = 300;  // "列表框右键菜单"
constexpr int kTreeMenuId = 302;  // "树视右键菜单"

std::unique_ptr<QMenu> CreateListContextMenu(QWidget* parent);
std::unique_ptr<QMenu> CreateTreeContextMenu(QWidget* parent);

// The command id of an item; 0 for a separator.
int MenuCommandOf(const QAction* action);
// The item with the command id, or null.
QAction* FindMenuCommand(const QMenu& menu, int id);
// Inserts an item (or a separator, for id 0) before the item with `beforeId`, at the end when
// there is none, and returns it.
QAction* InsertMenuCommand(QMenu& menu, int beforeId, int id, const QString& text = {});
// Removes the item with the command id; false when there is none.
bool RemoveMenuCommand(QMenu& menu, int id);
// Removes the item at the position (separators count); false when there is none.
bool RemoveMenuItemAt(QMenu& menu, int position);
// Greys every item that the predicate refuses and enables the others.
void EnableMenuCommands(QMenu& menu, const std::function<bool(int)>& isEnabled);

}  // namespace ui
