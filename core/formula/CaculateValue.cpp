#include "core/formula/CaculateValue.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "core/text/NumberFormat.h"
#include "core/text/NumberFormatDetail.h"
#include "core/text/ScanInt.h"
#include "platform/io/Gbk.h"

namespace caculate {
namespace {

bool IsCSpace(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Characters that can belong to what "%lf" reads: digits, signs, the point, exponents, hex
// digits, "inf", "nan(...)".
bool IsNumberChar(char16_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '+' || c == '-' || c == '(' || c == ')' || c == '_';
}

// The characters of a text that a numeric scan can look at, as a zero-terminated byte string:
// leading white space, then the run of number characters. Short texts stay on the stack.
class NumberPrefix {
public:
    explicit NumberPrefix(QStringView text) {
        qsizetype start = 0;
        while (start < text.size() && IsCSpace(text[start].unicode())) ++start;
        qsizetype end = start;
        while (end < text.size() && IsNumberChar(text[end].unicode())) ++end;
        const qsizetype length = end - start;
        if (length >= qsizetype(sizeof small_)) {
            large_.resize(std::size_t(length) + 1);
            data_ = large_.data();
        }
        for (qsizetype i = 0; i < length; ++i) data_[i] = char(text[start + i].unicode());
        data_[length] = '\0';
        length_ = std::size_t(length);
    }
    NumberPrefix(const NumberPrefix&) = delete;
    NumberPrefix& operator=(const NumberPrefix&) = delete;

    const char* c_str() const { return data_; }
    std::string_view view() const { return {data_, length_}; }

private:
    char small_[64];
    std::string large_;
    char* data_ = small_;
    std::size_t length_ = 0;
};

locale_t CLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

// The byte order of one character: a single byte below 0x80 (an unencodable character as the "?"
// it is written as), a double-byte character by its code, which is above every single byte.
unsigned GbkKey(char16_t c) {
    if (c < 0x80) return c;
    const unsigned code = platform::io::GbkCode(c);
    return code ? code : unsigned('?');
}

}  // namespace

namespace {

// The value of a plain decimal "[sign]digits[.digits]" when it can be had without a general
// conversion: an integer of at most 15 digits divided by a power of ten is correctly rounded, as
// strtod rounds. FALSE for every other text (blanks, exponents, hex, long digit strings).
bool ReadPlainDecimal(QStringView text, double& value) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const qsizetype n = text.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    std::uint64_t mantissa = 0;
    int significant = 0;
    int decimals = 0;
    bool point = false;
    bool digit = false;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= '0' && c <= '9') {
            digit = true;
            if (point) ++decimals;
            if (mantissa == 0 && c == '0') continue;
            if (++significant > 15) return false;
            mantissa = mantissa * 10 + unsigned(c - '0');
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit) {  // "", "-", ".": no conversion
        value = 0;
        return true;
    }
    if (decimals > 22) return false;
    const double magnitude = double(mantissa) / kPowers[decimals];
    value = negative ? -magnitude : magnitude;
    return true;
}

}  // namespace

double ReadNumber(QStringView text) {
    double value = 0;
    if (ReadPlainDecimal(text, value)) return value;
    const NumberPrefix prefix(text);
    return strtod_l(prefix.c_str(), nullptr, CLocale());
}

int ReadInt(QStringView text) {
    return ScanIntOrZero(NumberPrefix(text).view());
}

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr int kFastDecimals = 6;
// Significant digits the number formatter rounds on before it rounds to the decimal place.
constexpr int kShownDigits = 15;

// The formatter's two ways of rounding, by integer arithmetic on the digits to_chars writes,
// without its texts. Both FALSE when the units would not fit in 53 bits.
//
// Up to 14 digits before the rounding place: the first 15 significant digits, then half away
// from zero at the place.
bool RoundShownDigits(double magnitude, int decimals, std::int64_t& units, bool& beyond) {
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::scientific, kShownDigits - 1);
    if (written.ec != std::errc()) return false;
    // "d.dddddddddddddde±x"
    const char* exponentAt = written.ptr - 1;
    while (exponentAt > buffer && *exponentAt != 'e') --exponentAt;
    const char* exponentDigits = exponentAt + 1;
    if (*exponentDigits == '+') ++exponentDigits;
    int exponent = 0;
    std::from_chars(exponentDigits, written.ptr, exponent);
    const int keep = exponent + 1 + decimals;
    beyond = keep >= kShownDigits;
    if (beyond) return true;
    units = 0;
    if (keep < 0) return true;
    const auto digit = [&buffer](int i) { return buffer[i == 0 ? 0 : i + 1] - '0'; };
    for (int i = 0; i < keep; ++i) units = units * 10 + digit(i);
    if (digit(keep) >= 5) ++units;
    return true;
}

// Beyond that the formatter shows the exact binary value rounded to the place; read back and
// shown again it stays the same as long as the doubles there lie closer than one unit apart.
bool RoundExactValue(double magnitude, int decimals, std::int64_t& units) {
    if (!(magnitude < 4.5e15 / kPowersOfTen[decimals])) return false;
    char buffer[48];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return false;
    units = 0;
    for (const char* p = buffer; p != written.ptr; ++p)
        if (*p != '.') units = units * 10 + (*p - '0');
    return true;
}

