/*
 * Reads integers from bytes by the "%d" rules. ScanInt advances the caller's position, so repeated
 * calls can take adjoining fields; ScanIntOrZero reads once from the start.
 */
#include "core/text/ScanInt.h"

#include <algorithm>
#include <climits>

namespace {

bool IsCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

bool ScanInt(std::string_view text, std::size_t& pos, int width, int& value) {
    std::size_t i = pos;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    // The sign uses up width too: "-123" with width 3 gives -12.
    const std::size_t end =
        width > 0 ? std::min(text.size(), i + static_cast<std::size_t>(width)) : text.size();
    bool negative = false;
    if (i < end && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    long long magnitude = 0;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Growth stops just past the int range, so the long long cannot overflow, while the loop
        // still consumes the remaining digits.
        if (magnitude <= static_cast<long long>(INT_MAX) + 1)
            magnitude = magnitude * 10 + (text[i] - '0');
    }
    if (i == digitsStart) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    value = static_cast<int>(std::clamp<long long>(signedValue, INT_MIN, INT_MAX));
    pos = i;
    return true;
}

int ScanIntOrZero(std::string_view text) {
    std::size_t pos = 0;
    int value = 0;
    return ScanInt(text, pos, 0, value) ? value : 0;
}
