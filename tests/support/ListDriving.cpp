/*
 * Turns rows, cells and tree items into viewport points and sends synthetic mouse and key events
 * there, so the widgets react through their ordinary event handlers. List helpers take their point
 * from CellCentre on the list's active view, tree helpers from the item's rectangle. Menu commands
 * run inside a call that blocks while the menu is open, so WithPopupMenu starts a timer first and
 * drives the menu from within that call.
 */
#include "ListDriving.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "CommandDriving.h"
#include "ui/lists/ListControl.h"
#include "ui/lists/ListMenus.h"

// The point is relative to the viewport and nothing is scrolled here, so the cell must already be
// in view for a click on it to land.
QPoint CellCentre(const QAbstractItemView* view, const QModelIndex& index) {
    return view->visualRect(index).center();
}

QPoint CellCentre(const ui::ListControl& list, int row, int column) {
    const QAbstractItemView* view = list.ActiveView();
    return CellCentre(view, view->model()->index(row, column));
}

void ClickRow(ui::ListControl& list, int row, Qt::KeyboardModifiers modifiers) {
    QTest::mouseClick(list.ActiveView()->viewport(), Qt::LeftButton, modifiers,
                      CellCentre(list, row));
}

void ClickCheckBox(ui::ListControl& list, int row) {
    QAbstractItemView* view = list.ActiveView();
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    // The style places the box only for an option that claims one, and the icon shares the same
    // layout, so both features must match what the row draws.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    if (index.data(Qt::DecorationRole).isValid())
        option.features |= QStyleOptionViewItem::HasDecoration;
    const QRect box =
        view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    EXPECT_FALSE(box.isEmpty()) << "row " << row << " shows no check box";
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

void DoubleClickRow(ui::ListControl& list, int row) {
    QWidget* viewport = list.ActiveView()->viewport();
    const QPoint at = CellCentre(list, row);
    // An item view reports a double click only on the index it last saw pressed, so a plain click
    // at the same point goes first.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

namespace {

void RightClickAt(QWidget* viewport, const QPoint& at) {
    QTest::mousePress(viewport, Qt::RightButton, {}, at);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
    // Synthetic presses do not make the platform send a context-menu event, so it is sent by hand.
    // It goes last because a handler may run a menu and return only once that closes.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
}

}  // namespace

void RightClickCell(ui::ListControl& list, int row, int column) {
    RightClickAt(list.ActiveView()->viewport(), CellCentre(list, row, column));
}

void ClickItem(QTreeWidget& tree, QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers) {
    // Scrolling also expands collapsed parents, so the rectangle is read only afterwards.
    tree.scrollToItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers,
                      tree.visualItemRect(item).center());
}

void DoubleClickItem(QTreeWidget& tree, QTreeWidgetItem* item) {
    const QPoint at = tree.visualItemRect(item).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

void RightClickItem(QTreeWidget& tree, QTreeWidgetItem* item) {
    RightClickAt(tree.viewport(), tree.visualItemRect(item).center());
}

// The timer fires only if `run` enters an event loop, as a menu's exec does. Other kinds of popup
// are passed over and polling goes on.
void WithPopupMenu(const std::function<void()>& run, const std::function<void(QMenu*)>& drive) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || seen) return;
        seen = true;
        // Stopped before driving, since the driver's clicks may process events; only the first
        // menu is driven.
        poll.stop();
        drive(menu);
    });
    poll.start();
    run();
    poll.stop();
    EXPECT_TRUE(seen) << "no popup menu appeared";
}

bool ChooseMenuCommand(QMenu* menu, int id) {
    QAction* action = ui::FindMenuCommand(*menu, id);
    EXPECT_NE(action, nullptr) << "no menu item " << id;
    if (!action || !action->isEnabled()) {
        // An open menu would keep the caller of its exec blocked, so it is closed on this path
        // too.
        menu->close();
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    if (menu->isVisible()) menu->close();
    return true;
}

void RightClickList(ui::ListControl& list, int row) {
    if (row >= 0) {
        RightClickCell(list, row);
        return;
    }
    QWidget* viewport = list.ActiveView()->viewport();
    // Four pixels above the bottom edge, halfway across: a viewport of 300 by 200 gives (150,
    // 196). Rows reaching that point fail the test.
    const QPoint below(viewport->width() / 2, viewport->height() - 4);
    EXPECT_FALSE(list.ActiveView()->indexAt(below).isValid()) << "no space below the rows";
    RightClickAt(viewport, below);
}

bool ChooseListMenuCommand(ui::ListControl& list, int row, int id) {
    // Stays false when no menu appears.
    bool enabled = false;
    WithPopupMenu([&] { RightClickList(list, row); },
                  [&](QMenu* menu) { enabled = ChooseMenuCommand(menu, id); });
    return enabled;
}

void PressListKey(ui::ListControl& list, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QAbstractItemView* view = list.ActiveView();
    view->setFocus();
    QTest::keyClick(view, key, modifiers);
}

bool ChooseSelectionMenuCommand(ui::ListControl& list, int id) {
    const QList<int> rows = list.GetSelectedRows();
    if (rows.isEmpty()) {
        ADD_FAILURE() << "no row is selected for command " << id;
        return false;
    }
    return ChooseContextCommand(list.ActiveView(), id, CellCentre(list, rows.front()));
}
