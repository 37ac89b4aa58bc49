#include "core/text/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/text/ScanInt.h"

namespace {

bool IsAsciiDigits(QStringView text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

}  // namespace

bool IsNumberText(const QString& text, int maxIntegerDigits, int maxDecimals) {
    QStringView rest(text);
    // Looking for the last minus rejects both "1-2" and "--5" in one test.
    if (rest.lastIndexOf(QLatin1Char('-')) > 0) return false;
    if (rest.startsWith(QLatin1Char('-'))) rest = rest.mid(1);
    if (rest.startsWith(QLatin1String("0."))) rest = rest.mid(1);

    // Only the first point splits the text; a second one stays in the decimal part and fails the
    // digit test there, as "2.3" does for "1.2.3".
    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    QStringView integerPart = point < 0 ? rest : rest.left(point);
    QStringView decimalPart = point < 0 ? QStringView() : rest.mid(point + 1);
    if (!IsAsciiDigits(integerPart) || !IsAsciiDigits(decimalPart)) return false;

    while (integerPart.startsWith(QLatin1Char('0'))) integerPart = integerPart.mid(1);
    while (decimalPart.endsWith(QLatin1Char('0'))) decimalPart.chop(1);
    // With limits 2 and 1, "0012.50" passes, because the loops above have cut it to "12" and "5".
    if (maxIntegerDigits > 0 && integerPart.size() > maxIntegerDigits) return false;
    if (maxDecimals > 0 && decimalPart.size() > maxDecimals) return false;
    return true;
}

double TextToDouble(const QString& text) {
    if (!IsNumberText(text)) return 0;
    // "5." and ".5" are number texts; give both sides of the point a digit for the parser.
    std::string bytes = text.toStdString();
    if (bytes.ends_with('.')) bytes.pop_back();
    const std::size_t start = bytes.starts_with('-') ? 1 : 0;
    // "", "-", "." and "-." are number texts without a digit; they end here as 0.
    if (bytes.size() == start) return 0;
    if (bytes[start] == '.') bytes.insert(start, 1, '0');
    double value = 0;
    const auto result = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // As "%lf" reads it: too many integer digits overflow to infinity, tiny values become 0.
        const bool negative = bytes.front() == '-';
        // The search stops at the point when the integer part is all zeros, which marks a tiny
        // value; stopping at a digit means the number was too large.
        const std::size_t firstNonZero = bytes.find_first_not_of("-0");
        const bool overflow = firstNonZero != std::string::npos && bytes[firstNonZero] != '.';
        const double magnitude = overflow ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -magnitude : magnitude;
    }
    return result.ec == std::errc() && result.ptr == bytes.data() + bytes.size() ? value : 0;
}

double DecimalTextToDouble(const QString& text) {
    // An optional "-", digits, and a "." only between digits; short enough for a buffer.
    char bytes[32];
    const qsizetype size = text.size();
    if (size == 0 || size > qsizetype(sizeof bytes)) return text.toDouble();
    const QChar* chars = text.constData();
    qsizetype digits = 0;
    qsizetype point = -1;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = chars[i].unicode();
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (!(c == u'-' && i == 0) && !(c == u'.' && point < 0 && digits > 0))
            return text.toDouble();
        if (c == u'.') point = i;
        bytes[i] = char(c);
    }
    if (digits == 0 || point == size - 1) return text.toDouble();
    // Both conversions give the double nearest to the decimal value.
    double value = 0;
    const auto result = std::from_chars(bytes, bytes + size, value);
    if (result.ec != std::errc() || result.ptr != bytes + size) return text.toDouble();
    return value;
}

bool IntToZeroPaddedText(int value, QString& text, int width, bool keepZero) {
    if (value == 0 && !keepZero) {
        text.clear();
        return false;
    }
    // Widened before negating, since the most negative int has no positive int counterpart.
    const QString digits = QString::number(value < 0 ? -static_cast<long long>(value) : value);
    width = std::max(width, 0);
    const bool cut = digits.size() > width;
    // With width 3, 7 becomes "007" and 12345 becomes "345"; the second returns false.
    text = cut ? digits.right(width) : digits.rightJustified(width, QLatin1Char('0'));
    return value >= 0 && !cut;
}

bool ZeroPadNumberText(QString& text, int width, bool keepZero) {
    return IntToZeroPaddedText(ScanIntOrZero(text.toStdString()), text, width, keepZero);
}
