#pragma once
// Waiting for a condition in a GoogleTest test. QTest's QTRY_VERIFY and QTRY_COMPARE report a
// failure to QTest's own log, which a GoogleTest run never reads: such a test passes whatever
// happened. Including this header (instead of relying on <QTest> alone) makes them wait the same
// way, processing events until the condition holds or the timeout passes, and then check the
// condition with GoogleTest:
//
//   bar->DockAt(CQvBar::kDockBottom);
//   QTRY_COMPARE(bar->height(), 180);
//
// A wait ends as soon as its effect is there; kEffectWaitMs bounds only how long a test looks
// for an effect that never comes, and holds on a machine loaded with four times as many busy
// processes as it has cores.

#include <gtest/gtest.h>

#include <QTest>

// The longest a window, a menu, a child process or any other effect may take to show on a loaded
// machine before the test says it never came.
inline constexpr int kEffectWaitMs = 60000;

#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY
#undef QTRY_COMPARE_WITH_TIMEOUT
#undef QTRY_COMPARE

#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                   \
    EXPECT_TRUE(QTest::qWaitFor([&]() -> bool { return bool(expr); }, (timeout))) \
        << "waited for: " #expr

#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, kEffectWaitMs)

#define QTRY_COMPARE_WITH_TIMEOUT(actual, expected, timeout)                                \
    do {                                                                                    \
        (void)QTest::qWaitFor([&]() -> bool { return (actual) == (expected); }, (timeout)); \
        EXPECT_EQ(actual, expected);                                                        \
    } while (false)

#define QTRY_COMPARE(actual, expected) QTRY_COMPARE_WITH_TIMEOUT(actual, expected, kEffectWaitMs)
