#pragma once
// The clocks of the program: the local date and time, and the ticks that measure a pause between
// two things a person does (the keys of a code typed into a list). Tests fix the date with
// SetNowForTests and move the ticks with AdvanceTicksForTests.

#include <QDate>
#include <QDateTime>

namespace platform::io {

QDateTime Now();
inline QDate Today() {
    return Now().date();
}

// Fixes the clock at the given local time; an invalid QDateTime returns to the system clock.
void SetNowForTests(const QDateTime& fixed);

// Milliseconds on a clock that only moves forward, whatever is done to the date meanwhile.
qint64 Ticks();

// Stops the ticks where they are and moves them on by the milliseconds: from the first call on
// they move only so, and a pause in a test is exactly as long as it says on any machine.
void AdvanceTicksForTests(qint64 milliseconds);

}  // namespace platform::io
