#include "core/text/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/NumberFormatDetail.h"

namespace {

// Significant digits of a double that the user sees; the digits beyond them are the noise of
// binary fractions and of arithmetic (0.1 + 0.2, 3 * 0.335).
constexpr int kShownDigits = 15;

// What rounding a finite, non-zero magnitude to `decimals` places does with it.
struct Rounding {
    enum Kind {
        Unchanged,  // its shown digits all stand before the rounding place
        Zero,       // it lies below the rounding place's half
        Scaled,     // it becomes kept * 10^-decimals
    } kind;
    std::int64_t kept = 0;
};

Rounding RoundMagnitude(double magnitude, int decimals) {
    // d.dddddddddddddde±x: the 15 significant digits and the exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                      std::chars_format::scientific, kShownDigits - 1);
    const char* e = std::find(buffer, result.ptr, 'e');
    int exponent = 0;
    for (const char* c = e + 2; c < result.ptr; ++c) exponent = exponent * 10 + (*c - '0');
    if (e[1] == '-') exponent = -exponent;

    // Digits that stand before the rounding place; buffer[1] is the point.
    const long long keep = static_cast<long long>(exponent) + 1 + decimals;
    if (keep >= kShownDigits) return {Rounding::Unchanged};
    if (keep < 0) return {Rounding::Zero};
    const auto digit = [&buffer](long long i) { return buffer[i == 0 ? 0 : i + 1] - '0'; };
    std::int64_t kept = 0;
    for (long long i = 0; i < keep; ++i) kept = kept * 10 + digit(i);
    if (digit(keep) >= 5) ++kept;
    return {Rounding::Scaled, kept};
}

// The double nearest to kept * 10^-decimals, so that formatting it with `decimals` places shows
// exactly those digits.
double ScaledValue(std::int64_t kept, int decimals) {
    char text[48];
    char* end = std::to_chars(text, text + 24, kept).ptr;
    end[0] = 'e';
    end[1] = '-';
    end = std::to_chars(end + 2, text + sizeof text, decimals).ptr;
    double value = 0;
    std::from_chars(text, end, value);
    return value;
}

// The digits of kept * 10^-decimals in fixed notation, as FixedText writes them.
std::string ScaledText(std::int64_t kept, int decimals) {
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, kept).ptr;
    const std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t width = std::max(digits.size(), static_cast<std::size_t>(decimals) + 1);
    std::string text(width - digits.size(), '0');
    text += digits;
    if (decimals > 0) text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    return text;
}

// Whether the value of a fixed-notation magnitude text counts as zero. Only a text without
// integer digits can; its value is judged as the double it stands for.
bool IsZeroAmountText(const std::string& text) {
    if (text.empty() || text.front() != '0') return false;
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A magnitude too small for a double is zero.
    return result.ec != std::errc() || SignOfAmount(value) == 0;
}

}  // namespace

std::string FixedText(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMaxFixedDecimals);
    std::string text(340 + static_cast<std::size_t>(decimals), '\0');
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    text.resize(result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - text.data()) : 0);
    return text;
}

double RoundTo(double value, int decimals) {
    if (decimals < 0 || !std::isfinite(value) || value == 0) return value;
    const Rounding rounding = RoundMagnitude(std::fabs(value), decimals);
    if (rounding.kind == Rounding::Unchanged) return value;
    if (rounding.kind == Rounding::Zero) return 0.0;
    const double rounded = ScaledValue(rounding.kept, decimals);
    return value < 0 ? -rounded : rounded;
}

int SignOfAmount(double value) {
    if (value > kAmountTolerance) return 1;
    if (value >= -kAmountTolerance || std::isnan(value)) return 0;
    return -1;
}

QString FormatNumber(double value, int width, int minDecimals, int maxDecimals) {
    width = std::abs(width);
    minDecimals = std::clamp(minDecimals, 0, kMaxFixedDecimals);
    maxDecimals = std::clamp(maxDecimals, minDecimals, kMaxFixedDecimals);
    const auto blank = [width] { return QString(width, QLatin1Char(' ')); };
    if (!std::isfinite(value) || value == 0) return blank();

    // The magnitude's digits exactly as they will be shown. A rounded value is written from its
    // digits: the double nearest to them prints as them.
    const bool negative = value < 0;
    const Rounding rounding = RoundMagnitude(std::fabs(value), maxDecimals);
    if (rounding.kind == Rounding::Zero) return blank();
    std::string digits = rounding.kind == Rounding::Scaled
                             ? ScaledText(rounding.kept, maxDecimals)
                             : FixedText(std::fabs(value), maxDecimals);
    if (IsZeroAmountText(digits)) return blank();

    const std::size_t point = digits.find('.');
    const int integerDigits = int(point == std::string::npos ? digits.size() : point);
    int decimals = maxDecimals;
    while (decimals > minDecimals && digits.back() == '0') {
        digits.pop_back();
        --decimals;
    }
    if (digits.back() == '.') digits.pop_back();

    const int plainLength = int(digits.size()) + (negative ? 1 : 0);
    if (width > 0 && width < plainLength) return QString(width, QLatin1Char('*'));
    const int groups = (integerDigits - 1) / 3;
    const bool grouped = width == 0 || width >= plainLength + groups;
    const int length = plainLength + (grouped ? groups : 0);

    // Written once into a text of its final length.
    QString shown(std::max(width, length), Qt::Uninitialized);
    QChar* out = shown.data();
    for (int i = length; i < width; ++i) *out++ = QLatin1Char(' ');
    if (negative) *out++ = QLatin1Char('-');
    for (int i = 0; i < int(digits.size()); ++i) {
        const int fromPoint = integerDigits - i;
        if (grouped && i > 0 && i < integerDigits && fromPoint % 3 == 0) *out++ = QLatin1Char(',');
        *out++ = QLatin1Char(digits[std::size_t(i)]);
    }
    return shown;
}

QString FormatInteger(int value, int width, int minDecimals, int maxDecimals) {
    return FormatNumber(static_cast<double>(value), width, minDecimals, maxDecimals);
}
