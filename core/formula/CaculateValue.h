#pragma once
// The value rules of the formula evaluator. A value is a text with a type code; numbers travel as
// their texts and are read back whenever an operator or a function needs them, so every computed
// number is written as its canonical text (six decimals at most), which is what the user sees.

#include <QString>
#include <QStringView>

namespace caculate {

inline constexpr int kNumber = 4;
inline constexpr int kText = 5;

struct Value {
    QString text;
    int type = kNumber;

    bool IsText() const { return type == kText; }
};

// The number at the start of the text as "%lf" reads it: leading white space skipped, 0 when the
// text does not begin like a number. Independent of the user's locale.
double ReadNumber(QStringView text);

// The integer at the start of the text as "%d" reads it, clamped to the int range; 0 when none.
int ReadInt(QStringView text);

// The number rounded to maxDecimals, trailing zeros dropped down to minDecimals, without grouping,
// the empty text for a value that rounds to zero. Values that are not finite are written as
// "%lf" writes them ("inf", "-inf", "nan"), so that an overflow never reads as a zero.
QString NumberText(double value, int minDecimals, int maxDecimals);

// The canonical number text: NumberText with at most six decimals.
inline QString CanonicalNumberText(double value) {
    return NumberText(value, 0, 6);
}

// The number as "%lf" writes it: always six decimals.
QString SixDecimalText(double value);

// A number value's text made canonical ("1.50" becomes "1.5"); a text value is left as it is.
void MakeCanonical(Value& value);

// Orders two texts as their GBK bytes compare, unsigned, a prefix before the longer text: ASCII
// before Chinese, Chinese by code.
int CompareGbkText(QStringView a, QStringView b);

// TRUE when the text holds nothing but spaces, line feeds, tabs and carriage returns.
bool IsBlank(QStringView text);

// TRUE when every character is an ASCII letter, a digit or "_".
bool IsIdentifier(QStringView text);

// TRUE for digits with at most one "." (the number test of a literal, which starts with a digit
// or a ".").
bool IsNumberLiteral(QStringView text);

}  // namespace caculate
