/*
 * Finds the item, button or key that carries a command id in a Qt window and drives it with
 * simulated mouse and key events, or reads back how it looks. PressCommand looks in the menu bar
 * first, then on the shown toolbars, then among the bound keys. The context menu functions share
 * WithContextMenu, which drives the popup from a timer because a menu may hold the event that
 * opened it until it closes. Failures are reported to the running test as well as returned, so the
 * calls belong inside a gtest test with a live QApplication.
 */
#include "CommandDriving.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "DialogDriving.h"
#include "MenuDriving.h"
#include "Waiting.h"
#include "platform/app/CommandAction.h"
#include "platform/app/MainFrame.h"

namespace {

// Menu texts may carry a shortcut after a tab: "Copy\tCtrl+C" gives "Copy". Paths are built from
// this shortened text.
QString ItemText(const QAction* action) {
    return action->text().section(u'\t', 0, 0);
}

// The texts of the path from the menu down to the command's first visible item.
bool FindPath(const QMenu* menu, int id, QStringList& path) {
    // Depth-first search in display order, so the first visible item with the id wins. Hidden
    // items are skipped together with their submenus.
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        if (const QMenu* inner = action->menu()) {
            path << ItemText(action);
            if (FindPath(inner, id, path)) return true;
            // The submenu did not hold the command, so its title comes off again. On a false
            // return the path is as the caller passed it.
            path.removeLast();
        } else if (platform::app::CommandIdOf(action) == id) {
            path << ItemText(action);
            return true;
        }
    }
    return false;
}

// Whether the widget is in a document window behind the active one, where a person does not
// see it.
bool IsBehind(const QWidget* widget) {
    // The nearest enclosing document window decides. A widget outside every document window, such
    // as a toolbar of the main frame, is never behind.
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (const auto* sub = qobject_cast<const QMdiSubWindow*>(at))
            return sub->mdiArea() && sub->mdiArea()->currentSubWindow() != sub;
    return false;
}

// Sets *bar only when a button is found; on nullptr the caller's value stays as it was.
QAction* ToolBarButton(const QMainWindow* window, int id, QToolBar** bar) {
    for (QToolBar* toolBar : window->findChildren<QToolBar*>()) {
        if (!toolBar->isVisibleTo(const_cast<QMainWindow*>(window)) || IsBehind(toolBar)) continue;
        for (QAction* action : toolBar->actions()) {
            if (platform::app::CommandIdOf(action) != id || !action->isVisible()) continue;
            *bar = toolBar;
            return action;
        }
    }
    return nullptr;
}

QKeySequence MenuKey(const QMenu* menu, int id) {
    QAction* action = platform::app::FindCommandAction(menu, id);
    return action ? action->shortcut() : QKeySequence();
}

// The command's item in the menu or its submenus (its id is its data).
QAction* ContextItem(const QMenu* menu, int id, QList<QAction*>& openers) {
    // On a hit, openers holds the submenu items to click, outermost first. It is empty for an item
    // directly in the menu, and a branch without the command removes its own opener again.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        if (QMenu* inner = action->menu()) {
            openers << action;
            if (QAction* found = ContextItem(inner, id, openers)) return found;
            openers.removeLast();
        } else if (action->data().toInt() == id) {
            return action;
        }
    }
    return nullptr;
}

bool ClickIn(QMenu* menu, QAction* action) {
    const QRect box = menu->actionGeometry(action);
    // An item that the menu has not laid out has an empty rectangle, so there is no point to
    // click.
    if (box.isEmpty()) return false;
    QTest::mouseClick(menu, Qt::LeftButton, {}, box.center());
    return true;
}

}  // namespace

QStringList CommandMenuPath(const QMainWindow* window, int id) {
    // A window without a menu bar has no menus (asking for its menuBar() would give it one).
    const auto* bar = qobject_cast<const QMenuBar*>(window->menuWidget());
    if (!bar) return {};
    QStringList path;
    for (const QAction* title : bar->actions()) {
        if (!title->menu() || !title->isVisible()) continue;
        // The path starts afresh for each title, so nothing is left over from a menu that lacked
        // the command.
        path = {ItemText(title)};
        if (FindPath(title->menu(), id, path)) return path;
    }
    return {};
}

