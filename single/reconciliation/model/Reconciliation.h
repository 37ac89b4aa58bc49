#pragma once
// The bank reconciliation of one single-entry account: the balance of the own books beside the
// balance the other side (the bank) reports, each adjusted by the entries only the other side
// has recorded yet. An entry's CER says who has it: "0" the own books only, "1" the other side
// only, "2" both; opening rows have none.
//
//   ReconcileRowArray rows;
//   BuildReconciliationRows("20070101", "20070331", "1002", 1200.5, db, rows);
//
// The lines: the two balances before adjustment, "加：未达收入" with the receipts the other half
// lacks, the unreached receipts of both halves side by side and then, after each half's
// "减：未达支出" with its payment total, its unreached payments; last the adjusted balances,
// equal when the books and the bank statement agree. Every half shows its separator, also when
// the other half has more lines.
//
// A range that takes in the first day of the year also counts the items the years before left
// open and the new year has not ticked off yet (single/carried/CarriedItems.h), each on its side
// before the year's own, under the date it was recorded: the statement goes on from the last one
// of the old year. They never count in the own balance, which the carried opening row holds.

#include <QString>
#include <vector>

namespace platform::db {
class Database;
}

class ReconcileRow {
public:
    QString ownDate;  // yyyy.mm.dd on detail lines, empty on summary lines
    QString ownMemo;
    double ownAmount = 0;
    QString otherDate;
    QString otherMemo;
    double otherAmount = 0;

    void Clear() { *this = ReconcileRow(); }
};

class ReconcileRowArray {
public:
    int GetSize() const { return int(m_rows.size()); }
    ReconcileRow& operator[](int index) { return m_rows.at(index); }
    const ReconcileRow& operator[](int index) const { return m_rows.at(index); }
    int Add(const ReconcileRow& row) {
        m_rows.push_back(row);
        return GetSize() - 1;
    }
    void RemoveAll() { m_rows.clear(); }

private:
    std::vector<ReconcileRow> m_rows;
};

// Appends the statement's lines for the account between the two dates ("yyyymmdd", both
// included). Reads only; an engine error is thrown to the caller.
void BuildReconciliationRows(const QString& startDate, const QString& endDate,
                             const QString& accountCode, double otherBalance,
                             platform::db::Database& database, ReconcileRowArray& rows);
