// The please-wait popup and its wait cursor last exactly as long as the scope.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include "tests/support/DialogDriving.h"
#include "ui/dialogs/CWaitPopup.h"

TEST(CWaitPopup, ShowsThePictureAndTheWaitCursorForTheScope) {
    {
        CWaitPopup wait;
        ASSERT_NE(wait.Window(), nullptr);
        EXPECT_TRUE(wait.Window()->isVisible());
        EXPECT_EQ(wait.Window()->objectName(), QStringLiteral("802"));
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);

        wait.Hide();
        EXPECT_FALSE(wait.Window()->isVisible());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);  // hiding keeps the cursor
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        EXPECT_NE(window->objectName(), QStringLiteral("802"));
    }
}

// The picture never takes the activation: were it the active window for its moment, the program
// would be left without one when it goes, and a context menu opened right after it (the first
// right click in a window that was just filled) would close as soon as it opened.
TEST(CWaitPopup, LeavesTheActiveWindowActiveAndItsContextMenuOpen) {
    QWidget window;
    window.resize(300, 200);
    ShowActive(&window);
    {
        CWaitPopup wait;
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), &window);
    }
    QMenu menu;
    menu.addAction(QStringLiteral("刷新"));
    bool openAfterEvents = false;
    QTimer::singleShot(0, &menu, [&] {
        // Everything the picture's going left queued has been delivered by now.
        QCoreApplication::processEvents();
        openAfterEvents = menu.isVisible();
        menu.close();
    });
    menu.exec(window.mapToGlobal(QPoint(10, 10)));
    EXPECT_TRUE(openAfterEvents);
    EXPECT_EQ(QApplication::activeWindow(), &window);
}
