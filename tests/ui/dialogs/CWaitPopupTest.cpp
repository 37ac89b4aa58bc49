// The please-wait popup and its wait cursor last exactly as long as the scope.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>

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