bool PressCommand(const QMainWindow* window, int id) {
    const QStringList path = CommandMenuPath(window, id);
    // The first route found is final: if the menu item cannot be chosen, the toolbar button and
    // the key are not tried in its place.
    if (!path.isEmpty()) return ChooseMenuItem(window, path);
    QToolBar* bar = nullptr;
    if (ToolBarButton(window, id, &bar)) return PressToolBarButton(window, id);
    if (!CommandKey(window, id).isEmpty()) return PressCommandKey(window, id);
    ADD_FAILURE() << "no menu item, toolbar button or key reaches command " << id
                  << " (the menus are " << MenuTitles(window).join(u' ').toStdString() << ")";
    return false;
}

bool PressToolBarButton(const QMainWindow* window, int id) {
    QToolBar* bar = nullptr;
    QAction* button = ToolBarButton(window, id, &bar);
    if (!button) {
        ADD_FAILURE() << "no shown toolbar has a button for command " << id;
        return false;
    }
    // The buttons take their state while the program is idle.
    if (!QTest::qWaitFor([button] { return button->isEnabled(); }, kEffectWaitMs)) {
        ADD_FAILURE() << "the toolbar button of command " << id << " is disabled";
        return false;
    }
    ActivateForClick(bar);
    QTest::mouseClick(bar->widgetForAction(button), Qt::LeftButton);
    return true;
}

QKeySequence CommandKey(const QMainWindow* window, int id) {
    // The keys of menu items take precedence; the window's other actions are searched only when no
    // menu gives a key.
    if (const auto* bar = qobject_cast<const QMenuBar*>(window->menuWidget()))
        for (const QAction* title : bar->actions())
            if (const QKeySequence key = MenuKey(title->menu(), id); !key.isEmpty()) return key;
    for (const QAction* action : window->findChildren<QAction*>())
        if (platform::app::CommandIdOf(action) == id && !action->shortcut().isEmpty())
            return action->shortcut();
    return {};
}

bool PressCommandKey(const QMainWindow* window, int id) {
    const QKeySequence keys = CommandKey(window, id);
    if (keys.isEmpty()) {
        ADD_FAILURE() << "no key is bound to command " << id;
        return false;
    }
    auto* top = const_cast<QMainWindow*>(window);
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        if (!WaitUntilActive(top)) {
            ADD_FAILURE() << "the window did not become active";
            return false;
        }
    }
    // A key sequence can have several strokes: Ctrl+K, Ctrl+C has a count of 2 and is sent as two
    // clicks. The focus is looked up anew for each, since the first stroke may move it.
    for (int i = 0; i < keys.count(); ++i) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : top;
        QTest::keyClick(focus, keys[i].key(), keys[i].keyboardModifiers());
    }
    return true;
}

bool WithContextMenu(QWidget* widget, QPoint at, const std::function<void(QMenu*)>& drive) {
    // A scroll area takes a right click on its viewport, as the mouse gives it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    // The default point is (0, 0), which counts as null, so asking for the top left corner also
    // gives the centre.
    if (at.isNull()) at = widget->rect().center();
    bool opened = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || opened) return;
        // Set before the driver runs, because a driver that waits processes events, and the same
        // popup or a submenu must not start it a second time.
        opened = true;
        poll.stop();
        drive(menu);
    });
    ActivateForClick(widget);
    // The timer has to run before the event is sent: a menu run with exec() keeps sendEvent from
    // returning, and only the timer, firing in the menu's own event loop, can reach it.
    poll.start();
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    poll.stop();
    ActivateAfterMenu(widget->window());
    return opened;
}

