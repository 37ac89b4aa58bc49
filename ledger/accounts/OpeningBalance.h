#pragma once
// OpeningBalanceRecord: one account's balance at the start of the year, kept as a special row of
// the entry table (P0 for the general ledger, PX for the single-entry ledger): voucher number
// blank, line 0, posted, month "01", dated the first day of business month 1. An account with
// sub-accounts never keeps such a row; its balance is the sum over its subtree.
//
//   OpeningBalanceRecord balance(1);
//   const int direction = balance.Read("1001-1", db);       // 0: no opening row
//   if (!balance.Write("1001-1", 1, 0, 2500.00, session, false)) ...  // no business month 1:
//                                                                    // nothing changed
//
// A blank voucher number is one value whether a row was written with an empty text or with four
// blanks (the database keeps fixed-width texts right-trimmed), so rows written by the import and
// the carry-forward are read, summed and replaced here as well.

#include <QList>
#include <QString>

#include "core/session/Session.h"
#include "ledger/accounts/AccountChart.h"

class CQvDataArray;

namespace platform::db {
class Database;
}

class OpeningBalanceRecord {
public:
    // Non-zero: the general ledger's rows; zero: the single-entry ledger's.
    explicit OpeningBalanceRecord(int ledgerFlag = 1) : m_nLedgerFlag(ledgerFlag) {}
    explicit OpeningBalanceRecord(AccountChart chart)
        : OpeningBalanceRecord(LedgerFlagOfChart(chart)) {}

    void Clear() {
        m_dQuantity = 0;
        m_dAmount = 0;
    }
    // "P0" or "PX".
    QString EntryTable() const;

    // Reads the account's opening row into quantity and amount and returns its direction (1
    // debit, -1 credit); without a row the record is cleared and the answer is 0.
    int Read(const QString& code, platform::db::Database& database);

    // One record per account of `accounts` (CZwSubt rows of one level), each the net opening
    // balance of the account's whole subtree, debit positive. The quantity of an account without
    // quantity or currency accounting stays 0.
    void SumSubtrees(const QString& levelCode, const CQvDataArray& accounts,
                     QList<OpeningBalanceRecord>& sums, platform::db::Database& database) const;

    // Replaces the account's opening row (and removes a leftover row of its parent) by one with
    // the direction, the amount (2 decimals) and the quantity (4 decimals), made by the session's
    // operator; a zero balance leaves no row. The row's memo says "上 年 结 转" when the year was
    // carried forward from the previous year's file (the caller knows whether it exists), else
    // "期 初 余 额". FALSE, with nothing changed, when business month 1 has no start date. All
    // statements run in one transaction.
    bool Write(const QString& code, int direction, double quantity, double amount,
               const Session& session, bool carriedForward) const;

    int m_nLedgerFlag = 1;
    double m_dQuantity = 0;
    double m_dAmount = 0;
};

using COpeningBalanceArray = QList<OpeningBalanceRecord>;

// Dates the general ledger's opening rows (P0, and PM's alike) with `date`, the new first day of
// business month 1, in one transaction.
void RedateOpeningRows(const QString& date, platform::db::Database& database);
