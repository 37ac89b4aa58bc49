#pragma once
// The order of texts in the system's books: ASCII letters without regard to case, trailing
// blanks ignored, Chinese characters in GBK code order (after every ASCII character), and
// characters GBK cannot hold after those, in Unicode order. Every CHAR/TEXT column the layer
// creates carries this collation, so "=", "<", ORDER BY and indexes all follow it.

#include <cstdint>

#include "platform/db/Utf8.h"
#include "platform/io/Gbk.h"

struct sqlite3;

namespace platform::db {

inline constexpr char kTextCollation[] = "GBKNOCASE";

// The sort key of one character; equal keys compare equal.
inline uint32_t SortKey(char32_t ch) {
    if (ch < 0x80) return (ch >= 'A' && ch <= 'Z') ? ch + 32 : ch;
    if (ch < 0x10000) {
        const uint16_t code = platform::io::GbkCode(char16_t(ch));
        if (code != 0) return code;
    }
    return 0x10000 + ch;
}

// Compares two UTF-8 texts in the system's order: <0, 0 or >0. With ignoreTrailingBlanks the
// trailing blanks of both texts do not take part.
int CompareText(const utf8::Byte* a, int na, const utf8::Byte* b, int nb,
                bool ignoreTrailingBlanks = true);

// Compares a text (its trailing blanks aside) with the start of texts in the system's order: 0
// when the text begins with the prefix (taken as it is, blanks and all), otherwise the sign
// CompareText gives the text against any text that does. The texts beginning with a prefix
// therefore stand together in the system's order, where a binary search finds them.
int ComparePrefix(const utf8::Byte* text, int textLength, const utf8::Byte* prefix,
                  int prefixLength);

// Registers the collation on a connection; false when SQLite refuses.
bool RegisterCollation(sqlite3* db);

}  // namespace platform::db
