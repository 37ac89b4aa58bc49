// A process of its own: the handlers are installed once per process, on the first call.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <csignal>

#include "platform/app/TerminationSignals.h"

TEST(IgnoredSignals, ASignalIgnoredAtStartStaysIgnoredTheOthersAreCaught) {
    std::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
    QMainWindow window;
    platform::app::CloseOnTerminationSignals(&window);

    struct sigaction current = {};
    ::sigaction(SIGHUP, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
    ::sigaction(SIGTERM, nullptr, &current);
    EXPECT_NE(current.sa_handler, SIG_IGN);
    EXPECT_NE(current.sa_handler, SIG_DFL);
}
