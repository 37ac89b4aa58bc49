#include "platform/db/LikePattern.h"

#include <array>
#include <cstring>

#include "platform/db/Collation.h"

namespace platform::db {
namespace {

using utf8::Byte;

// Every "[" must have its "]"; the engine refuses such a pattern whatever the text.
bool ListsClosed(const Byte* p, const Byte* end) {
    while (p < end) {
        if (*p++ != '[') continue;
        while (p < end && *p != ']') ++p;
        if (p == end) return false;
        ++p;
    }
    return true;
}

// Matches one character's key against the list that starts after "[" at p; leaves p after "]".
// An empty list "[]" matches nothing here; the caller skips it as matching the empty text.
bool MatchList(const Byte*& p, const Byte* end, uint32_t key) {
    bool negate = false;
    if (p < end && *p == '!') {
        negate = true;
        ++p;
    }
    bool found = false;
    while (p < end && *p != ']') {
        const uint32_t low = SortKey(utf8::Next(p, end));
        uint32_t high = low;
        if (end - p >= 2 && *p == '-' && p[1] != ']') {
            ++p;
            high = SortKey(utf8::Next(p, end));
        }
        if (key >= low && key <= high) found = true;
    }
    ++p;  // "]"
    return found != negate;
}

// The ASCII characters that stand for themselves in a pattern.
constexpr std::array<bool, 256> kAsciiLiteral = [] {
    std::array<bool, 256> literal{};
    for (int c = 0; c < 0x80; ++c)
        literal[size_t(c)] = c != '*' && c != '?' && c != '#' && c != '[';
    return literal;
}();

}  // namespace

LikeResult MatchLike(const Byte* pat, int np, const Byte* str, int ns) {
    const Byte* p = pat;
    const Byte* pe = pat + np;
    if (np > 0 && std::memchr(p, '[', size_t(np)) && !ListsClosed(p, pe))
        return LikeResult::BadPattern;
    const Byte* s = str;
    const Byte* se = str + utf8::TrimmedLength(str, ns);
    // Patterns mostly begin with a code written out (an account and what lies below it): up to
    // the first wildcard each ASCII character must match the text's, one byte against one, and
    // with no "*" before it a mismatch is the answer.
    while (p < pe && s < se && kAsciiLiteral[*p] && *s < 0x80) {
        if (*p != *s && SortKey(*p) != SortKey(*s)) return LikeResult::NoMatch;
        ++p;
        ++s;
    }
    // Every element but "*" takes exactly one character, so remembering the last "*" suffices:
    // on a mismatch that star takes one more character and matching resumes after it.
    const Byte* starP = nullptr;
    const Byte* starS = nullptr;
    for (;;) {
        while (pe - p >= 2 && p[0] == '[' && p[1] == ']') p += 2;
        if (p < pe && *p == '*') {
            starP = ++p;
            starS = s;
            continue;
        }
        if (p == pe && s == se) return LikeResult::Match;
        if (p < pe && s < se) {
            const Byte* next = s;
            const Byte* after = p + 1;
            bool matched;
            if ((*p | *s) < 0x80 && *p != '[') {
                // An ASCII element against an ASCII character, as codes, dates and flags are:
                // nothing to decode.
                next = s + 1;
                matched =
                    *p == '?' || (*p == '#' ? *s >= '0' && *s <= '9' : SortKey(*p) == SortKey(*s));
            } else {
                const char32_t ch = utf8::Next(next, se);
                switch (*p) {
                    case '?':
                        matched = true;
                        break;
                    case '#':
                        matched = ch >= '0' && ch <= '9';
                        break;
                    case '[':
                        matched = MatchList(after, pe, SortKey(ch));
                        break;
                    default:
                        after = p;
                        matched = SortKey(utf8::Next(after, pe)) == SortKey(ch);
                        break;
                }
            }
            if (matched) {
                p = after;
                s = next;
                continue;
            }
        }
        if (!starP || starS == se) return LikeResult::NoMatch;
        utf8::Next(starS, se);
        s = starS;
        p = starP;
    }
}

}  // namespace platform::db
