/*
 * Quoting works by doubling the enclosing character; QuoteText leaves the outer quotes to its
 * caller, while QuoteName adds them.
 */
#include "platform/db/SqlText.h"

#include <charconv>

namespace platform::db {

QString QuoteText(const QString& text) {
    if (!text.contains(QLatin1Char('\''))) return text;
    QString out = text;
    out.replace(QLatin1String("'"), QLatin1String("''"));
    return out;
}

QString QuoteName(const QString& name) {
    QString out = name;
    out.replace(QLatin1String("`"), QLatin1String("``"));
    return u'`' + out + u'`';
}

QString FormatDouble(double value) {
    // The shortest form of a double fits in 24 characters; to_chars writes no terminating zero,
    // hence the explicit length.
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, int(result.ptr - buf));
}

}  // namespace platform::db
