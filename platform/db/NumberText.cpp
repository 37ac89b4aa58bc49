#include "platform/db/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace platform::db {
namespace {

bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double ValOfText(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsSkipped(text[i])) ++i;
    // Collect the number's characters without the skipped ones; a number longer than the
    // buffer is rare enough to take the heap.
    char small[128];
    std::string large;
    int n = 0;
    auto put = [&](char c) {
        if (n < int(sizeof small))
            small[n] = c;
        else {
            if (large.empty()) large.assign(small, sizeof small);
            large.push_back(c);
        }
        ++n;
    };
    enum { InSign, InInt, InFrac, InExpSign, InExp } state = InSign;
    bool digits = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsSkipped(c)) continue;
        if (state == InSign && (c == '+' || c == '-')) {
            if (c == '-') put(c);
            state = InInt;
        } else if ((state == InSign || state == InInt) && c == '.') {
            put(c);
            state = InFrac;
        } else if (state <= InFrac && IsDigit(c)) {
            put(c);
            digits = true;
            if (state == InSign) state = InInt;
        } else if (state <= InFrac && ((c | 0x20) == 'e' || (c | 0x20) == 'd')) {
            if (!digits) break;
            // An exponent counts only when digits follow it.
            size_t j = i + 1;
            while (j < text.size() && IsSkipped(text[j])) ++j;
            if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
            while (j < text.size() && IsSkipped(text[j])) ++j;
            if (j >= text.size() || !IsDigit(text[j])) break;
            put('e');
            state = InExpSign;
        } else if (state == InExpSign && (c == '+' || c == '-')) {
            put(c);
            state = InExp;
        } else if ((state == InExpSign || state == InExp) && IsDigit(c)) {
            put(c);
            state = InExp;
        } else {
            break;
        }
    }
    if (!digits) return 0;
    const char* begin = large.empty() ? small : large.data();
    double value = 0;
    const auto result = std::from_chars(begin, begin + n, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow; the sign of the text decides.
        return begin[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

bool ParseNumberText(std::string_view text, double* value) {
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    if (b == e) return false;
    // from_chars takes no '+'; one is skipped, and a sign after it makes no number.
    if (text[b] == '+' && ++b < e && (text[b] == '-' || text[b] == '+')) return false;
    bool digit = false;  // from_chars would also take "inf" and "nan"
    for (size_t i = b; i < e && !digit; ++i) digit = IsDigit(text[i]);
    if (!digit) return false;
    const auto result = std::from_chars(text.data() + b, text.data() + e, *value);
    return result.ec == std::errc() && result.ptr == text.data() + e;
}

int FormatVbNumber(double value, char* buf) {
    if (value == 0) {
        buf[0] = '0';
        return 1;
    }
    char raw[40];
    const auto result = std::to_chars(raw, raw + sizeof raw, value, std::chars_format::general, 15);
    int n = int(result.ptr - raw);
    // to_chars writes "1e+16" and "1.5e-05"; the dialect writes "1E+16" and "1.5E-05".
    int out = 0;
    for (int i = 0; i < n; ++i) buf[out++] = raw[i] == 'e' ? 'E' : raw[i];
    return out;
}

}  // namespace platform::db
