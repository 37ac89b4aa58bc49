#pragma once
// What the books count, said once for every query and every reader of rows.
//
// A line counts once its voucher is reviewed and posted: MK "4" ("0" while it is only entered).
// A row without a voucher number (CER empty, blank or NULL) is an opening row: the balance an
// account starts the year with, never a debit or credit movement of a month. Both hold for the
// general ledger's entries (P0) and the single-entry ledger's (PX) alike.
//
//   "Select Sum(F*MY) From P0 Where " + PostedSql() + " And Not " + OpeningRowSql()
//   if (IsPosted(line.MK) && !IsOpeningRow(line.CER)) ...
//
// The SQL fragments take an optional table alias ("l" gives "l.Mk='4'") and are conditions
// without a leading " And ", in parentheses where they have more than one term, so that they also
// serve inside iif() and after Not.

#include <QString>

// "Mk='4'": the posted lines.
QString PostedSql(const QString& alias = {});
// "Mk<>'4'": the lines still waiting for review.
QString UnpostedSql(const QString& alias = {});
// "(Cer='' Or Cer Is Null)": the opening rows (a blank number equals '' in the tables' order).
QString OpeningRowSql(const QString& alias = {});
// "Cer<>''": the voucher lines, every row but the opening rows (a NULL number is no number).
QString VoucherLineSql(const QString& alias = {});
// The same two on a number column named as the query names it ("CER", "l.Cer").
QString OpeningRowSqlOn(const QString& numberColumn);
QString VoucherLineSqlOn(const QString& numberColumn);

// The same over a row read back (a NULL column reads as an empty text).
bool IsPosted(const QString& mk);
bool IsOpeningRow(const QString& cer);

// The condition a book's status options add (no leading " And "), empty when there is none. The
// general ledger (singleEntry false): withUnposted includes the lines not yet posted. The
// single-entry ledger, whose CER says who has recorded an entry ("0" the own books, "1" the other
// side, "2" both): firstFlag includes the other side's rows, secondFlag the own rows and the
// opening rows.
QString BookStatusSql(bool singleEntry, bool firstFlag, bool secondFlag);
