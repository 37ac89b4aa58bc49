#pragma once
// The multi-column book: the movements of an account spread over one column per next-level
// sub-account (its debit-side columns first, then its credit-side ones), one row per voucher or
// per month, with the opening row, month totals and year-to-date rows.
//
//   CTextArray codes, names;
//   CIntArray widths;
//   const int debitColumns = BuildMultiColumnList(true, "5501", codes, names, widths, db);
//   MultiColumnBookRowArray rows;
//   QueryMultiColumn(true, false, false, "5501", codes, debitColumns, "01", "12", rows, db, false);
//
// A credit-side column shows credits as positive amounts. An entry on a sub-account that is not
// in the column list adds nothing, neither to a column nor to the balance.

#include <QString>

#include "books/queries/BookRowTexts.h"
#include "books/queries/RecordArray.h"
#include "core/text/TextArray.h"

namespace platform::db {
class Database;
}

class MultiColumnBookRow : public BookRowTexts {
public:
    // Texts empty, balance 0, every amount 0 (the count stays).
    void Reset();
    // n amounts, then Reset.
    void SetColumnCount(int n);
    void ZeroAmounts();
    // Takes over the texts and the balance, adds the amounts column by column.
    void AddAmounts(const MultiColumnBookRow& other);

    CDoubleArray m_amounts;
    double m_balance = 0;
};

class MultiColumnBookRowArray : public CBookRowArray<MultiColumnBookRow> {};

// The direct sub-accounts of the account in chart order, those of the debit side (DLF 0 or
// more) first; width 2 x DLW for a side given by DLF, 10 otherwise. Returns the number of
// debit-side columns.
int BuildMultiColumnList(bool isGeneralLedger, const QString& accountCode, CTextArray& codes,
                         CTextArray& names, CIntArray& widths, platform::db::Database& database);

// Appends the book's rows (detail: one per voucher; summary: one per month) and returns the
// number of rows the array holds.
int QueryMultiColumn(bool isGeneralLedger, bool firstFlag, bool secondFlag,
                     const QString& accountCode, const CTextArray& codes, int debitColumnCount,
                     const QString& firstMonth, const QString& lastMonth,
                     MultiColumnBookRowArray& rows, platform::db::Database& database, bool summary);

// The continuations of QueryMultiColumn once the opening row is there (or not): `filter` is the
// status and account condition, `childExpression` cuts an entry's code at the column level,
// `signs` holds +1 per debit-side column and -1 per credit-side one. The opening row, when the
// book has one, is the array's element `openingIndex`; -1 when there is none.
int QueryMultiColumnDetail(const QString& table, const QString& filter,
                           const QString& childExpression, const CIntArray& signs,
                           const CTextArray& codes, const QString& firstMonth,
                           const QString& lastMonth, MultiColumnBookRowArray& rows,
                           platform::db::Database& database, int openingIndex);
int QueryMultiColumnSummary(const QString& table, const QString& filter,
                            const QString& childExpression, const CIntArray& signs,
                            const CTextArray& codes, const QString& firstMonth,
                            const QString& lastMonth, MultiColumnBookRowArray& rows,
                            platform::db::Database& database, int openingIndex);
