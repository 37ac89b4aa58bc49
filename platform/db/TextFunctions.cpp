// The dialect's text functions. Positions and lengths count characters, not bytes.
#include <QString>
#include <algorithm>
#include <cstring>

#include "platform/db/Collation.h"
#include "platform/db/DialectFunctions.h"
#include "platform/db/FunctionArgs.h"
#include "platform/db/LikePattern.h"

namespace platform::db {
namespace {

using fn::Text;
using utf8::Byte;

// Mid(text, start[, length])
void Mid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Text t;
    int64_t start, length = -1;
    if (!fn::GetText(argv[0], &t) || fn::IsNull(argv[1])) return sqlite3_result_null(ctx);
    if (!fn::GetCount(ctx, argv[1], &start)) return;
    if (argc == 3) {
        if (fn::IsNull(argv[2])) return sqlite3_result_null(ctx);
        if (!fn::GetCount(ctx, argv[2], &length)) return;
    }
    if (start < 1 || (argc == 3 && length < 0))
        return sqlite3_result_error(ctx, fn::kInvalidArgument, -1);
    const int b = utf8::Advance(t.p, t.n, start - 1);
    const int e = length < 0 ? t.n : b + utf8::Advance(t.p + b, t.n - b, length);
    fn::ResultText(ctx, t.p + b, e - b);
}

// Left(text, n) and Right(text, n); SQLite's parser takes LEFT and RIGHT for joins, so the SQL
// texts reach these under the names the rewriter gives them.
void LeftOrRight(sqlite3_context* ctx, sqlite3_value** argv, bool right) {
    Text t;
    int64_t count;
    if (!fn::GetText(argv[0], &t) || fn::IsNull(argv[1])) return sqlite3_result_null(ctx);
    if (!fn::GetCount(ctx, argv[1], &count)) return;
    if (count < 0) return sqlite3_result_error(ctx, fn::kInvalidArgument, -1);
    if (!right) return fn::ResultText(ctx, t.p, utf8::Advance(t.p, t.n, count));
    const int total = utf8::CharCount(t.p, t.n);
    const int b = count >= total ? 0 : utf8::Advance(t.p, t.n, total - count);
    fn::ResultText(ctx, t.p + b, t.n - b);
}
void Left(sqlite3_context* ctx, int, sqlite3_value** argv) {
    LeftOrRight(ctx, argv, false);
}
void Right(sqlite3_context* ctx, int, sqlite3_value** argv) {
    LeftOrRight(ctx, argv, true);
}

// Trim, LTrim and RTrim of one argument remove blanks as SQLite's own do, but read a real
// number as the dialect writes it: RTrim(Val('20')) is "20", not "20.0".
void TrimBlanks(sqlite3_context* ctx, sqlite3_value** argv, bool left, bool right) {
    Text t;
    if (!fn::GetText(argv[0], &t)) return sqlite3_result_null(ctx);
    int b = 0, e = t.n;
    while (left && b < e && t.p[b] == ' ') ++b;
    while (right && e > b && t.p[e - 1] == ' ') --e;
    fn::ResultText(ctx, t.p + b, e - b);
}
void Trim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TrimBlanks(ctx, argv, true, true);
}
void LTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TrimBlanks(ctx, argv, true, false);
}
void RTrim(sqlite3_context* ctx, int, sqlite3_value** argv) {
    TrimBlanks(ctx, argv, false, true);
}

void Len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Text t;
    if (!fn::GetText(argv[0], &t)) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, utf8::CharCount(t.p, t.n));
}

// Texts compare with their trailing blanks ignored in every mode: CHAR columns are fixed-width
// in the system's data, so a text written empty and one written as blanks are the same value.
int Compare(const Text& a, const Text& b, bool textMode) {
    if (textMode) return CompareText(a.p, a.n, b.p, b.n);
    const int na = utf8::TrimmedLength(a.p, a.n), nb = utf8::TrimmedLength(b.p, b.n);
    const int c = std::memcmp(a.p, b.p, size_t(std::min(na, nb)));  // code point order
    if (c != 0) return c < 0 ? -1 : 1;
    return na == nb ? 0 : (na < nb ? -1 : 1);
}

// The compare argument: 0 binary, 1 (or 2, the database's order) by the text collation.
bool GetCompareMode(sqlite3_context* ctx, sqlite3_value* v, bool* textMode) {
    int64_t mode;
    if (!fn::GetCount(ctx, v, &mode)) return false;
    if (mode < 0 || mode > 2) {
        sqlite3_result_error(ctx, fn::kInvalidArgument, -1);
        return false;
    }
    *textMode = mode != 0;
    return true;
}

// strcomp(a, b[, compare]) -> -1, 0 or 1; binary when compare is omitted.
void StrComp(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    Text a, b;
    if (!fn::GetText(argv[0], &a) || !fn::GetText(argv[1], &b)) return sqlite3_result_null(ctx);
    bool textMode = false;
    if (argc == 3) {
        if (fn::IsNull(argv[2])) return sqlite3_result_null(ctx);
        if (!GetCompareMode(ctx, argv[2], &textMode)) return;
    }
    const int c = Compare(a, b, textMode);
    sqlite3_result_int(ctx, c < 0 ? -1 : (c > 0 ? 1 : 0));
}

