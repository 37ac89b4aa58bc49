#pragma once
// What a field takes, in the words of the short note a field shows when it refuses something
// typed, committed or pasted into it: a refusal heard as a beep alone is lost on a desktop without
// sound, and a dropped "." that leaves "15" of "1.5" must be seen. The note follows the filter of
// the typed-input check (core/text/TypedInput.h) and its two limits, or the range of a number box.
//
//   TypedInputNote("STRING DIGIT", 4, -1)       // "只能输入数字，最多 4 位"
//   TypedInputNote("NUMBER", 12, 2)             // "只能输入数字、小数点和负号，整数最多 12
//   位，小数最多 2 位" NumberRangeNote(1, 1638, 2)                 // "只能输入 1 到 1638
//   之间的数，小数最多 2 位"

#include <QString>

// The note for a field of that filter; empty for the empty filter, which takes everything.
QString TypedInputNote(const QString& filter, int firstLimit, int secondLimit);

// The note for a number box that takes values from `bottom` to `top` with at most `decimals`
// decimals (0: whole numbers only); an infinite or vast bound, or a count of decimals no one
// could type, goes unsaid. A range that holds nothing ("1 到 0") is never named: such a box
// takes no number ("没有可以输入的整数").
QString NumberRangeNote(double bottom, double top, int decimals);
