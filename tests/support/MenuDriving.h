#pragma once
// Choosing menu items as a person does, in a window's menu bar: an item is named by its menu
// path, each text as the menu shows it without the key after the tab ({"文件(&F)", "新建(&N)"}).
// The menus open as a click opens them: the title is clicked in the menu bar, each submenu's item
// in its open menu, so that every menu on the way takes its enabling, check marks and lists as it
// shows; the item is clicked in its open menu, and menus that were only read are closed again, as
// a person leaves them. The window must be shown.
//
//   ASSERT_TRUE(ChooseMenuItem(&main, {"格式(&O)", "增加行、栏 ..."}));
//   ASSERT_TRUE(ChooseMenuItemByKeys(&main, {"文件(&F)", "新建(&N)"}));  // Alt+F, then N

#include <QString>
#include <QStringList>

class QAction;
class QMainWindow;
class QMenu;
class QPixmap;
class QWidget;

// The titles of the menu bar's menus, in order.
QStringList MenuTitles(const QMainWindow* window);

// The item at the path, read while its menus were open (they are closed again), with its check
// mark and text; null (with a test failure) when there is none. A closed item's enabling is not
// the one shown: ask IsMenuItemEnabled.
QAction* MenuItem(const QMainWindow* window, const QStringList& path);

// Whether the item at the path shows enabled while its menu is open. False (with a test failure)
// when it is missing.
bool IsMenuItemEnabled(const QMainWindow* window, const QStringList& path);

// Opens the menus of the path with the mouse and clicks the item. False (with a test failure)
// when it is missing or disabled; its menus are closed then.
bool ChooseMenuItem(const QMainWindow* window, const QStringList& path);

// Chooses the item with the keys its texts underline: Alt and the title's letter on the focus
// widget of the window (made active), then each item's letter in its open menu. False (with a
// test failure) when an item is missing, disabled or has no letter.
bool ChooseMenuItemByKeys(const QMainWindow* window, const QStringList& path);

// A window manager gives the activation back to the window a menu opened over once the menu
// closed; the offscreen platform leaves it with the closed menu. Activates the window again when
// no shown window is active (a window the chosen item opened keeps the activation).
void ActivateAfterMenu(QWidget* window);

// A click into a window that is not the active one activates it first; the window system delivers
// that late on a loaded machine, and an activation that arrives while a menu is open closes the
// menu. Activates the shown window and waits until it is active.
void ActivateForClick(QWidget* window);

// The texts of a menu's items as shown (separators left out), while it was open.
QStringList MenuItemTexts(QMenu* menu);

// The window with the menus of the path open over it, each below or beside the item it opens
// from, as a person sees them; the menus close again afterwards.
QPixmap PictureWithMenusOpen(QMainWindow* window, const QStringList& path);
