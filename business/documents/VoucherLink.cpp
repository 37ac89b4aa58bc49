/*
 * Builds the SQL conditions that split documents by whether their link column is filled.
 */
#include "business/documents/VoucherLink.h"

QString WithVoucherSql(const QString& column) {
    return column + QStringLiteral("<>''");
}

QString WithoutVoucherSql(const QString& column) {
    return u'(' + column + QStringLiteral("='' Or ") + column + QStringLiteral(" Is Null)");
}