bool ChooseContextCommand(QWidget* widget, int id, QPoint at) {
    bool chosen = false;
    const bool opened = WithContextMenu(widget, at, [&](QMenu* menu) {
        QList<QAction*> openers;
        QAction* item = ContextItem(menu, id, openers);
        // The chain of opened menus, innermost last. For an item in one submenu it grows from
        // {menu} to {menu, submenu}, and the item is clicked in the last one.
        QList<QMenu*> open{menu};
        if (!item) {
            ADD_FAILURE() << "no context menu item " << id;
        } else {
            for (QAction* opener : openers) {
                if (!ClickIn(open.back(), opener) ||
                    !QTest::qWaitFor([opener] { return opener->menu()->isVisible(); },
                                     kEffectWaitMs)) {
                    ADD_FAILURE() << "the context submenu of item " << id << " did not open";
                    // Clearing the item skips both the disabled check and the click below, leaving
                    // only the closing of the menus.
                    item = nullptr;
                    break;
                }
                open << opener->menu();
            }
        }
        if (item && !item->isEnabled()) {
            ADD_FAILURE() << "the context menu item " << id << " is disabled";
        } else if (item) {
            chosen = ClickIn(open.back(), item);
            if (!chosen) ADD_FAILURE() << "the context menu item " << id << " is not shown";
        }
        // A greyed item leaves its menu open: it is closed, as a person leaves it.
        for (qsizetype i = open.size() - 1; i >= 0; --i)
            if (open[i]->isVisible()) open[i]->close();
    });
    if (!opened) ADD_FAILURE() << "no context menu opened for command " << id;
    return chosen;
}

std::vector<ShownMenuItem> ReadContextMenu(QWidget* widget, QPoint at) {
    std::vector<ShownMenuItem> items;
    const bool opened = WithContextMenu(widget, at, [&](QMenu* menu) {
        for (const QAction* action : menu->actions())
            if (!action->isSeparator() && action->isVisible() && !action->menu())
                items.push_back({action->data().toInt(), ItemText(action), action->isEnabled(),
                                 action->isChecked()});
        // Closing the menu lets the right click that opened it return; the items were copied
        // before that.
        menu->close();
    });
    if (!opened) ADD_FAILURE() << "no context menu opened";
    return items;
}

ShownMenuItem ReadContextMenuItem(QWidget* widget, int id, QPoint at) {
    // When several items carry the id, the first one is returned.
    for (const ShownMenuItem& item : ReadContextMenu(widget, at))
        if (item.id == id) return item;
    ADD_FAILURE() << "no context menu item " << id;
    return {};
}

ShownMenuItem ReadCommand(const QMainWindow* window, int id) {
    if (const QStringList path = CommandMenuPath(window, id); !path.isEmpty()) {
        // A closed menu's items are all enabled, so that their keys work: the enabling is read
        // while the menu is open.
        const bool enabled = IsMenuItemEnabled(window, path);
        // The enabled state was taken from the opened menu above; the text and the check mark come
        // from the action itself.
        const QAction* item = MenuItem(window, path);
        if (!item) return {};
        return {id, ItemText(item), enabled, item->isChecked()};
    }
    // Without a menu item the tooltip stands in for the text, and the states are read as they are
    // now, with no waiting.
    QToolBar* bar = nullptr;
    if (const QAction* button = ToolBarButton(window, id, &bar))
        return {id, button->toolTip(), button->isEnabled(), button->isChecked()};
    ADD_FAILURE() << "no menu item or toolbar button shows command " << id;
    return {};
}

bool WaitForToolBarStates(const platform::app::MainFrame* frame) {
    const auto caughtUp = [frame] {
        for (const QToolBar* bar : frame->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            for (const QAction* action : bar->actions()) {
                // Actions with a negative id are passed over. The others, on hidden toolbars too,
                // are compared by enabled state alone, not by check mark.
                const int id = platform::app::CommandIdOf(action);
                if (id >= 0 && action->isEnabled() != frame->QueryCommandState(id).IsEnabled())
                    return false;
            }
        return true;
    };
    const bool shown = QTest::qWaitFor(caughtUp, kEffectWaitMs);
    EXPECT_TRUE(shown) << "a toolbar button never took its command's state";
    return shown;
}
