// The progress popup: stepping, the percentage, and its place over the main window.
#include <gtest/gtest.h>

#include <QMainWindow>

#include "tests/support/DialogDriving.h"
#include "ui/dialogs/CProgressPopupDlg.h"
#include "ui/dialogs/WindowPlacement.h"

namespace {

// The fraction runs over the frame's width less two pixels at each side. In an image 104 wide,
// 0.05 reads column 7 and 0.95 reads column 97.
QColor BarPixel(CProgressPopupDlg& popup, double fraction) {
    QWidget* frame = Control(&popup, 1000);
    const QImage image = frame->grab().toImage();
    return image.pixelColor(int(2 + fraction * (image.width() - 4)), 4);
}

TEST(CProgressPopupDlg, StepsUpToTheMaximumAndStaysFull) {
    CProgressPopupDlg popup;
    ASSERT_TRUE(popup.Create(3));
    popup.Show();
    EXPECT_EQ(popup.GetBarText(), QString());  // nothing drawn before the first step

    popup.StepIt();
    EXPECT_EQ(popup.GetBarText(), QStringLiteral("33％"));
    EXPECT_EQ(BarPixel(popup, 0.05), QColor(0, 0, 128));
    EXPECT_NE(BarPixel(popup, 0.95), QColor(0, 0, 128));

    // Five more steps make six in all against a maximum of 3, so the position has to stop at 3 and
    // the text at 100, however often the caller steps.
    for (int i = 0; i < 5; ++i) popup.StepIt();
    EXPECT_EQ(popup.GetPosition(), 3);
    EXPECT_EQ(popup.GetBarText(), QStringLiteral("100％"));
    EXPECT_EQ(BarPixel(popup, 0.99), QColor(0, 0, 128));

    popup.Show();  // a new run starts again at 1
    EXPECT_EQ(popup.GetPosition(), 1);
    popup.StepIt();
    EXPECT_EQ(popup.GetBarText(), QStringLiteral("33％"));
    popup.Hide();
    EXPECT_FALSE(popup.isVisible());
}

TEST(CProgressPopupDlg, StandsCentredNearTheBottomOfTheMainWindow) {
    QMainWindow main;
    main.setGeometry(100, 50, 900, 700);
    main.show();
    CProgressPopupDlg popup;
    ASSERT_TRUE(popup.Create(10, &main));
    const QRect mainRect = ui::ScreenRectOf(&main);
    const QRect popupRect = popup.frameGeometry();
    EXPECT_EQ(popupRect.x(), mainRect.x() + (mainRect.width() - popupRect.width()) / 2);
    // One popup height stays free below the popup. For a main window at y 50 and 700 high, a popup
    // 40 high starts at 670 and ends at 710, 40 above the bottom edge at 750.
    EXPECT_EQ(popupRect.y(), mainRect.y() + mainRect.height() - 2 * popupRect.height());
}

}  // namespace
