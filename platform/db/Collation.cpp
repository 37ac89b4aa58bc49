#include "platform/db/Collation.h"

#include <sqlite3.h>

#include <bit>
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

// The top bit of each of eight bytes.
constexpr uint64_t kHighBits = ~uint64_t(0) / 0xFF * 0x80;

// Compares the texts from characters that are not both ASCII on, by their keys.
[[gnu::noinline]] int CompareKeys(const utf8::Byte* a, const utf8::Byte* ea, const utf8::Byte* b,
                                  const utf8::Byte* eb) {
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

}  // namespace

int CompareText(const utf8::Byte* a, int na, const utf8::Byte* b, int nb,
                bool ignoreTrailingBlanks) {
    if (ignoreTrailingBlanks) {
        na = utf8::TrimmedLength(a, na);
        nb = utf8::TrimmedLength(b, nb);
    }
    const utf8::Byte* ea = a + na;
    const utf8::Byte* eb = b + nb;
    // Codes, dates, flags and amounts are ASCII: compared without decoding, eight bytes at a time
    // while they agree (the engine compares them once per row of a grouping or a condition), from
    // the first byte that differs after case folding. A byte of 0x80 or more starts a character
    // of several bytes, whose order is GBK's; every byte before it is ASCII in both texts, so
    // both stand at the start of a character there.
    if constexpr (std::endian::native == std::endian::little) {
        while (ea - a >= 8 && eb - b >= 8) {
            const uint64_t x = Word(a), y = Word(b);
            if ((x | y) & kHighBits) break;
            if (x != y) {
                const int same = __builtin_ctzll(x ^ y) / 8;  // the first bytes that differ
                a += same;
                b += same;
                break;
            }
            a += 8;
            b += 8;
        }
    }
    // The rest, which takes more registers than an ASCII text needs, is a call of its own.
    while (a < ea && b < eb) {
        if ((*a | *b) >= 0x80) return CompareKeys(a, ea, b, eb);
        if (*a != *b) {
            const utf8::Byte x = FoldAscii(*a), y = FoldAscii(*b);
            if (x != y) return x < y ? -1 : 1;
        }
        ++a;
        ++b;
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
