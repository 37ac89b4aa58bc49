/*
 * Builds the SQL conditions, and the matching tests on rows already read, that separate posted
 * lines and opening rows from the rest. The forms with an alias qualify the column and pass it to
 * those taking a finished column name, so the wording exists once.
 */
#include "core/data/LineStatus.h"

namespace {

QString Column(const QString& alias, const char* name) {
    const QString column = QLatin1String(name);
    return alias.isEmpty() ? column : alias + u'.' + column;
}

}  // namespace

QString PostedSql(const QString& alias) {
    return Column(alias, "Mk") + QStringLiteral("='4'");
}

QString UnpostedSql(const QString& alias) {
    return Column(alias, "Mk") + QStringLiteral("<>'4'");
}

QString OpeningRowSql(const QString& alias) {
    return OpeningRowSqlOn(Column(alias, "Cer"));
}

QString VoucherLineSql(const QString& alias) {
    return VoucherLineSqlOn(Column(alias, "Cer"));
}

QString OpeningRowSqlOn(const QString& numberColumn) {
    return u'(' + numberColumn + QStringLiteral("='' Or ") + numberColumn +
           QStringLiteral(" Is Null)");
}

QString VoucherLineSqlOn(const QString& numberColumn) {
    return numberColumn + QStringLiteral("<>''");
}

bool IsPosted(const QString& mk) {
    // Trimmed, so a value padded with blanks still counts as posted.
    return mk.trimmed() == u"4";
}

bool IsOpeningRow(const QString& cer) {
    return cer.trimmed().isEmpty();
}

QString BookStatusSql(bool singleEntry, bool firstFlag, bool secondFlag) {
    // An empty result means no restriction, so the caller must not put an " And " before it.
    if (!singleEntry) return firstFlag ? QString() : PostedSql();
    QString filter;
    // Parenthesised because the second condition may be joined with And.
    if (secondFlag) filter = QStringLiteral("(Cer='0' Or Cer='2' Or ") + OpeningRowSql() + u')';
    if (firstFlag) {
        if (!filter.isEmpty()) filter += QStringLiteral(" And ");
        filter += QStringLiteral("(Cer='2' Or Cer='1')");
    }
    return filter;
}
