#pragma once
// Integer reading with the rules of the C "%d" conversion, for texts whose format says "read with
// %d" or "%4d%2d%2d": leading white space skipped, an optional sign, then digits. Works on bytes
// (a text's GBK form), never on the user's locale.

#include <cstddef>
#include <string_view>

// Reads one integer at `pos`, at most `width` characters after the white space (`width` below 1:
// no limit). On success `value` is set (clamped to the int range), `pos` moves past the digits and
// the result is true; without digits nothing changes and the result is false.
bool ScanInt(std::string_view text, std::size_t& pos, int width, int& value);

// The integer at the start of the text as "%d" reads it; 0 when there is none.
int ScanIntOrZero(std::string_view text);
