// The handlers are installed once per process, on the first call: the test runs in a process of
// its own, so that the signal it ignores stays out of the other tests.
#include <gtest/gtest.h>

#include <QMainWindow>
#include <csignal>
#include <cstdlib>

#include "platform/app/TerminationSignals.h"

namespace {

bool HandlerIs(int signal, void (*handler)(int)) {
    struct sigaction current = {};
    return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handler;
}

}  // namespace

TEST(IgnoredSignals, ASignalIgnoredAtStartStaysIgnoredTheOthersAreCaught) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
            QMainWindow window;
            platform::app::CloseOnTerminationSignals(&window);
            const bool kept = HandlerIs(SIGHUP, SIG_IGN);
            const bool caught = !HandlerIs(SIGTERM, SIG_IGN) && !HandlerIs(SIGTERM, SIG_DFL);
            std::_Exit(kept && caught ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
