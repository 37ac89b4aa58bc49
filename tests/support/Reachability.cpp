/*
 * Gathers command ids from menus, toolbars, shortcuts and context menus into sets, and compares
 * them with the ids that command targets know. ReachableCommands unites the four gatherers;
 * Unreachable subtracts its result and the allowed ids from what HandledCommands found. The rest
 * checks keys: ShownKeys and MenuBarKeys read those that menu items show, PressKeys presses them,
 * and AmbiguousShortcuts records Qt's warnings meanwhile. The recorder keeps its state in this
 * file's globals, as a Qt message handler is a plain function without an object.
 */
#include "tests/support/Reachability.h"

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "platform/app/CommandAction.h"
#include "platform/app/CommandTarget.h"
#include "tests/support/DialogDriving.h"

namespace {

// Recurses through submenus. An item that opens a submenu adds only what lies inside it, not an id
// of its own. Disabled and hidden items count too, and a negative id marks an item without a
// command.
void AddMenu(const QMenu* menu, CommandSet& ids) {
    if (!menu) return;
    for (const QAction* action : menu->actions()) {
        if (action->menu()) {
            AddMenu(action->menu(), ids);
        } else if (const int id = platform::app::CommandIdOf(action); id >= 0) {
            ids.insert(id);
        }
    }
}

void AddKeys(const QMenu* menu, std::vector<ShownKey>& keys) {
    if (!menu) return;
    for (const QAction* action : menu->actions()) {
        if (action->menu()) {
            AddKeys(action->menu(), keys);
            continue;
        }
        // "复制(&C)\tCtrl+C" has its tab at 6: the first 6 characters are the item, those from 7 on
        // the key.
        const qsizetype tab = action->text().indexOf(u'\t');
        if (action->isSeparator() || tab < 0) continue;
        // The menus write Page Up and Page Down as the keyboard labels them.
        QString shown = action->text().mid(tab + 1);
        shown.replace(QStringLiteral("PaUp"), QStringLiteral("PgUp"));
        shown.replace(QStringLiteral("PaDn"), QStringLiteral("PgDown"));
        keys.push_back(
            {platform::app::CommandIdOf(action), action->text().left(tab), QKeySequence(shown)});
    }
}

// Qt may call a message handler from whichever thread logs, so the list is touched only under this
// lock.
QMutex ambiguousLock;
QStringList ambiguousKeys;
QtMessageHandler previousHandler = nullptr;

// Keeps what follows the marker, so "Ambiguous shortcut overload: Ctrl+C" adds "Ctrl+C". Each
// message, matched or not, still goes on to the handler installed before.
void CatchAmbiguous(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    static const QString marker = QStringLiteral("Ambiguous shortcut overload: ");
    if (const qsizetype at = text.indexOf(marker); at >= 0) {
        QMutexLocker locker(&ambiguousLock);
        ambiguousKeys << text.mid(at + marker.size()).trimmed();
    }
    if (previousHandler) previousHandler(type, context, text);
}

// The window itself must really be on the screen. A widget inside it counts when neither it nor a
// parent below the window is hidden, so a toolbar in a hidden child frame is left out.
bool IsShownIn(const QWidget* widget, const QWidget* window) {
    return widget == window ? window->isVisible() : widget->isVisibleTo(window);
}

}  // namespace

CommandSet MenuCommands(const QMenu* menu) {
    CommandSet ids;
    AddMenu(menu, ids);
    return ids;
}

CommandSet MenuBarCommands(const QMainWindow* window) {
    CommandSet ids;
    for (const QAction* top : window->menuBar()->actions()) {
        if (top->menu()) {
            // A top-level item without a menu is a command by itself.
            AddMenu(top->menu(), ids);
        } else if (const int id = platform::app::CommandIdOf(top); id >= 0) {
            ids.insert(id);
        }
    }
    return ids;
}

CommandSet ToolBarCommands(const QWidget* window) {
    CommandSet ids;
    for (const QToolBar* bar : window->findChildren<QToolBar*>()) {
        if (!IsShownIn(bar, window)) continue;
        // A button hidden in a shown toolbar is left out; a disabled one still counts.
        for (const QAction* action : bar->actions())
            if (const int id = platform::app::CommandIdOf(action); id >= 0 && action->isVisible())
                ids.insert(id);
    }
    return ids;
}

CommandSet ShortcutCommands(const QWidget* window) {
    CommandSet ids;
    // findChildren gives only descendants, so the window, which may carry actions itself, is put
    // in first.
    QList<const QWidget*> widgets{window};
    for (const QWidget* child : window->findChildren<QWidget*>()) widgets.append(child);
    for (const QWidget* widget : widgets) {
        // A menu's actions work by their keys while the menu is in the shown menu bar; those
        // are counted as menu items.
        if (qobject_cast<const QMenu*>(widget) || !IsShownIn(widget, window)) continue;
        for (const QAction* action : widget->actions())
            if (const int id = platform::app::CommandIdOf(action);
                id >= 0 && !action->shortcut().isEmpty())
                ids.insert(id);
    }
    return ids;
}

