#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>
#include <csignal>

#include "platform/app/TerminationSignals.h"

using platform::app::CloseOnTerminationSignals;

TEST(TerminationSignals, EachSignalClosesTheWindowThroughTheEventLoop) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QMainWindow window;
        window.show();
        CloseOnTerminationSignals(&window);
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(window.isVisible()) << "closed inside the signal handler";
        QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 2000);
    }
}

TEST(TerminationSignals, AWindowThatIsGoneIsLeftAlone) {
    {
        QMainWindow window;
        CloseOnTerminationSignals(&window);
    }
    ASSERT_EQ(std::raise(SIGTERM), 0);
    QTest::qWait(50);  // the process survives: nothing to close
    SUCCEED();
}
