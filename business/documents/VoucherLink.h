#pragma once
// A business document's link to the voucher made of it, said once for the generator and the
// document lists: the link column (CER; SCER for the sales-income voucher of a sale) holds the
// voucher's number, and a document is without voucher while the column is empty, blank or NULL
// (a link the other program never wrote is no voucher either).
//
//   condition += " And " + WithoutVoucherSql();               // "(CER='' Or CER Is Null)"
//   condition += " And " + WithVoucherSql(QStringLiteral("SCER"));   // "SCER<>''"
//
// The fragments are conditions without a leading " And ", in parentheses where they have more
// than one term.

#include <QString>

// The documents with a voucher.
QString WithVoucherSql(const QString& column = QStringLiteral("CER"));
// The documents without one.
QString WithoutVoucherSql(const QString& column = QStringLiteral("CER"));
