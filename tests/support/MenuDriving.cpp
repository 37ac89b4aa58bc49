#include "MenuDriving.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "DialogDriving.h"
#include "Waiting.h"

namespace {

QString Shown(const QAction* action) {
    return action->text().section(u'\t', 0, 0);
}

QString PathText(const QStringList& path) {
    return path.join(QStringLiteral(" → "));
}

QAction* Find(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions)
        if (!action->isSeparator() && action->isVisible() && Shown(action) == text) return action;
    return nullptr;
}

bool WaitShown(QMenu* menu) {
    return QTest::qWaitFor([menu] { return menu->isVisible(); }, kEffectWaitMs);
}

// The menus a walk along a path opened, outermost first, and the item it reached in the
// innermost one (null when the path broke off: a failure was added).
struct OpenMenus {
    QList<QMenu*> menus;
    QAction* item = nullptr;
};

// Closes the menus innermost first, as a person leaves them: a closed menu may give its items
// another state (the main frame enables them again, so that their keys reach the router).
void Close(const QList<QMenu*>& menus) {
    for (qsizetype i = menus.size() - 1; i >= 0; --i)
        if (menus[i]->isVisible()) menus[i]->hide();
}

void Missing(const QMainWindow* window, const QStringList& path, const char* why = nullptr) {
    ADD_FAILURE() << "no menu item " << PathText(path).toStdString() << " (the menus are "
                  << MenuTitles(window).join(u' ').toStdString() << ")"
                  << (why ? std::string(": ") + why : std::string());
}

// Clicks the item of the shown menu bar or menu at its centre.
template <typename Widget>
bool ClickItem(Widget* widget, QAction* item) {
    const QRect box = widget->actionGeometry(item);
    if (box.isEmpty() || !widget->rect().contains(box.center())) return false;
    QTest::mouseClick(widget, Qt::LeftButton, {}, box.center());
    return true;
}

// Opens the menus of the path by clicking the title in the menu bar and each submenu's item in
// its menu; the last item is found in its open menu but not clicked (when it holds a menu, that
// menu is opened too).
OpenMenus OpenByMouse(const QMainWindow* window, const QStringList& path) {
    OpenMenus open;
    if (path.isEmpty()) return open;
    if (!window->isVisible()) {
        ADD_FAILURE() << "the window with the menu " << PathText(path).toStdString()
                      << " is not shown";
        return open;
    }
    ActivateForClick(const_cast<QMainWindow*>(window));
    QMenuBar* bar = window->menuBar();
    QAction* reached = Find(bar->actions(), path.front());
    for (qsizetype level = 0;; ++level) {
        if (!reached) {
            Missing(window, path);
            break;
        }
        QMenu* menu = reached->menu();
        if (menu) {
            const bool clicked =
                level == 0 ? ClickItem(bar, reached) : ClickItem(open.menus.back(), reached);
            if (!clicked || !WaitShown(menu)) {
                Missing(window, path, "its menu did not open");
                break;
            }
            open.menus << menu;
        }
        if (level + 1 == path.size()) {
            open.item = reached;
            break;
        }
        reached = menu ? Find(menu->actions(), path[level + 1]) : nullptr;
    }
    if (!open.item) Close(open.menus);
    return open;
}

// The key letter a text underlines ("文件(&F)": F), or a null character.
QChar KeyLetter(const QString& text) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty()) return {};
    return QChar(mnemonic[0].key()).toLower();
}

}  // namespace

QStringList MenuTitles(const QMainWindow* window) {
    QStringList titles;
    for (const QAction* action : window->menuBar()->actions()) titles << Shown(action);
    return titles;
}

QAction* MenuItem(const QMainWindow* window, const QStringList& path) {
    const OpenMenus open = OpenByMouse(window, path);
    Close(open.menus);
    ActivateAfterMenu(const_cast<QMainWindow*>(window));
    return open.item;
}

