#pragma once
// Driving lists and trees in tests: clicking, double-clicking and right-clicking rows where a
// user would, and choosing from a popup menu that the code under test runs, from a timer, so
// that no test waits for a user.

#include <QPoint>
#include <Qt>
#include <functional>

class QAbstractItemView;
class QMenu;
class QModelIndex;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class ListControl;
}

// The centre of the cell in its view's viewport.
QPoint CellCentre(const QAbstractItemView* view, const QModelIndex& index);
QPoint CellCentre(const ui::ListControl& list, int row, int column = 0);

void ClickRow(ui::ListControl& list, int row, Qt::KeyboardModifiers modifiers = {});
// Clicks the check box of the row (a list with check boxes), where the style draws it.
void ClickCheckBox(ui::ListControl& list, int row);
void DoubleClickRow(ui::ListControl& list, int row);
// A right click on the cell: the mouse press, then the context-menu event.
void RightClickCell(ui::ListControl& list, int row, int column = 0);
// A right click on the row's first cell, or for -1 on the empty space below the rows.
void RightClickList(ui::ListControl& list, int row);

// A click on the item's text, the tree scrolled to show it first.
void ClickItem(QTreeWidget& tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {});
void DoubleClickItem(QTreeWidget& tree, QTreeWidgetItem* item);
void RightClickItem(QTreeWidget& tree, QTreeWidgetItem* item);

// Runs `drive` on the popup menu that appears while `run` executes; the driver must close it
// (ChooseMenuCommand does). Fails the test when no popup appeared.
void WithPopupMenu(const std::function<void()>& run, const std::function<void(QMenu*)>& drive);
// Clicks the item with the command id; a greyed item does not close the menu, so it is closed
// then. Returns whether the item was enabled.
bool ChooseMenuCommand(QMenu* menu, int id);
// Opens the list's context menu with a right click (RightClickList) and chooses the command in
// it as ChooseMenuCommand does.
bool ChooseListMenuCommand(ui::ListControl& list, int row, int id);

// Presses the key in the list's view, given the focus first as a click into it gives it.
void PressListKey(ui::ListControl& list, Qt::Key key, Qt::KeyboardModifiers modifiers = {});
// Chooses the command, in a submenu or not, in the context menu that a right click on the first
// selected row opens (ChooseContextCommand; the selection stays as it is); false (with a test
// failure) when no row is selected or the item is missing or disabled.
bool ChooseSelectionMenuCommand(ui::ListControl& list, int id);
