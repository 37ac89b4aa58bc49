#pragma once
// Locale-independent "%.*f" for the number helpers.

#include <string>

// Beyond this many decimals every double's fixed form has only zeros.
inline constexpr int kMaxFixedDecimals = 1100;

// The value in fixed notation with `decimals` places (clamped to 0..kMaxFixedDecimals), as "%.*f"
// writes it in the "C" locale.
std::string FixedText(double value, int decimals);
