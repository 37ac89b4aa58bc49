// Termination signals close the main window through the event loop.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <csignal>

#include "platform/app/TerminationSignals.h"
#include "tests/support/Waiting.h"

using platform::app::CloseOnTerminationSignals;

TEST(TerminationSignals, EachSignalClosesTheWindowThroughTheEventLoop) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QMainWindow window;
        window.show();
        CloseOnTerminationSignals(&window);
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(window.isVisible()) << "closed inside the signal handler";
        QTRY_VERIFY(!window.isVisible());
    }
}

TEST(TerminationSignals, AWindowThatIsGoneIsLeftAlone) {
    {
        QMainWindow window;
        CloseOnTerminationSignals(&window);
    }
    QWidget bystander;
    bystander.show();
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The request closes the modal window, then finds no window to close and waits for one: the
    // process survives and leaves every other window alone.
    QTRY_VERIFY(!modal.isVisible());
    EXPECT_TRUE(bystander.isVisible());
}

TEST(TerminationSignals, OpenModalDialogsAreClosedBeforeTheWindow) {
    QMainWindow window;
    window.show();
    CloseOnTerminationSignals(&window);
    QTimer::singleShot(0, [&] { ASSERT_EQ(std::raise(SIGTERM), 0); });
    QDialog dialog(&window);
    const int result = dialog.exec();  // the signal ends it as a Cancel would
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(window.isVisible()) << "the window went before the dialog";
    QTRY_VERIFY(!window.isVisible());
}

TEST(TerminationSignals, ASignalBeforeTheWindowIsSetClosesItOnceItIs) {
    CloseOnTerminationSignals(nullptr);
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ASSERT_EQ(std::raise(SIGTERM), 0);
    // The request has run once the modal window is gone; with nothing else to close it waits.
    QTRY_VERIFY(!modal.isVisible());
    QMainWindow window;
    window.show();
    CloseOnTerminationSignals(&window);
    QTRY_VERIFY(!window.isVisible());
}
