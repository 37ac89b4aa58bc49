#pragma once
// Choosing menu items as a person does, in a window's menu bar: an item is named by its menu
// path, each text as the menu shows it without the key after the tab ({"文件(&F)", "新建(&N)"}).
// Every menu on the way is told that it is about to show, as opening it does, so that its items
// take their enabling, check marks and lists first, and that it closes once it was read or its
// item chosen, as a person leaves it.
//
//   ASSERT_TRUE(ChooseMenuItem(&main, {"格式(&O)", "增加行、栏 ..."}));

#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QMenu;
class QPixmap;

// The titles of the menu bar's menus, in order.
QStringList MenuTitles(const QMainWindow* window);

// The item at the path after its menus were shown and closed again, with its check mark and text;
// null (with a test failure) when there is none. A closed item's enabling is not the one shown:
// ask IsMenuItemEnabled.
QAction* MenuItem(const QMainWindow* window, const QStringList& path);

// Whether the item at the path shows enabled while its menu is open. False (with a test failure)
// when it is missing.
bool IsMenuItemEnabled(const QMainWindow* window, const QStringList& path);

// Triggers the item at the path. False (with a test failure) when it is missing or disabled.
bool ChooseMenuItem(const QMainWindow* window, const QStringList& path);

// The texts of a menu's items as shown (separators left out), while it was open.
QStringList MenuItemTexts(QMenu* menu);

// The window with the menus of the path open over it, each below or beside the item it opens
// from, as a person sees them; the menus close again afterwards.
QPixmap PictureWithMenusOpen(QMainWindow* window, const QStringList& path);
