/*
 * Stores each command id in its action's data and reads it back from there, so menus can be
 * searched by id.
 */
#include "platform/app/CommandAction.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace platform::app {

QAction* CreateCommandAction(int id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setData(id);
    const qsizetype tab = text.indexOf(u'\t');
    // The tab itself is skipped: in "Copy\tCtrl+C" it is at 4, and the shortcut is read from 5.
    if (tab >= 0) action->setShortcut(QKeySequence(text.mid(tab + 1)));
    return action;
}

QAction* AddCommand(QMenu* menu, int id, const QString& text) {
    QAction* action = CreateCommandAction(id, text, menu);
    menu->addAction(action);
    return action;
}

int CommandIdOf(const QAction* action) {
    if (!action || action->isSeparator() || action->menu()) return -1;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : -1;
}

QAction* FindCommandAction(const QMenu* menu, int id) {
    if (!menu) return nullptr;
    for (QAction* action : menu->actions()) {
        if (CommandIdOf(action) == id) return action;
        // Depth first: a submenu's items are tried before the entries after it, and plain items
        // pass a null menu.
        if (QAction* inner = FindCommandAction(action->menu(), id)) return inner;
    }
    return nullptr;
}

}  // namespace platform::app
