/*
 * Turns user text into pieces of SQL, bracketing wildcards before doubling quotes.
 */
#include "core/catalog/CatalogSql.h"

#include "core/catalog/CodeCondition.h"
#include "platform/db/SqlText.h"

QString SqlTextLiteral(const QString& text) {
    return '\'' + platform::db::QuoteText(text) + '\'';
}

QString SqlLikeText(const QString& text) {
    return platform::db::QuoteText(LikeLiteral(text));
}

int SqlCharCount(const QString& text) {
    int count = 0;
    for (const QChar ch : text) {
        // A surrogate pair counts once, by its high half.
        if (!ch.isLowSurrogate()) ++count;
    }
    return count;
}
