// The dialect's number functions: Val, Str, CLng, CDbl and Int.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/db/DialectFunctions.h"
#include "platform/db/FunctionArgs.h"

namespace platform::db {
namespace {

// Val(text): a number is taken as it is, a text read up to its first non-number character.
void Val(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
        case SQLITE_NULL:
            return sqlite3_result_null(ctx);
        case SQLITE_INTEGER:
        case SQLITE_FLOAT:
            return sqlite3_result_value(ctx, argv[0]);
        default: {
            fn::Text t;
            fn::GetText(argv[0], &t);
            sqlite3_result_double(ctx, ValOfText(t.View()));
        }
    }
}

// Str(number): the number's text with a leading blank for a number that is not negative, and
// without the zero before the decimal point (Str(0.5) is " .5", Str(-0.5) is "-.5").
void Str(sqlite3_context* ctx, int, sqlite3_value** argv) {
    char buf[48];
    int n;
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) {
        const long long v = sqlite3_value_int64(argv[0]);
        n = std::snprintf(buf, sizeof buf, v < 0 ? "%lld" : " %lld", v);
    } else {
        double d;
        if (!fn::GetNumber(ctx, argv[0], &d)) return;
        buf[0] = ' ';
        const int skip = d < 0 ? 0 : 1;
        n = skip + FormatVbNumber(d, buf + skip);
        if (n >= 3 && buf[1] == '0' && buf[2] == '.') {
            std::memmove(buf + 1, buf + 2, size_t(n - 2));
            --n;
        }
    }
    sqlite3_result_text(ctx, buf, n, SQLITE_TRANSIENT);
}

// CLng(x): rounded half to even into 32 bits; beyond that "Overflow".
void CLng(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (!fn::GetNumber(ctx, argv[0], &d)) return;
    const double r = std::nearbyint(d);
    if (!(r >= INT_MIN && r <= INT_MAX)) return sqlite3_result_error(ctx, fn::kOverflow, -1);
    sqlite3_result_int(ctx, int(r));
}

void CDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double d;
    if (fn::GetNumber(ctx, argv[0], &d)) sqlite3_result_double(ctx, d);
}

// Int(x): the greatest whole number not above x; whole numbers stay as they are.
void Int(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_value(ctx, argv[0]);
    double d;
    if (fn::GetNumber(ctx, argv[0], &d)) sqlite3_result_double(ctx, std::floor(d));
}

}  // namespace

const std::vector<DialectFunction>& NumberFunctions() {
    static const std::vector<DialectFunction> list = {
        {"val", 1, Val}, {"str", 1, Str}, {"clng", 1, CLng}, {"cdbl", 1, CDbl}, {"int", 1, Int},
    };
    return list;
}

}  // namespace platform::db