// The value rounded to `decimals` places (0 to 6) exactly as FormatNumber rounds it, as a count
// of 10^-decimals units; FALSE for values it cannot hold that way (not finite, beyond 4.5e9 at
// six decimals), which the formatter itself then writes.
//
// Most values take a shortcut: y = |value| * 10^decimals lies within 1.2e-16 y of the exact
// product, and the 15-digit step moves the value by at most 0.5e-14 y, so unless y's fraction
// lies within 1e-14 y of one half, rounding y half up gives the formatter's units. Below 1e13 the
// 15-digit step also never leaves 14 digits before the place.
bool RoundToUnits(double value, int decimals, std::int64_t& units) {
    const double magnitude = std::fabs(value);
    if (!std::isfinite(magnitude)) return false;
    const double y = magnitude * kPowersOfTen[decimals];
    if (y < 1e13) {
        // Truncation is the floor here, and the fraction is exact below 2^52.
        const std::int64_t whole = std::int64_t(y);
        const double fraction = y - double(whole);
        if (std::fabs(fraction - 0.5) > y * 1e-14 + 1e-12) {
            units = whole + (fraction > 0.5 ? 1 : 0);
            return true;
        }
    }
    bool beyond = false;
    if (!RoundShownDigits(magnitude, decimals, units, beyond)) return false;
    return !beyond || RoundExactValue(magnitude, decimals, units);
}

// The text of `units` 10^-maxDecimals, trailing zeros dropped down to minDecimals; empty for 0.
QString UnitsText(std::int64_t units, bool negative, int minDecimals, int maxDecimals) {
    if (units == 0) return QString();
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    std::int64_t rest = units;
    int decimals = maxDecimals;
    // Decimals dropped from the right while they are zeros and more than minDecimals remain.
    while (decimals > minDecimals && rest % 10 == 0) {
        rest /= 10;
        --decimals;
    }
    for (int i = 0; i < decimals; ++i) {
        *--p = char('0' + rest % 10);
        rest /= 10;
    }
    if (decimals > 0) *--p = '.';
    do {
        *--p = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (negative) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

// The double that the text of `units` 10^-decimals reads back as: the correctly rounded quotient,
// as strtod gives it; +0 for zero, as the empty text reads.
double UnitsNumber(std::int64_t units, bool negative, int decimals) {
    if (units == 0) return 0.0;
    const double magnitude = double(units) / kPowersOfTen[decimals];
    return negative ? -magnitude : magnitude;
}

}  // namespace

QString NumberText(double value, int minDecimals, int maxDecimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(FixedText(value, 0));
    const int low = std::clamp(minDecimals, 0, kMaxFixedDecimals);
    const int high = std::clamp(maxDecimals, low, kMaxFixedDecimals);
    std::int64_t units = 0;
    if (high <= kFastDecimals && RoundToUnits(value, high, units))
        return UnitsText(units, value < 0, low, high);
    QString text = FormatNumber(value, 0, minDecimals, maxDecimals);
    text.remove(QLatin1Char(','));
    return text;
}

QString CanonicalNumberText(double value) {
    return NumberText(value, 0, 6);
}

QString SixDecimalText(double value) {
    return QString::fromLatin1(FixedText(value, 6));
}

// ---- Value ------------------------------------------------------------------------------------

void Value::SetNumber(double raw) {
    type_ = kNumber;
    literal_ = false;
    std::int64_t units = 0;
    if (RoundToUnits(raw, kFastDecimals, units)) {
        number_ = UnitsNumber(units, raw < 0, kFastDecimals);
        hasNumber_ = true;
        hasText_ = false;
        canonical_ = true;
        text_.clear();
    } else {
        text_ = CanonicalNumberText(raw);
        hasText_ = true;
        hasNumber_ = false;
        canonical_ = false;
    }
}

void Value::SetNumber(double number, QString text) {
    type_ = kNumber;
    literal_ = false;
    number_ = number;
    text_ = std::move(text);
    hasNumber_ = hasText_ = true;
    canonical_ = false;
}

void Value::SetText(QString text, int type) {
    type_ = type;
    literal_ = false;
    text_ = std::move(text);
    hasText_ = true;
    hasNumber_ = false;
    canonical_ = false;
}

void Value::SetLiteral(QStringView text, int type) {
    type_ = type;
    literal_ = true;
    literalText_ = text;
    text_.clear();
    hasText_ = true;
    hasNumber_ = false;
    canonical_ = false;
}

void Value::Detach() {
    if (!literal_) return;
    text_ = literalText_.toString();
    literal_ = false;
}

double Value::Number() const {
    if (!hasNumber_) {
        number_ = ReadNumber(Text());
        hasNumber_ = true;
    }
    return number_;
}

QStringView Value::Text() const {
    if (literal_) return literalText_;
    if (!hasText_) {
        // Only a canonical number is held without its text.
        text_ = CanonicalNumberText(number_);
        hasText_ = true;
    }
    return text_;
}

QString Value::ToString() const {
    if (literal_) return literalText_.toString();
    Text();
    return text_;
}

QStringView Value::CanonicalText(QString& storage) const {
    if (IsText() || canonical_) return Text();
    storage = CanonicalNumberText(Number());
    return storage;
}

QString Value::TakeCanonicalText() {
    if (literal_ || !(IsText() || canonical_)) return CanonicalText();
    Text();
    return std::move(text_);
}

QString Value::CanonicalText() const {
    if (IsText() || canonical_) return ToString();
    return CanonicalNumberText(Number());
}

int CompareGbkText(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned ka = GbkKey(a[i].unicode());
        const unsigned kb = GbkKey(b[i].unicode());
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool IsBlank(QStringView text) {
    for (QChar c : text)
        if (c != u' ' && c != u'\n' && c != u'\t' && c != u'\r') return false;
    return true;
}

bool IsIdentifier(QStringView text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
              u == '_'))
            return false;
    }
    return true;
}

bool IsNumberLiteral(QStringView text) {
    bool point = false;
    for (QChar c : text) {
        if (c == u'.') {
            if (point) return false;
            point = true;
        } else if (c < u'0' || c > u'9') {
            return false;
        }
    }
    return true;
}

}  // namespace caculate
