#include "core/catalog/CatalogSql.h"

#include "platform/db/SqlText.h"

QString SqlTextLiteral(const QString& text) {
    return '\'' + platform::db::QuoteText(text) + '\'';
}

QString SqlLikeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        if (ch == '*' || ch == '?' || ch == '#' || ch == '[') {
            out += '[';
            out += ch;
            out += ']';
        } else {
            out += ch;
        }
    }
    return platform::db::QuoteText(out);
}

int SqlCharCount(const QString& text) {
    int count = 0;
    for (const QChar ch : text) {
        if (!ch.isLowSurrogate()) ++count;
    }
    return count;
}
