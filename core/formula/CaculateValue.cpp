#include "core/formula/CaculateValue.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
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

double ReadNumber(QStringView text) {
    const NumberPrefix prefix(text);
    return strtod_l(prefix.c_str(), nullptr, CLocale());
}

int ReadInt(QStringView text) {
    return ScanIntOrZero(NumberPrefix(text).view());
}

QString NumberText(double value, int minDecimals, int maxDecimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(FixedText(value, 0));
    QString text = FormatNumber(value, 0, minDecimals, maxDecimals);
    text.remove(QLatin1Char(','));
    return text;
}

QString SixDecimalText(double value) {
    return QString::fromLatin1(FixedText(value, 6));
}

void MakeCanonical(Value& value) {
    if (!value.IsText()) value.text = CanonicalNumberText(ReadNumber(value.text));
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
