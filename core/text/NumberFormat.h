#pragma once
// The one number formatter of the system and the rounding it is built on. Every amount, quantity
// and rate shown on screen or printed goes through FormatNumber; the output never depends on the
// user's locale.

#include <QString>

// Amounts within this distance of zero count as zero.
inline constexpr double kAmountTolerance = 1e-7;

// The value rounded to `decimals` places, halves away from zero, judged on the decimal value the
// user sees (the value's first 15 significant digits), so that 2.675 gives 2.68, 1.005 gives 1.01
// and -2.5 gives -3. A negative `decimals` returns the value unchanged.
double RoundTo(double value, int decimals);

// 1 above 1e-7, 0 from -1e-7 to 1e-7, -1 below.
int SignOfAmount(double value);

// The value rounded to `maxDecimals`, trailing zeros cut down to `minDecimals`, a bare "." cut,
// "," between groups of three integer digits when the grouped text fits `width`, right-aligned in
// `width` (0: no alignment, a negative width counts as its absolute value). A value that rounds to
// zero gives `width` blanks; a value that does not fit gives `width` stars.
QString FormatNumber(double value, int width, int minDecimals, int maxDecimals);

// FormatNumber of the integer.
QString FormatInteger(int value, int width, int minDecimals = 0, int maxDecimals = 0);
