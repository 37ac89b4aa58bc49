// Dialogs that reopen where they were closed, and the window side of the rectangle memory.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "platform/app/Message.h"
#include "tests/support/DialogDriving.h"
#include "tests/ui/dialogs/SampleDialog.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/dialogs/WindowPlacement.h"

namespace {

class CPosMemoryDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        main.setGeometry(0, 0, 1000, 800);
        main.show();
    }
    QMainWindow main;
    CRectMemory& memory = ui::WindowRectMemory();
};

QRect Remembered(const CRectMemory& memory, int key) {
    QRect rect;
    return memory.Find(key, rect) >= 0 ? rect : QRect();
}

TEST_F(CPosMemoryDlgTest, ReopensAtTheRememberedCornerKeepingItsNewSize) {
    QRect closedAt;
    {
        SamplePosDlg dialog(8001);
        ShowActive(&dialog);
        dialog.move(100, 50);
        dialog.resize(300, 200);
        closedAt = dialog.frameGeometry();
        ClickButton(&dialog, 1);
        ASSERT_EQ(dialog.result(), platform::app::IDOK);
    }
    EXPECT_EQ(closedAt.topLeft(), QPoint(100, 50));
    EXPECT_EQ(Remembered(memory, 8001), closedAt);

    SamplePosDlg again(8001);
    again.resize(320, 240);
    ShowActive(&again);
    EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(100, 50));
    EXPECT_EQ(again.size(), QSize(320, 240));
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
    {
        SamplePosDlg store(8003);
        ShowActive(&store);
        store.move(200, 80);
        QTest::keyClick(&store, Qt::Key_Escape);
    }
    EXPECT_EQ(Remembered(memory, 8003).topLeft(), QPoint(200, 80));
}

TEST_F(CPosMemoryDlgTest, PlacementModeAppliesOnlyWithoutARememberedRectangle) {
    SamplePosDlg placed(8004);
    placed.SetPlaceMode(CRectMemory::kBottomRightInside);
    ShowActive(&placed);
    const QRect mainRect = ui::ScreenRectOf(&main);
    const QRect dialogRect = ui::ScreenRectOf(&placed);
    const CRectMemory::Metrics metrics = ui::PlacementMetrics(&placed, &main);
    EXPECT_EQ(dialogRect.x() + dialogRect.width(),
              mainRect.x() + mainRect.width() - metrics.dialogFrameWidth);
    EXPECT_EQ(dialogRect.y() + dialogRect.height(),
              mainRect.y() + mainRect.height() - metrics.dialogFrameHeight);

    memory.Remember(8005, QRect(30, 40, 10, 10));
    SamplePosDlg remembered(8005);
    remembered.SetPlaceMode(CRectMemory::kBottomRightInside);
    ShowActive(&remembered);
    EXPECT_EQ(remembered.frameGeometry().topLeft(), QPoint(30, 40));
}

// The remembered rectangle is the frame's; the dialog reopens with its frame there, framed or
// not (under the offscreen platform a framed dialog's client area lies 2 pixels inside).
TEST_F(CPosMemoryDlgTest, ADialogOpenedAndClosedAgainAndAgainStaysPut) {
    for (const bool framed : {true, false}) {
        SCOPED_TRACE(framed ? "framed" : "without a frame");
        const int key = framed ? 8008 : 8009;
        memory.Remember(key, QRect(140, 110, 300, 200));
        for (int round = 0; round < 3; ++round) {
            SamplePosDlg dialog(unsigned(key), &main);
            if (!framed) dialog.setWindowFlag(Qt::FramelessWindowHint);
            ShowActive(&dialog);
            EXPECT_EQ(dialog.frameGeometry().topLeft(), QPoint(140, 110)) << round;
            ClickButton(&dialog, 1);
        }
        EXPECT_EQ(Remembered(memory, key).topLeft(), QPoint(140, 110));
    }
}

// Under a window manager a dialog gets its frame only after it was placed on showing. The test
// runs itself once more on a private X server with openbox, and is skipped where either is
// missing; in that run the dialog is opened and closed three times at its remembered place.
TEST(PositionMemoryUnderAWindowManager, ADialogReopensWithItsFrameWhereItWasClosed) {
    if (qEnvironmentVariableIsSet("KAVO_UNDER_OPENBOX")) {
        QMainWindow main;
        main.setGeometry(40, 60, 900, 700);
        main.show();
        // Framed by openbox; a loaded machine frames late.
        QTRY_VERIFY_WITH_TIMEOUT(main.frameGeometry() != main.geometry(), 20000);
        CRectMemory& memory = ui::WindowRectMemory();
        memory.Remember(8010, QRect(140, 110, 300, 200));
        for (int round = 0; round < 3; ++round) {
            SamplePosDlg dialog(8010, &main);
            dialog.show();
            QTRY_VERIFY_WITH_TIMEOUT(dialog.frameGeometry() != dialog.geometry(), 15000);
            // The window manager may move the frame once more after framing it; a slow machine
            // sees that later, not elsewhere.
            QTRY_COMPARE_WITH_TIMEOUT(dialog.frameGeometry().topLeft(), QPoint(140, 110), 10000);
            ClickButton(&dialog, 1);
        }
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfb.isEmpty() || openbox.isEmpty()) GTEST_SKIP() << "no Xvfb or openbox";
    const QString display =
        QStringLiteral(":%1").arg(300 + QCoreApplication::applicationPid() % 600);
    QProcess server;
    server.start(
        xvfb, {display, QStringLiteral("-screen"), QStringLiteral("0"),
               QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + display.mid(1);
    if (!server.waitForStarted() || !QTest::qWaitFor([&] { return QFileInfo::exists(socket); }))
        GTEST_SKIP() << "Xvfb did not start on " << display.toStdString();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    // openbox runs its start-up command once it manages the screen: the windows shown from then
    // on are framed as they show.
    QTemporaryDir marks;
    const QString ready = marks.filePath(QStringLiteral("managing"));
    QProcess manager;
    manager.setProcessEnvironment(environment);
    manager.start(openbox, {QStringLiteral("--startup"), QStringLiteral("touch ") + ready});
    manager.waitForStarted();
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(ready); }, 30000))
        GTEST_SKIP() << "openbox did not take over " << display.toStdString();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("KAVO_UNDER_OPENBOX"), QStringLiteral("1"));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PositionMemoryUnderAWindowManager.*")});
    const bool finished = run.waitForFinished(100000);
    const QString output = QString::fromLocal8Bit(run.readAll());
    manager.kill();
    manager.waitForFinished();
    server.kill();
    server.waitForFinished();
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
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

}  // namespace
