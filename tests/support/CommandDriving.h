#pragma once
// Reaching a command by its id the way a person reaches it in a window: the item that carries it
// in the menu bar's menus is clicked in its opened menu, else its button on a shown toolbar, else
// the key bound to it is pressed; or the item of the context menu a right click opens.
//
//   ASSERT_TRUE(PressCommand(main, books::ID_DETAIL_OUTPUT));
//   WithModalDialog([&] { PressCommand(main, ui::ID_FILE_PAGE_SETUP); }, ...);
//   ASSERT_TRUE(ChooseContextCommand(view, forms::ID_PRINT_EVEN));

#include <QKeySequence>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <vector>

class QMainWindow;
class QMenu;
class QWidget;

namespace platform::app {
class MainFrame;
}

// The menu path of the command's first item in the window's menu bar ({"编辑(&E)", "复制(&C)"});
// empty when no menu carries it.
QStringList CommandMenuPath(const QMainWindow* window, int id);

// Chooses the command's menu item with the mouse (ChooseMenuItem); without one clicks its toolbar
// button, without that presses its key. False (with a test failure) when none of them reaches
// the command or the one that does is disabled.
bool PressCommand(const QMainWindow* window, int id);

// Clicks the command's button on a shown toolbar of the window (a document window's own toolbar
// when it is the one in front) once the program has enabled it. False (with a test failure) when
// no shown toolbar has the button or it stays disabled.
bool PressToolBarButton(const QMainWindow* window, int id);

// The key bound to the command in the window: its menu item's, else another of its actions'
// (a toolbar button's, a widget's); empty when there is none.
QKeySequence CommandKey(const QMainWindow* window, int id);

// Presses the key bound to the command on the window's focus widget, the window made active
// first. False (with a test failure) when no key is bound to it.
bool PressCommandKey(const QMainWindow* window, int id);

// Right-clicks the widget at the point (its centre when none; a scroll area's viewport takes the
// click) and runs `drive` on the context menu that opens; false when none opened. The driver closes
// the menu or chooses from it.
bool WithContextMenu(QWidget* widget, QPoint at, const std::function<void(QMenu*)>& drive);

// Right-clicks the widget at the point (its centre when none; a scroll area's viewport takes the
// click) and clicks the item with the command id in the context menu that opens. False (with a
// test failure) when no menu opens, the item is missing or disabled (the menu is closed then).
bool ChooseContextCommand(QWidget* widget, int id, QPoint at = {});

// An item of a menu as it showed while the menu was open.
struct ShownMenuItem {
    int id = 0;  // the command id its data carries
    QString text;
    bool enabled = false;
    bool checked = false;
};

// Right-clicks the widget as ChooseContextCommand does and reads the items of the context menu
// that opens (its submenus' left out), which is then closed unchosen. Empty (with a test failure)
// when no menu opens.
std::vector<ShownMenuItem> ReadContextMenu(QWidget* widget, QPoint at = {});

// The item with the command id of the context menu the widget opens (ReadContextMenu); an empty
// item (with a test failure) when the menu has none.
ShownMenuItem ReadContextMenuItem(QWidget* widget, int id, QPoint at = {});

// The command as the window shows it: its item in the menu bar's menus, read while its menu is
// open; without one its button on a shown toolbar, as the program last set it (the buttons take
// their state while the program is idle: wait for the state expected). An empty item (with a
// test failure) when neither shows the command.
ShownMenuItem ReadCommand(const QMainWindow* window, int id);

// Waits until every button of the frame's own toolbars shows the state the program gives its
// command: the buttons take it while the program is idle. FALSE (with a test failure) when one
// never does.
bool WaitForToolBarStates(const platform::app::MainFrame* frame);