bool IsMenuItemEnabled(const QMainWindow* window, const QStringList& path) {
    const OpenMenus open = OpenByMouse(window, path);
    const bool enabled = open.item && open.item->isEnabled();
    Close(open.menus);
    ActivateAfterMenu(const_cast<QMainWindow*>(window));
    return enabled;
}

bool ChooseMenuItem(const QMainWindow* window, const QStringList& path) {
    const OpenMenus open = OpenByMouse(window, path);
    const struct Leave {
        QWidget* window;
        ~Leave() { ActivateAfterMenu(window); }
    } leave{const_cast<QMainWindow*>(window)};
    if (!open.item) return false;
    if (open.item->menu() || open.menus.isEmpty()) {
        ADD_FAILURE() << "the menu item " << PathText(path).toStdString()
                      << " opens a menu, it runs nothing";
        Close(open.menus);
        return false;
    }
    if (!open.item->isEnabled()) {
        ADD_FAILURE() << "the menu item " << PathText(path).toStdString() << " is disabled";
        Close(open.menus);
        return false;
    }
    // The click chooses the item: its menus close, then it runs (a dialog it opens runs here).
    if (!ClickItem(open.menus.back(), open.item)) {
        Missing(window, path, "it is outside its open menu");
        Close(open.menus);
        return false;
    }
    Close(open.menus);
    return true;
}

bool ChooseMenuItemByKeys(const QMainWindow* window, const QStringList& path) {
    if (path.size() < 2) {
        ADD_FAILURE() << "no menu item at " << PathText(path).toStdString();
        return false;
    }
    QWidget* top = const_cast<QMainWindow*>(window);
    top->activateWindow();
    if (!WaitUntilActive(top)) {
        ADD_FAILURE() << "the window did not become active";
        return false;
    }
    QList<QMenu*> open;
    const struct Leave {
        QWidget* window;
        ~Leave() { ActivateAfterMenu(window); }
    } leave{top};
    const auto fail = [&](const char* why) {
        ADD_FAILURE() << "the menu item " << PathText(path).toStdString() << ": " << why;
        Close(open);
        return false;
    };
    QAction* reached = Find(window->menuBar()->actions(), path.front());
    for (qsizetype level = 0;; ++level) {
        if (!reached) {
            Missing(window, path);
            Close(open);
            return false;
        }
        const QChar letter = KeyLetter(reached->text());
        if (letter.isNull()) return fail("a text on the way underlines no key letter");
        const bool last = level + 1 == path.size();
        if (last && (reached->menu() || !reached->isEnabled()))
            return fail(reached->menu() ? "it opens a menu" : "it is disabled");
        if (level == 0) {
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : top;
            QTest::keyClick(focus, Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        } else {
            QTest::keyClick(open.back(), letter.toLatin1());
        }
        if (last) break;
        QMenu* menu = reached->menu();
        if (!menu || !WaitShown(menu)) return fail("its menu did not open by its key");
        open << menu;
        reached = Find(menu->actions(), path[level + 1]);
    }
    Close(open);
    return true;
}

void ActivateAfterMenu(QWidget* window) {
    QCoreApplication::processEvents();
    const QWidget* active = QApplication::activeWindow();
    if (!window->isVisible() || (active && active->isVisible())) return;
    window->activateWindow();
    EXPECT_TRUE(WaitUntilActive(window)) << "the window did not become active after its menu";
}

void ActivateForClick(QWidget* window) {
    // An activation the window system has told of but not yet delivered (a menu or a list that
    // just closed) would arrive after the click and close what the click opens.
    QCoreApplication::processEvents();
    window = window->window();
    if (!window->isVisible() || QApplication::activeWindow() == window) return;
    window->activateWindow();
    EXPECT_TRUE(WaitUntilActive(window)) << "the window did not become active on a click";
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
    // The menus of the path, each told that it shows before its items are read.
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
