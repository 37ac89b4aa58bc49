#include "MenuDriving.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>

namespace {

QString Shown(const QAction* action) {
    return action->text().section(u'\t', 0, 0);
}

QAction* Find(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (!action->isSeparator() && action->isVisible() && Shown(action) == text) return action;
    return nullptr;
}

// The actions of the path, each menu told that it shows before its items are read; stops at the
// first missing one.
QList<QAction*> Walk(const QMainWindow* window, const QStringList& path) {
    QList<QAction*> walked;
    QList<QAction*> actions = window->menuBar()->actions();
    for (const QString& text : path) {
        QAction* action = Find(actions, text);
        if (!action) break;
        walked << action;
        if (QMenu* menu = action->menu()) {
            emit menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return walked;
}

// Tells the menus the walk opened that they close, the innermost first, as they do when a person
// leaves them or chooses an item: a closed menu may give its items another state (the main frame
// enables them again, so that their keys reach the router).
void Close(const QList<QAction*>& walked) {
    for (qsizetype i = walked.size() - 1; i >= 0; --i)
        if (QMenu* menu = walked[i]->menu()) emit menu->aboutToHide();
}

QAction* Last(const QMainWindow* window, const QStringList& path, const QList<QAction*>& walked) {
    if (walked.size() == path.size() && !path.isEmpty()) return walked.back();
    ADD_FAILURE() << "no menu item " << path.join(QStringLiteral(" → ")).toStdString()
                  << " (the menus are " << MenuTitles(window).join(u' ').toStdString() << ")";
    return nullptr;
}

}  // namespace

QStringList MenuTitles(const QMainWindow* window) {
    QStringList titles;
    for (const QAction* action : window->menuBar()->actions()) titles << Shown(action);
    return titles;
}

QAction* MenuItem(const QMainWindow* window, const QStringList& path) {
    const QList<QAction*> walked = Walk(window, path);
    Close(walked);
    return Last(window, path, walked);
}

bool IsMenuItemEnabled(const QMainWindow* window, const QStringList& path) {
    const QList<QAction*> walked = Walk(window, path);
    QAction* item = Last(window, path, walked);
    const bool enabled = item && item->isEnabled();
    Close(walked);
    return enabled;
}

bool ChooseMenuItem(const QMainWindow* window, const QStringList& path) {
    const QList<QAction*> walked = Walk(window, path);
    QAction* item = Last(window, path, walked);
    const bool enabled = item && item->isEnabled();
    Close(walked);
    if (item && !enabled)
        ADD_FAILURE() << "the menu item " << path.join(QStringLiteral(" → ")).toStdString()
                      << " is disabled";
    if (!enabled) return false;
    item->trigger();
    return true;
}

QStringList MenuItemTexts(QMenu* menu) {
    emit menu->aboutToShow();
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && action->isVisible()) texts << Shown(action);
    emit menu->aboutToHide();
    return texts;
}

QPixmap PictureWithMenusOpen(QMainWindow* window, const QStringList& path) {
    QPixmap picture = window->grab();
    const QList<QAction*> walked = Walk(window, path);
    QPainter painter(&picture);
    QList<QMenu*> open;
    QPoint at = window->menuBar()->mapTo(window, QPoint(0, window->menuBar()->height()));
    QWidget* opener = window->menuBar();
    for (QAction* action : walked) {
        QMenu* menu = action->menu();
        if (!menu) break;
        // Below its title in the menu bar, or right of its item in the menu above.
        if (opener == window->menuBar()) {
            at = window->menuBar()->mapTo(window,
                                          window->menuBar()->actionGeometry(action).bottomLeft());
        } else {
            const QRect item = static_cast<QMenu*>(opener)->actionGeometry(action);
            at += QPoint(opener->width() - 4, item.top());
        }
        menu->popup(window->mapToGlobal(at));
        QCoreApplication::processEvents();
        // The item the next menu opens from shows highlighted.
        const int next = walked.indexOf(action) + 1;
        if (next < walked.size()) menu->setActiveAction(walked[next]);
        painter.drawPixmap(at, menu->grab());
        open << menu;
        opener = menu;
    }
    painter.end();
    for (QMenu* menu : open) menu->hide();
    return picture;
}