// A menu run with exec() blocks inside sendEvent. The timer fires in that menu's own event loop,
// reads the items and closes the menu, which lets sendEvent return. Without it the test would hang
// there.
CommandSet ContextMenuCommands(QWidget* widget) {
    CommandSet ids;
    bool opened = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Only the first popup is read; later ticks leave everything alone.
        if (!menu || opened) return;
        opened = true;
        AddMenu(menu, ids);
        menu->close();
    });
    poll.start();
    // A scroll area takes a right click on its viewport, as the mouse gives it.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    const QPoint centre = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, widget->mapToGlobal(centre));
    QApplication::sendEvent(widget, &event);
    poll.stop();
    return ids;
}

CommandSet ReachableCommands(QMainWindow* window, const QList<QWidget*>& contextMenuOwners) {
    CommandSet ids = MenuBarCommands(window);
    ids.merge(ToolBarCommands(window));
    ids.merge(ShortcutCommands(window));
    // Null owners are skipped, so a caller may pass a view that does not exist.
    for (QWidget* owner : contextMenuOwners)
        if (owner) ids.merge(ContextMenuCommands(owner));
    return ids;
}

CommandSet HandledCommands(const std::vector<platform::app::CommandTarget*>& targets) {
    // Command ids are 16-bit numbers: asking every one is quick and needs nothing of the maps.
    constexpr int kCommandIds = 0x10000;
    CommandSet ids;
    for (const platform::app::CommandTarget* target : targets)
        if (target)
            for (int id = 0; id < kCommandIds; ++id)
                if (target->Commands().Knows(id)) ids.insert(id);
    return ids;
}

// Handled {1, 2, 3} with reachable {1} and allowed {3} leaves {2}.
CommandSet Unreachable(const CommandSet& handled, const CommandSet& reachable,
                       const CommandSet& allowed) {
    CommandSet missing;
    for (const int id : handled)
        if (!reachable.count(id) && !allowed.count(id)) missing.insert(id);
    return missing;
}

std::string ListCommands(const CommandSet& ids) {
    std::string text;
    for (const int id : ids) {
        if (!text.empty()) text += ", ";
        text += std::to_string(id);
    }
    return text;
}

std::vector<ShownKey> ShownKeys(const QMenu* menu) {
    std::vector<ShownKey> keys;
    AddKeys(menu, keys);
    return keys;
}

std::vector<ShownKey> MenuBarKeys(const QMainWindow* window) {
    std::vector<ShownKey> keys;
    for (const QAction* top : window->menuBar()->actions()) AddKeys(top->menu(), keys);
    return keys;
}

// One at a time: a second one would save CatchAmbiguous as its own previous handler, which would
// then call itself without end. Clearing the list drops the keys of an earlier recorder.
AmbiguousShortcuts::AmbiguousShortcuts() {
    QMutexLocker locker(&ambiguousLock);
    ambiguousKeys.clear();
    previousHandler = qInstallMessageHandler(CatchAmbiguous);
}

AmbiguousShortcuts::~AmbiguousShortcuts() {
    qInstallMessageHandler(previousHandler);
    previousHandler = nullptr;
}

QStringList AmbiguousShortcuts::Keys() const {
    QMutexLocker locker(&ambiguousLock);
    return ambiguousKeys;
}

// A dialog run with exec() holds keyClick until it ends, so the timer cancels it from within the
// dialog's loop. Without an active window Qt would not run the shortcuts, hence the wait before
// the first key.
QStringList PressKeys(QWidget* focus, const QKeySequence& keys) {
    QWidget* window = focus->window();
    window->activateWindow();
    if (!WaitUntilActive(window)) {
        ADD_FAILURE() << "the window did not become active";
        return {};
    }
    focus->setFocus();
    QStringList opened;
    QPointer<QWidget> current;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog still closing at the next tick is not listed twice. The QPointer turns null
        // when the dialog is deleted, so a new one at the same address is still noticed.
        if (!modal || !modal->isVisible() || modal == current.data()) return;
        current = modal;
        opened << QString::fromLatin1(modal->metaObject()->className());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll.start();
    for (int i = 0; i < keys.count(); ++i) {
        // Looked up anew for each key of a sequence, as the key before may have moved the focus;
        // the given widget serves when nothing has it.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : focus;
        const QKeyCombination key = keys[i];
        QTest::keyClick(target, key.key(), key.keyboardModifiers());
    }
    poll.stop();
    return opened;
}
