#include "core/text/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/text/NumberFormatDetail.h"
#include "core/text/NumberText.h"

namespace {

// Significant digits of a double that the user sees; the digits beyond them are the noise of
// binary fractions and of arithmetic (0.1 + 0.2, 3 * 0.335).
constexpr int kShownDigits = 15;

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
    // d.dddddddddddddde±x: the 15 significant digits and the exponent.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, kShownDigits - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t ePos = text.find('e');
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.') digits.push_back(c);

    // Digits that stand before the rounding place.
    const long long keep = static_cast<long long>(exponent) + 1 + decimals;
    if (keep >= kShownDigits) return value;
    if (keep < 0) return 0.0;
    std::int64_t kept = 0;
    for (long long i = 0; i < keep; ++i) kept = kept * 10 + (digits[std::size_t(i)] - '0');
    if (digits[std::size_t(keep)] >= '5') ++kept;

    // The double nearest to kept * 10^-decimals, so that formatting it with `decimals` places
    // shows exactly those digits.
    const std::string decimal =
        std::to_string(kept) + "e-" + std::to_string(static_cast<long long>(decimals));
    double rounded = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), rounded);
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

    // The value exactly as it will be shown.
    value = TextToDouble(QString::fromLatin1(FixedText(RoundTo(value, maxDecimals), maxDecimals)));
    const int sign = SignOfAmount(value);
    if (sign == 0) return QString(width, QLatin1Char(' '));
    const bool negative = sign < 0;
    if (negative) value = -value;

    std::string digits = FixedText(value, maxDecimals);
    const std::size_t point = digits.find('.');
    const int integerDigits = int(point == std::string::npos ? digits.size() : point);
    int decimals = maxDecimals;
    while (decimals > minDecimals && digits.back() == '0') {
        digits.pop_back();
        --decimals;
    }
    if (!digits.empty() && digits.back() == '.') digits.pop_back();

    const int plainLength = int(digits.size()) + (negative ? 1 : 0);
    if (width > 0 && width < plainLength) return QString(width, QLatin1Char('*'));
    const int groups = (integerDigits - 1) / 3;
    QString shown;
    if (width > 0 && width < plainLength + groups) {
        shown = QString::fromLatin1(digits);
        if (negative) shown.prepend(QLatin1Char('-'));
    } else {
        if (negative) shown.append(QLatin1Char('-'));
        for (int i = 0; i < int(digits.size()); ++i) {
            const int fromPoint = integerDigits - i;
            if (i > 0 && i < integerDigits && fromPoint % 3 == 0) shown.append(QLatin1Char(','));
            shown.append(QLatin1Char(digits[std::size_t(i)]));
        }
    }
    return shown.rightJustified(width, QLatin1Char(' '));
}

QString FormatInteger(int value, int width, int minDecimals, int maxDecimals) {
    return FormatNumber(static_cast<double>(value), width, minDecimals, maxDecimals);
}
