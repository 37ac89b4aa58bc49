#pragma once
// Character-wise walking of the UTF-8 texts SQLite hands to the layer's functions, without
// converting them to QString (the functions run once per row).

#include <cstdint>

namespace platform::db::utf8 {

using Byte = unsigned char;

// Decodes the character at p and advances p. A byte that starts no valid sequence decodes as
// itself shifted above the Unicode range, so that broken texts still compare consistently.
inline char32_t Next(const Byte*& p, const Byte* end) {
    const Byte b = *p++;
    if (b < 0x80) return b;
    int more = 0;
    char32_t cp = 0;
    if ((b & 0xE0) == 0xC0) {
        more = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        more = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        more = 3;
        cp = b & 0x07;
    } else {
        return 0x110000 + b;
    }
    if (end - p < more) return 0x110000 + b;
    for (int i = 0; i < more; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0x110000 + b;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    p += more;
    return cp;
}

// Length of the text without its trailing blanks.
inline int TrimmedLength(const Byte* s, int n) {
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// Number of characters in the text.
inline int CharCount(const Byte* s, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) ++count;
    return count;
}

// Byte offset of the character with the zero-based index `chars`, or n when the text is shorter.
inline int Advance(const Byte* s, int n, int64_t chars) {
    int i = 0;
    while (i < n && chars > 0) {
        ++i;
        while (i < n && (s[i] & 0xC0) == 0x80) ++i;
        --chars;
    }
    return i;
}

}  // namespace platform::db::utf8
