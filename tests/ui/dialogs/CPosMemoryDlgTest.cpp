// Dialogs that reopen where they were closed, and the window side of the rectangle memory.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "platform/app/Message.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ScreenRuns.h"
#include "tests/support/Waiting.h"
#include "tests/ui/dialogs/SampleDialog.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/dialogs/WindowPlacement.h"

namespace {

class CPosMemoryDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Wholly on the offscreen platform's screen of 800 by 800.
        main.setGeometry(0, 0, 780, 760);
        main.show();
    }
    QMainWindow main;
    CRectMemory& memory = ui::WindowRectMemory();
};

QRect Remembered(const CRectMemory& memory, int key) {
    QRect rect;
    return memory.Find(key, rect) >= 0 ? rect : QRect();
}

// The remembered rectangle is the client area's: the dialog reopens with its client area where it
// was, whatever frame it has.
TEST_F(CPosMemoryDlgTest, ReopensAtTheRememberedCornerKeepingItsNewSize) {
    {
        SamplePosDlg dialog(8001);
        ShowActive(&dialog);
        dialog.setGeometry(100, 50, 300, 200);
        ClickButton(&dialog, 1);
        ASSERT_EQ(dialog.result(), platform::app::IDOK);
    }
    EXPECT_EQ(Remembered(memory, 8001), QRect(100, 50, 300, 200));

    SamplePosDlg again(8001);
    again.resize(320, 240);
    ShowActive(&again);
    EXPECT_EQ(again.geometry(), QRect(100, 50, 320, 240));
}

TEST_F(CPosMemoryDlgTest, ACornerOffTheMainWindowOrTheScreenGivesWayToTheParentsCentre) {
    main.setGeometry(10, 20, 700, 500);
    QWidget parent(&main, Qt::Dialog);
    parent.setGeometry(60, 80, 400, 300);
    ShowActive(&parent);
    // Far off every screen; beside the main window on its screen.
    for (const QRect& remembered : {QRect(5000, 5000, 300, 200), QRect(760, 540, 30, 20)}) {
        memory.Remember(8002, remembered);
        SamplePosDlg dialog(8002, &parent);
        ShowActive(&dialog);
        const QPoint offset = dialog.frameGeometry().center() - parent.frameGeometry().center();
        EXPECT_LE(offset.manhattanLength(), 4) << remembered.x();
    }
}

TEST_F(CPosMemoryDlgTest, CancelRemembersOnlyWhenAllowedAndRefusedOkNever) {
    memory.Remember(8003, QRect(100, 50, 300, 200));
    {
        SamplePosDlg keep(8003);
        keep.SetRememberOnCancel(false);
        ShowActive(&keep);
        keep.move(200, 80);
        ClickButton(&keep, 2);
    }
    EXPECT_EQ(Remembered(memory, 8003).topLeft(), QPoint(100, 50));
    {
        SamplePosDlg refused(8003);
        refused.valid = false;
        ShowActive(&refused);
        refused.move(250, 90);
        ClickButton(&refused, 1);
        EXPECT_TRUE(refused.isVisible());
    }
    EXPECT_EQ(Remembered(memory, 8003).topLeft(), QPoint(100, 50));
    QPoint storedAt;
    {
        SamplePosDlg store(8003);
        ShowActive(&store);
        store.move(200, 80);
        storedAt = store.geometry().topLeft();
        QTest::keyClick(&store, Qt::Key_Escape);
    }
    EXPECT_EQ(Remembered(memory, 8003).topLeft(), storedAt);
}

// A placement mode places a dialog relative to the window it opens over: the bottom right inside
// the dialog it was opened from, not a corner of the main window far from it.
TEST_F(CPosMemoryDlgTest, PlacementModeAppliesOnlyWithoutARememberedRectangle) {
    QWidget opener(&main, Qt::Dialog);
    opener.setGeometry(100, 100, 500, 400);
    ShowActive(&opener);
    SamplePosDlg placed(8004, &opener);
    placed.SetPlaceMode(CRectMemory::kBottomRightInside);
    ShowActive(&placed);
    const QRect openerRect = opener.frameGeometry();
    const QRect dialogRect = placed.frameGeometry();
    const CRectMemory::Metrics metrics = ui::PlacementMetrics(&placed);
    EXPECT_EQ(dialogRect.x() + dialogRect.width(),
              openerRect.x() + openerRect.width() - metrics.dialogFrameWidth);
    EXPECT_EQ(dialogRect.y() + dialogRect.height(),
              openerRect.y() + openerRect.height() - metrics.dialogFrameHeight);

    memory.Remember(8005, QRect(30, 40, 10, 10));
    SamplePosDlg remembered(8005, &opener);
    remembered.SetPlaceMode(CRectMemory::kBottomRightInside);
    ShowActive(&remembered);
    EXPECT_EQ(remembered.geometry().topLeft(), QPoint(30, 40));
}

TEST_F(CPosMemoryDlgTest, ADialogOpenedAndClosedAgainAndAgainStaysPut) {
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "framed" : "without a frame");
        const int key = framed ? 8008 : 8009;
        memory.Remember(key, QRect(140, 110, 300, 200));
        for (int round = 0; round < 3; ++round) {
            SamplePosDlg dialog(unsigned(key), &main);
            if (!framed) dialog.setWindowFlag(Qt::FramelessWindowHint);
            ShowActive(&dialog);
            EXPECT_EQ(dialog.geometry().topLeft(), QPoint(140, 110)) << round;
            ClickButton(&dialog, 1);
        }
        EXPECT_EQ(Remembered(memory, key).topLeft(), QPoint(140, 110));
    }
}

