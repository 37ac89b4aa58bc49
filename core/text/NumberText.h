#pragma once
// Texts that stand for numbers: the number-text test, the validated conversion to a double and
// zero-padded integer texts.

#include <QString>

// TRUE for an optional "-" at the first position followed by decimal digits with at most one ".";
// the empty text, "-", "." , "5." and ".5" are number texts. Leading zeros of the integer part and
// trailing zeros of the decimals do not count against the limits; a limit of 0 or below means no
// limit.
bool IsNumberText(const QString& text, int maxIntegerDigits = 0, int maxDecimals = 0);

// The value of a number text; 0 for a text that is not one (" 12", "1,234", "12abc", "1e3").
double TextToDouble(const QString& text);

// What QString::toDouble gives for the text, bit for bit (0 for a text it refuses), without its
// trip through the locale's number parser for a plain decimal text ("-12.5", "3", "0.000001"): the
// way to read the many number texts a calculation hands on.
double DecimalTextToDouble(const QString& text);

// The absolute value in decimal, left-padded with "0" to `width`; only the rightmost `width`
// digits of a longer value. A zero without `keepZero` gives the empty text and FALSE. TRUE when the
// value was not negative and nothing was cut.
bool IntToZeroPaddedText(int value, QString& text, int width, bool keepZero);

// Reads an integer from the text as "%d" does (0 when it holds none) and rewrites the text with
// IntToZeroPaddedText, returning its result.
bool ZeroPadNumberText(QString& text, int width, bool keepZero);
