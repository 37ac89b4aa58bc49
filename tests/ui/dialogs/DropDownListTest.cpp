// The drop-down list: Down opens the list instead of stepping, and closing the list is announced
// whether or not the choice changed, once the choice made in the list is the current one.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include "tests/support/ComboDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Waiting.h"
#include "ui/dialogs/DropDownList.h"

namespace {

const QStringList kMonths = {"",       "一  月", "二  月", "三  月", "四  月", "五  月", "六  月",
                             "七  月", "八  月", "九  月", "十  月", "十一月", "十二月"};

}  // namespace

TEST(DropDownList, DownOpensTheListAndClosingIsAnnounced) {
    ui::DropDownList list;
    list.addItems({"1", "2", "3"});
    list.setCurrentIndex(0);
    ShowActive(&list);
    QSignalSpy closed(&list, &ui::DropDownList::closedUp);
    QTest::keyClick(&list, Qt::Key_Down);
    QTRY_VERIFY(list.view()->isVisible());
    EXPECT_EQ(list.currentIndex(), 0);
    QTest::keyClick(list.view(), Qt::Key_Escape);
    QTRY_COMPARE(closed.count(), 1);
    EXPECT_FALSE(list.view()->isVisible());
    EXPECT_EQ(list.currentIndex(), 0);
}

// Whoever acts on the announcement reads the choice the user made in the list: the item clicked,
// the item walked to and taken with Return or Enter, whichever key opened the list; Escape keeps
// the choice there was and is announced all the same. The list is long enough to scroll.
TEST(DropDownList, TheAnnouncedChoiceIsTheOneMadeInTheList) {
    const struct {
        const char* way;
        int start;
        int row;
        bool mouse;
        QKeyCombination open;
        Qt::Key close;
        int announced;
    } cases[] = {
        {"click an earlier item", 12, 2, true, {}, {}, 2},
        {"click a later item", 0, 11, true, {}, {}, 11},
        {"click the current item", 5, 5, true, {}, {}, 5},
        {"Down, arrows, Return", 12, 2, false, Qt::Key_Down, Qt::Key_Return, 2},
        {"Alt+Down, arrows, Enter", 1, 4, false, Qt::AltModifier | Qt::Key_Down, Qt::Key_Enter, 4},
        {"F4, arrows, Return", 3, 0, false, Qt::Key_F4, Qt::Key_Return, 0},
        {"F4, arrows, Escape", 12, 2, false, Qt::Key_F4, Qt::Key_Escape, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        QWidget window;
        auto* list = new ui::DropDownList(&window);
        list->addItems(kMonths);
        list->setCurrentIndex(c.start);
        ShowActive(&window);
        QList<int> announced;
        QObject::connect(list, &ui::DropDownList::closedUp,
                         [&] { announced << list->currentIndex(); });
        if (c.mouse)
            ClickListItem(list, c.row);
        else
            ChooseListItemByKeys(list, c.row, c.open, c.close);
        QTRY_COMPARE(announced, QList<int>{c.announced});
        EXPECT_FALSE(list->view()->isVisible());
        EXPECT_EQ(list->currentIndex(), c.announced);
    }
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
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(closed.count(), 0);
}

// A window destroyed while its list is open takes the list with it: nobody hears of the closing.
TEST(DropDownList, AWindowDestroyedWithItsListOpenIsNotCalledBack) {
    auto* window = new QWidget;
    auto* list = new ui::DropDownList(window);
    list->addItems(kMonths);
    ShowActive(window);
    QTest::keyClick(list, Qt::Key_F4);
    QTRY_VERIFY(list->view()->isVisible());
    int calls = 0;
    QObject receiver;
    QObject::connect(list, &ui::DropDownList::closedUp, &receiver, [&] { ++calls; });
    const QPointer<ui::DropDownList> gone = list;
    delete window;
    EXPECT_TRUE(gone.isNull());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(calls, 0);
}
