#pragma once
// Numbers read from and written as texts the way the dialect's Val, Str and conversion
// functions do, independent of the locale.

#include <string_view>

namespace platform::db {

// Val: the number at the start of the text; blanks, tabs and line feeds anywhere are skipped,
// reading stops at the first character that cannot continue a number. A text without a number
// gives 0.
double ValOfText(std::string_view text);

// A text that is wholly a number (blanks around it allowed, one sign before it), as the
// conversion functions accept it; false when it is not, and for a number too large or too small
// in magnitude for a double ("1e999", "1e-999").
bool ParseNumberText(std::string_view text, double* value);

// A number as the dialect turns it into text: at most 15 significant digits, no trailing zeros
// (a whole number without ".0"), an exponent written as "E+16" or "E-05" beyond that range.
// Str adds its sign blank and drops the zero before the decimal point. Writes into buf (at
// least 32 bytes) and returns the length.
int FormatVbNumber(double value, char* buf);

}  // namespace platform::db
