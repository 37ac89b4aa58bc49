// The drop-down list: Down opens the list instead of stepping, and closing the list is announced
// whether or not the choice changed.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/DropDownList.h"

TEST(DropDownList, DownOpensTheListAndClosingIsAnnounced) {
    ui::DropDownList list;
    list.addItems({"1", "2", "3"});
    list.setCurrentIndex(0);
    ShowActive(&list);
    QSignalSpy closed(&list, &ui::DropDownList::closedUp);
    QTest::keyClick(&list, Qt::Key_Down);
    QTRY_VERIFY(list.view()->isVisible());
    EXPECT_EQ(list.currentIndex(), 0);
    list.hidePopup();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(list.currentIndex(), 0);
}

// Hiding or destroying the window hides a closed list as well: that is no choice, and a dialog
// being destroyed must not be called back.
TEST(DropDownList, HidingTheWindowWithTheListClosedAnnouncesNothing) {
    QWidget window;
    auto* list = new ui::DropDownList(&window);
    list->addItems({"1", "2"});
    ShowActive(&window);
    QSignalSpy closed(list, &ui::DropDownList::closedUp);
    window.hide();
    EXPECT_EQ(closed.count(), 0);
}
