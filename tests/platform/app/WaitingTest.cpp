// The waiting macros of the GUI tests report to GoogleTest: a condition that never holds fails
// the test (QTest's own macros would only write to a log nobody reads), one that comes true while
// events are processed passes.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTimer>

#include "tests/support/Waiting.h"

namespace {

int g_value = 0;

}  // namespace

TEST(Waiting, AConditionThatNeverHoldsFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(QTRY_VERIFY_WITH_TIMEOUT(g_value == 1, 50), "g_value == 1");
    EXPECT_NONFATAL_FAILURE(QTRY_COMPARE_WITH_TIMEOUT(g_value, 2, 50), "g_value");
}

TEST(Waiting, AConditionThatComesTrueWhileWaitingPasses) {
    g_value = 0;
    QTimer::singleShot(20, [] { g_value = 3; });
    QTRY_COMPARE(g_value, 3);
    QTimer::singleShot(20, [] { g_value = 4; });
    QTRY_VERIFY(g_value == 4);
}