// InStr([start,] text, search[, compare]) -> 1-based character position, 0 when not found;
// binary when compare is omitted.
void InStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    int64_t start = 1;
    int first = 0;
    bool textMode = false;
    if (argc >= 3) {
        if (fn::IsNull(argv[0])) return sqlite3_result_null(ctx);
        if (!fn::GetCount(ctx, argv[0], &start)) return;
        first = 1;
    }
    if (argc == 4) {
        if (fn::IsNull(argv[3])) return sqlite3_result_null(ctx);
        if (!GetCompareMode(ctx, argv[3], &textMode)) return;
    }
    if (start < 1) return sqlite3_result_error(ctx, fn::kInvalidArgument, -1);
    Text t, s;
    if (!fn::GetText(argv[first], &t) || !fn::GetText(argv[first + 1], &s))
        return sqlite3_result_null(ctx);
    const int total = utf8::CharCount(t.p, t.n);
    if (start > total) return sqlite3_result_int(ctx, 0);
    if (s.n == 0) return sqlite3_result_int64(ctx, start);
    const Byte* te = t.p + t.n;
    const Byte* se = s.p + s.n;
    const Byte* at = t.p + utf8::Advance(t.p, t.n, start - 1);
    for (int64_t pos = start; at < te; ++pos) {
        const Byte* a = at;
        const Byte* b = s.p;
        while (a < te && b < se) {
            const char32_t ca = utf8::Next(a, te), cb = utf8::Next(b, se);
            if (textMode ? SortKey(ca) != SortKey(cb) : ca != cb) break;
            if (b == se) return sqlite3_result_int64(ctx, pos);
        }
        utf8::Next(at, te);
    }
    sqlite3_result_int(ctx, 0);
}

void ChangeCase(sqlite3_context* ctx, sqlite3_value** argv, bool upper) {
    Text t;
    if (!fn::GetText(argv[0], &t)) return sqlite3_result_null(ctx);
    bool ascii = true;
    for (int i = 0; i < t.n && ascii; ++i) ascii = t.p[i] < 0x80;
    if (!ascii) {
        const QString s = QString::fromUtf8(t.View().data(), t.n);
        const QByteArray out = (upper ? s.toUpper() : s.toLower()).toUtf8();
        return sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
    }
    char* out = static_cast<char*>(sqlite3_malloc(t.n + 1));
    if (!out) return sqlite3_result_error_nomem(ctx);
    for (int i = 0; i < t.n; ++i) {
        const char c = char(t.p[i]);
        out[i] = upper ? ((c >= 'a' && c <= 'z') ? char(c - 32) : c)
                       : ((c >= 'A' && c <= 'Z') ? char(c + 32) : c);
    }
    out[t.n] = 0;
    sqlite3_result_text(ctx, out, t.n, sqlite3_free);
}
void UCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    ChangeCase(ctx, argv, true);
}
void LCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    ChangeCase(ctx, argv, false);
}

// The text's width in GBK bytes, as GbkLength counts it.
int GbkWidth(const Text& t) {
    int width = 0;
    for (int i = 0; i < t.n; ++i) {
        const Byte b = t.p[i];
        if (b < 0x80)
            width += 1;
        else if ((b & 0xF8) == 0xF0)
            width += 4;  // outside the BMP: two UTF-16 units of two bytes each
        else if ((b & 0xC0) != 0x80)
            width += 2;
    }
    return width;
}

// textwidths(text1, width1, text2, width2, ...) -> 1 when every text fits its width in GBK
// bytes (NULL fits), else 0: the width check of the CHAR columns.
void TextWidths(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i + 1 < argc; i += 2) {
        Text t;
        if (!fn::GetText(argv[i], &t)) continue;
        // Fewer bytes than the width always fit: UTF-8 never takes fewer bytes than GBK.
        const int width = sqlite3_value_int(argv[i + 1]);
        if (t.n > width && GbkWidth(t) > width) return sqlite3_result_int(ctx, 0);
    }
    sqlite3_result_int(ctx, 1);
}

// "x Like pattern" reaches SQLite as like(pattern, x).
void Like(sqlite3_context* ctx, int, sqlite3_value** argv) {
    Text pattern, text;
    if (!fn::GetText(argv[0], &pattern) || !fn::GetText(argv[1], &text))
        return sqlite3_result_null(ctx);
    switch (MatchLike(pattern.p, pattern.n, text.p, text.n)) {
        case LikeResult::Match:
            return sqlite3_result_int(ctx, 1);
        case LikeResult::NoMatch:
            return sqlite3_result_int(ctx, 0);
        case LikeResult::BadPattern:
            return sqlite3_result_error(ctx, "Invalid pattern string", -1);
    }
}

}  // namespace

const std::vector<DialectFunction>& TextFunctions() {
    static const std::vector<DialectFunction> list = {
        {"mid", 2, Mid},
        {"mid", 3, Mid},
        {"text_left", 2, Left},
        {"text_right", 2, Right},
        {"len", 1, Len},
        {"instr", 2, InStr},
        {"instr", 3, InStr},
        {"instr", 4, InStr},
        {"ucase", 1, UCase},
        {"lcase", 1, LCase},
        {"strcomp", 2, StrComp},
        {"strcomp", 3, StrComp},
        {"textwidths", -1, TextWidths},
        {"like", 2, Like},
        // SQLite's own, replaced for their reading of real numbers.
        {"trim", 1, Trim},
        {"ltrim", 1, LTrim},
        {"rtrim", 1, RTrim},
    };
    return list;
}

}  // namespace platform::db
