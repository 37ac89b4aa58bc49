#pragma once
// What a person can reach in a window, as command ids, and what the window's command targets
// handle, so that a test finds handled commands that no menu item, toolbar button, context-menu
// entry or key reaches:
//
//   const CommandSet reachable = ReachableCommands(mainFrame, {view});
//   const CommandSet handled = HandledCommands(mainFrame->CommandRoute());
//   EXPECT_EQ(Unreachable(handled, reachable, allowed), CommandSet{});
//
// Only items that carry a command id count (platform::app::CommandIdOf). Keys a widget handles
// in its own key handler are not seen: a test lists such commands among the allowed ones.

#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <set>
#include <string>
#include <vector>

class QMainWindow;
class QMenu;
class QWidget;

namespace platform::app {
class CommandTarget;
}

using CommandSet = std::set<int>;

// The command items of the menu and its submenus.
CommandSet MenuCommands(const QMenu* menu);
// The command items of the menus the window's menu bar shows now (a document window's menus
// while one is active), with their submenus.
CommandSet MenuBarCommands(const QMainWindow* window);
// The command buttons of every toolbar in the window (its child frames' included) that is shown.
CommandSet ToolBarCommands(const QWidget* window);
// The command actions with a shortcut attached to a shown widget of the window.
CommandSet ShortcutCommands(const QWidget* window);
// Right-clicks the widget (a context-menu event at its centre; a scroll area's at its viewport's)
// and reads the command items of the popup menu it opens, which is then closed unchosen; empty when
// no menu opens.
CommandSet ContextMenuCommands(QWidget* widget);

// All of the above: the window's menu bar, toolbars and shortcuts, and the context menus of
// the given widgets.
CommandSet ReachableCommands(QMainWindow* window, const QList<QWidget*>& contextMenuOwners = {});

// The ids the targets' command maps know (with a handler, or deciding the state of a command a
// later target runs).
CommandSet HandledCommands(const std::vector<platform::app::CommandTarget*>& targets);

// The handled commands that are neither reachable nor allowed.
CommandSet Unreachable(const CommandSet& handled, const CommandSet& reachable,
                       const CommandSet& allowed = {});

// "43302, 43317" for a failure message.
std::string ListCommands(const CommandSet& ids);

// A key a menu item shows after its tab ("复制(&C)\tCtrl+C"), with the item's command.
struct ShownKey {
    int id = -1;
    QString item;  // the item's text before the tab
    QKeySequence keys;
};
// The keys the items of the menu and its submenus show.
std::vector<ShownKey> ShownKeys(const QMenu* menu);
// The keys the items of the menus the window's menu bar shows now.
std::vector<ShownKey> MenuBarKeys(const QMainWindow* window);

// Collects Qt's "Ambiguous shortcut overload" warnings while it lives: a key bound twice in one
// window runs neither command.
class AmbiguousShortcuts {
public:
    AmbiguousShortcuts();
    ~AmbiguousShortcuts();
    AmbiguousShortcuts(const AmbiguousShortcuts&) = delete;
    AmbiguousShortcuts& operator=(const AmbiguousShortcuts&) = delete;

    // The keys Qt named, in the order it warned of them.
    QStringList Keys() const;
};

// Gives the widget the focus in its window, made active again (a closed dialog leaves no window
// active on the offscreen platform), and presses the keys on the focus widget, as a person presses
// them; every modal dialog that opens meanwhile is cancelled. The class names of those dialogs, in
// the order they opened.
QStringList PressKeys(QWidget* focus, const QKeySequence& keys);
