#pragma once
// QtyBookRow: one row of the quantity-amount book (quantities: the entries' NU) or of the
// foreign-currency book (the same column holds the foreign amount) of one lowest-level account,
// and the query that reads them in detail: opening row, entries with running balances of amount
// and quantity, month totals and year-to-date rows, as the amount book does.
//
//   QtyBookRowArray rows;
//   QtyBookRow::QueryQuantity(false, false, "1243", "01", "12", rows, db, "P0");

#include <QString>

#include "books/queries/BookRowTexts.h"
#include "books/queries/RecordArray.h"

namespace platform::db {
class Database;
}

class QtyBookRowArray;

class QtyBookRow : public BookRowTexts {
public:
    void Reset();
    // Zeroes the four movements; both balances stay.
    void ZeroMovements();
    // Adds the four movements, takes over both balances.
    void AddAmounts(const QtyBookRow& other);

    // The account alone, never its sub-accounts; rows whose voucher number is empty or four
    // blanks are opening rows. Appends and returns the number of rows the array holds.
    static int QueryQuantity(bool firstFlag, bool secondFlag, const QString& accountCode,
                             const QString& firstMonth, const QString& lastMonth,
                             QtyBookRowArray& rows, platform::db::Database& database,
                             const QString& table);

    double m_debitQuantity = 0;
    double m_debit = 0;
    double m_credit = 0;
    double m_creditQuantity = 0;
    double m_balance = 0;
    double m_balanceQuantity = 0;
};

class QtyBookRowArray : public CBookRowArray<QtyBookRow> {};
