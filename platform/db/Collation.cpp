#include "platform/db/Collation.h"

#include <sqlite3.h>

#include <cstring>

namespace platform::db {

namespace {

constexpr utf8::Byte FoldAscii(utf8::Byte c) {
    return (c >= 'A' && c <= 'Z') ? utf8::Byte(c + 32) : c;
}

uint64_t Word(const utf8::Byte* p) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Whether both texts are ASCII, eight bytes at a time.
bool BothAscii(const utf8::Byte* a, int na, const utf8::Byte* b, int nb) {
    uint64_t bits = 0;
    int i = 0;
    for (; i + 8 <= na; i += 8) bits |= Word(a + i);
    for (; i < na; ++i) bits |= a[i];
    for (i = 0; i + 8 <= nb; i += 8) bits |= Word(b + i);
    for (; i < nb; ++i) bits |= b[i];
    return (bits & 0x8080808080808080ULL) == 0;
}

// Two ASCII texts: equal bytes eight at a time, then byte by byte after case folding; a text
// that is the start of the other goes first.
int CompareAscii(const utf8::Byte* a, int na, const utf8::Byte* b, int nb) {
    const int n = na < nb ? na : nb;
    int i = 0;
    while (i + 8 <= n && Word(a + i) == Word(b + i)) i += 8;
    for (; i < n; ++i) {
        if (a[i] != b[i]) {
            const utf8::Byte x = FoldAscii(a[i]), y = FoldAscii(b[i]);
            if (x != y) return x < y ? -1 : 1;
        }
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

}  // namespace

int CompareText(const utf8::Byte* a, int na, const utf8::Byte* b, int nb,
                bool ignoreTrailingBlanks) {
    if (ignoreTrailingBlanks) {
        na = utf8::TrimmedLength(a, na);
        nb = utf8::TrimmedLength(b, nb);
    }
    // Codes, dates, flags and amounts are ASCII: compared without decoding, a word at a time
    // where they agree (the engine compares them once per row of a grouping or a condition).
    if (BothAscii(a, na, b, nb)) return CompareAscii(a, na, b, nb);
    const utf8::Byte* ea = a + na;
    const utf8::Byte* eb = b + nb;
    while (a < ea && b < eb) {
        uint32_t ka, kb;
        if (*a < 0x80 && *b < 0x80) {
            ka = FoldAscii(*a++);
            kb = FoldAscii(*b++);
        } else {
            ka = SortKey(utf8::Next(a, ea));
            kb = SortKey(utf8::Next(b, eb));
        }
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (a < ea) return 1;
    if (b < eb) return -1;
    return 0;
}

int ComparePrefix(const utf8::Byte* text, int textLength, const utf8::Byte* prefix,
                  int prefixLength) {
    const utf8::Byte* t = text;
    const utf8::Byte* et = text + utf8::TrimmedLength(text, textLength);
    const utf8::Byte* p = prefix;
    const utf8::Byte* ep = prefix + prefixLength;
    while (p < ep) {
        if (t == et) return -1;
        const uint32_t kt = SortKey(utf8::Next(t, et));
        const uint32_t kp = SortKey(utf8::Next(p, ep));
        if (kt != kp) return kt < kp ? -1 : 1;
    }
    return 0;
}

namespace {

int Collate(void*, int na, const void* a, int nb, const void* b) {
    return CompareText(static_cast<const utf8::Byte*>(a), na, static_cast<const utf8::Byte*>(b),
                       nb);
}

}  // namespace

bool RegisterCollation(sqlite3* db) {
    return sqlite3_create_collation(db, kTextCollation, SQLITE_UTF8, nullptr, Collate) == SQLITE_OK;
}

}  // namespace platform::db
