#pragma once
// BookRow: one row of an amount book (an opening row, an entry with its running balance, a month
// total or a year-to-date total), and the query object that reads those rows from an entry table.
// The same record serves the general ledger (source "P0") and the single-entry ledger ("PX"):
// only the status condition differs between them.
//
//   BookRow query(QStringLiteral("P0"));
//   BookRowArray rows;
//   query.QueryDetail(false, false, QStringLiteral("1002"), "01", "12", rows, db);
//
// Rows with an empty (or NULL) voucher number are opening rows: they count into opening balances
// only, never as a debit or credit movement. The queries only read, append to the array and let
// engine errors (platform::db::DbException) pass to the caller.

#include <QString>
#include <vector>

#include "books/queries/BookRowTexts.h"
#include "books/queries/RecordArray.h"

namespace platform::db {
class Database;
}

class BookRowArray;
class CQvDataArray;

// What the balances table asks of BookRow::QueryAccountSums.
struct AccountSumsOptions {
    // General ledger: unreviewed vouchers count too. Single-entry ledger: the other side's rows.
    bool withUnreviewed = false;
    // Single-entry ledger: the own rows.
    bool withOwnAccountRows = false;
    // Accounts whose closing balance (amount and quantity) is zero leave the list.
    bool dropZeroBalance = false;
    // Accounts without debit or credit (amount or quantity) in the period leave the list.
    bool dropZeroTurnover = false;
    // The account the list stands below; empty for the top of the chart.
    QString accountCode;
    // The period, "yyyymmdd": turnover from startDate to endDate, balances up to endDate.
    QString startDate;
    QString endDate;
};

// The period sums of one listed account.
struct AccountSums {
    double debit = 0;
    double debitQuantity = 0;
    double credit = 0;
    double creditQuantity = 0;
    // Every row up to the end date, opening rows included.
    double balance = 0;
    double balanceQuantity = 0;
};

struct AccountSumsResult {
    // One per account left in the list, in its order.
    std::vector<AccountSums> sums;
    // The auxiliary kinds of the accounts left: 0 none, 1 quantities, 2 currencies, 3 both.
    int accountKinds = 0;
};

class BookRow : public BookRowTexts {
public:
    BookRow() = default;
    explicit BookRow(const QString& source) : m_source(source) {}

    // Empties the texts (the source stays) and zeroes the numbers.
    void Reset();
    // Zeroes the debit and credit; the balance stays.
    void ZeroMovements();
    // Adds the other row's debit and credit and takes over its balance, with the direction that
    // balance gives.
    void AddAmounts(const BookRow& other);

    // The condition the status options add (no leading " And "); empty when there is none.
    // General ledger: firstFlag includes unreviewed vouchers. Single-entry ledger: firstFlag
    // includes the other side's rows, secondFlag the own rows.
    QString BuildStatusFilter(bool firstFlag, bool secondFlag) const;
    bool IsSingleEntry() const;

    // Detail book of the accounts (";"-joined, with their sub-accounts) for months
    // firstMonth..lastMonth: the opening row, every entry with its running balance, month totals
    // and year-to-date rows. Returns the number of rows the array holds afterwards.
    int QueryDetail(bool firstFlag, bool secondFlag, const QString& accountCodes,
                    const QString& firstMonth, const QString& lastMonth, BookRowArray& rows,
                    platform::db::Database& database) const;
    // One row per month with its totals and a year-to-date row, after the opening row.
    int QueryMonthlySummary(bool firstFlag, bool secondFlag, const QString& accountCodes,
                            const QString& firstMonth, const QString& lastMonth, BookRowArray& rows,
                            platform::db::Database& database) const;

    // Period sums of the balances table, one per listed account (chart rows of SUBT or XM,
    // which it filters in place by the drop options), in the list's order. A listed account
    // collects its own rows and those of its descendants; quantities only when its FZ is not 0.
    AccountSumsResult QueryAccountSums(const AccountSumsOptions& options,
                                       platform::db::Database& database,
                                       CQvDataArray& accounts) const;

    QString m_source;
    qint32 m_direction = 0;
    double m_debit = 0;
    double m_credit = 0;
    double m_balance = 0;
};

class BookRowArray : public CBookRowArray<BookRow> {};

// The parenthesised condition that selects the accounts (";"-joined codes, which may hold the
// wildcards "?" and "*") and their sub-accounts. Quotes in the codes are doubled.
QString BuildAccountFilter(const QString& accountCodes);
