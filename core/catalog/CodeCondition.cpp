/*
 * Builds conditions on codes as SQL with "?" marks and their values, to be bound with BindAll or
 * written in by Inline.
 */
#include "core/catalog/CodeCondition.h"

#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"

QString SqlCondition::Inline() const {
    QString out;
    out.reserve(sql.size() + 16 * values.size());
    qsizetype next = 0;
    for (const QChar ch : sql) {
        // Scans the fragment, not the output, so a "?" inside an inserted value stays text.
        // "KNO=?" with 1001 gives KNO='1001'; marks without a value remain.
        if (ch == u'?' && next < values.size()) {
            out += u'\'' + platform::db::QuoteText(values[next++]) + u'\'';
        } else {
            out += ch;
        }
    }
    return out;
}

SqlCondition CodeAndDescendants(const QString& column, const QString& code,
                                const QString& separator) {
    return {u'(' + column + QStringLiteral("=? Or ") + column + QStringLiteral(" Like ?)"),
            {code, DescendantsPattern(code, separator)}};
}

SqlCondition DescendantsOf(const QString& column, const QString& code, const QString& separator) {
    return {column + QStringLiteral(" Like ?"), {DescendantsPattern(code, separator)}};
}

QString LikeLiteral(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        // Brackets make a wildcard literal: "A#1" becomes "A[#]1".
        if (ch == u'*' || ch == u'?' || ch == u'#' || ch == u'[') {
            out += u'[';
            out += ch;
            out += u']';
        } else {
            out += ch;
        }
    }
    return out;
}

QString DescendantsPattern(const QString& code, const QString& separator) {
    // The separator keeps neighbours out: "1001-*" matches "1001-02" but not "10010".
    return LikeLiteral(code + separator) + u'*';
}

int BindAll(platform::db::PreparedStatement& statement, const QStringList& values, int first) {
    for (const QString& value : values) statement.BindText(first++, value);
    // The returned position lets a second condition's values follow on.
    return first;
}
