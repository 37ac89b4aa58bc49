#pragma once
// Integers in texts: the validated conversion of a number text to an int and the digits-only
// test.

#include <QString>
#include <QStringView>

// The text read with "%d" when it is a number text (IsNumberText without limits), else 0: "12a"
// and " 7" give 0, "-7" gives -7, "12.9" gives 12. Values beyond the int range are clamped.
int TextToInt(const QString& text);
// The same conversion under its second name.
int TextToLong(const QString& text);

// TRUE when every character is a decimal digit "0" to "9" (also for the empty text).
bool IsAllDigits(QStringView text);
inline bool IsAllDigits(const QString& text) {
    return IsAllDigits(QStringView(text));
}
// The number the decimal digits of the text (IsAllDigits) spell; reading stops once it passes
// 99999999, so that a long run of digits gives a large number instead of overflowing.
int ReadDigits(QStringView digits);
