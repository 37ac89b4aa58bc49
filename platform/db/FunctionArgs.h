#pragma once
// Argument access shared by the dialect's SQL functions. The functions read SQLite's own
// buffers and write results straight back, so that a query over a million rows allocates
// nothing per row in the layer.

#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/db/NumberText.h"
#include "platform/db/Utf8.h"

namespace platform::db::fn {

inline constexpr char kInvalidArgument[] = "Invalid procedure call or argument";
inline constexpr char kTypeMismatch[] = "Type mismatch";
inline constexpr char kOverflow[] = "Overflow";

struct Text {
    const utf8::Byte* p = nullptr;
    int n = 0;
    char number[32];  // the text of a real number, which p then points to
    std::string_view View() const { return {reinterpret_cast<const char*>(p), size_t(n)}; }
};

inline bool IsNull(sqlite3_value* v) {
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// The argument as text; false for NULL. A real number reads as the dialect writes it, so that
// a whole number has no ".0" (Mid(Val('12'),1) is "12").
inline bool GetText(sqlite3_value* v, Text* out) {
    if (IsNull(v)) return false;
    if (sqlite3_value_type(v) == SQLITE_FLOAT) {
        out->n = FormatVbNumber(sqlite3_value_double(v), out->number);
        out->p = reinterpret_cast<const utf8::Byte*>(out->number);
        return true;
    }
    out->p = sqlite3_value_text(v);
    out->n = sqlite3_value_bytes(v);
    return out->p != nullptr;
}

// The argument as a number. A text must be wholly a number; otherwise the call fails with
// "Type mismatch". False for NULL and after a failure (the result is then already set).
inline bool GetNumber(sqlite3_context* ctx, sqlite3_value* v, double* out) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            *out = sqlite3_value_double(v);
            return true;
        case SQLITE_NULL:
            sqlite3_result_null(ctx);
            return false;
        default: {
            Text t;
            GetText(v, &t);
            if (ParseNumberText(t.View(), out)) return true;
            sqlite3_result_error(ctx, kTypeMismatch, -1);
            return false;
        }
    }
}

// The argument as a whole count (rounded half to even, as the dialect converts numbers).
inline bool GetCount(sqlite3_context* ctx, sqlite3_value* v, int64_t* out) {
    if (sqlite3_value_type(v) == SQLITE_INTEGER) {
        *out = sqlite3_value_int64(v);
        return true;
    }
    double d;
    if (!GetNumber(ctx, v, &d)) return false;
    if (!(std::fabs(d) < 9e15)) {
        sqlite3_result_error(ctx, kOverflow, -1);
        return false;
    }
    *out = int64_t(std::nearbyint(d));
    return true;
}

inline void ResultText(sqlite3_context* ctx, const utf8::Byte* p, int n) {
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(p), n, SQLITE_TRANSIENT);
}

}  // namespace platform::db::fn
