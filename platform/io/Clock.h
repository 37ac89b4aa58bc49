#pragma once
// The one clock of the program: local date and time. Tests fix it with SetNowForTests.

#include <QDate>
#include <QDateTime>

namespace platform::io {

QDateTime Now();
inline QDate Today() {
    return Now().date();
}

// Fixes the clock at the given local time; an invalid QDateTime returns to the system clock.
void SetNowForTests(const QDateTime& fixed);

}  // namespace platform::io
