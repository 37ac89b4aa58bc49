/*
 * Answers with the system's date and elapsed time until a fixed value, held in a static, takes
 * their place.
 */
#include "platform/io/Clock.h"

#include <QElapsedTimer>
#include <optional>

namespace platform::io {
namespace {
QDateTime& Fixed() {
    static QDateTime fixed;
    return fixed;
}

std::optional<qint64>& FixedTicks() {
    static std::optional<qint64> fixed;
    return fixed;
}
}  // namespace

QDateTime Now() {
    return Fixed().isValid() ? Fixed() : QDateTime::currentDateTime();
}

void SetNowForTests(const QDateTime& fixed) {
    Fixed() = fixed;
}

qint64 Ticks() {
    if (FixedTicks()) return *FixedTicks();
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void AdvanceTicksForTests(qint64 milliseconds) {
    // The current count is read before it is replaced: ticks at 40 advanced by 500 stay at 540.
    FixedTicks() = Ticks() + milliseconds;
}

}  // namespace platform::io