// A remembered place from which the dialog, with its frame, would reach over the screen's edge
// (its corner still on the main window) is pulled in: the whole frame on the screen.
TEST_F(CPosMemoryDlgTest, ARememberedPlaceReachingOffTheScreenIsPulledOntoIt) {
    const QRect area = main.screen()->availableGeometry();
    memory.Remember(8011, QRect(area.right() - 40, area.bottom() - 60, 300, 200));
    SamplePosDlg dialog(8011, &main);
    ShowActive(&dialog);
    EXPECT_TRUE(area.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    EXPECT_EQ(dialog.frameGeometry().bottomRight(), area.bottomRight());
}

// The window's frame as the window system has it now (a widget's own idea of its frame may be
// older than the window manager's frame).
QRect FrameOf(const QWidget* window) {
    return window->windowHandle()->frameGeometry();
}

// Shown and framed by the window manager, which puts a dialog in its place before it gives it
// the focus; a loaded machine frames late.
void ShowFramed(QWidget* window) {
    window->show();
    EXPECT_TRUE(WaitUntilActive(window));
    QTRY_VERIFY(FrameOf(window) != window->geometry());
}

// Under a window manager a dialog gets its frame only after it was placed on showing. The test
// runs itself once more on a private X server with openbox, and is skipped where either is
// missing; in that run the dialog is opened and closed three times at its remembered place, and a
// remembered place near the screen's corner keeps the frame the window manager adds on the screen.
TEST(PositionMemoryUnderAWindowManager, ADialogReopensWhereItWasClosedWhollyOnTheScreen) {
    if (qEnvironmentVariableIsSet("KAVO_UNDER_OPENBOX")) {
        QMainWindow main;
        main.setGeometry(40, 60, 900, 640);
        ShowFramed(&main);
        CRectMemory& memory = ui::WindowRectMemory();
        memory.Remember(8010, QRect(140, 110, 300, 200));
        for (int round = 0; round < 3; ++round) {
            SamplePosDlg dialog(8010, &main);
            ShowFramed(&dialog);
            EXPECT_EQ(dialog.geometry().topLeft(), QPoint(140, 110)) << round;
            ClickButton(&dialog, 1);
        }
        EXPECT_EQ(Remembered(memory, 8010).topLeft(), QPoint(140, 110));
        const QRect area = main.screen()->availableGeometry();
        memory.Remember(8012, QRect(860, 650, 300, 200));
        SamplePosDlg corner(8012, &main);
        ShowFramed(&corner);
        EXPECT_TRUE(area.contains(FrameOf(&corner)))
            << FrameOf(&corner).x() << "," << FrameOf(&corner).y();
        EXPECT_EQ(FrameOf(&corner).bottomRight(), area.bottomRight());
        return;
    }
    OpenboxScreen screen(QSize(1024, 768));
    if (!screen.Started()) GTEST_SKIP() << screen.Failure().toStdString();
    QProcessEnvironment environment = screen.Environment();
    environment.insert(QStringLiteral("KAVO_UNDER_OPENBOX"), QStringLiteral("1"));
    RunThisTestAgain(environment, QStringLiteral("PositionMemoryUnderAWindowManager.*"));
}

TEST(WindowPlacement, PlaceWindowNeedsAWindowAndAReference) {
    CRectMemory memory;
    QWidget lone;
    lone.move(70, 60);
    EXPECT_FALSE(ui::PlaceWindow(memory, 1, nullptr, 0, false));
    EXPECT_TRUE(ui::PlaceWindow(memory, 1, &lone, 0, false));  // mode 0 stays in place
    EXPECT_EQ(lone.pos(), QPoint(70, 60));
    EXPECT_FALSE(ui::PlaceWindow(memory, 1, &lone, 10, true));  // no parent, no reference
    EXPECT_FALSE(ui::MoveToRemembered(memory, 1, &lone));

    ui::RememberWindow(memory, 1, &lone);
    ui::RememberWindow(memory, 1, &lone);
    EXPECT_EQ(memory.GetCount(), 1);
}

TEST(WindowPlacement, ARectangleIsPulledWhollyInsideTheArea) {
    const QRect area(0, 0, 1366, 768);
    const struct {
        QRect rect;
        QRect pulled;
    } cases[] = {
        {QRect(100, 50, 300, 200), QRect(100, 50, 300, 200)},      // inside: stays
        {QRect(1100, 100, 300, 200), QRect(1066, 100, 300, 200)},  // over the right edge
        {QRect(900, 593, 302, 200), QRect(900, 568, 302, 200)},    // 25 pixels below the bottom
        {QRect(-20, -5, 300, 200), QRect(0, 0, 300, 200)},         // above and left
        {QRect(1300, 700, 300, 200), QRect(1066, 568, 300, 200)},  // off the corner
        {QRect(-50, 10, 1500, 200), QRect(0, 10, 1500, 200)},      // wider than the area: left edge
        {QRect(10, 30, 300, 900), QRect(10, 0, 300, 900)},         // taller: top edge
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ui::PulledInside(c.rect, area), c.pulled) << c.rect.x() << "," << c.rect.y();
    }
    // An area that does not start at the origin (a second screen, a panel on the left).
    EXPECT_EQ(ui::PulledInside(QRect(1300, 10, 200, 100), QRect(1366, 0, 1024, 768)),
              QRect(1366, 10, 200, 100));
}

}  // namespace
