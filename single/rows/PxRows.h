#pragma once
// The entry rows of the single-entry ledger (PX) as the entry documents exchange them: loading
// the rows of one account and month or of one date, saving them back whole, and an account's
// balance at the start of a month.
//
//   PxRowArray rows;
//   LoadPxRows("1001", "200703", rows, session, true);   // every operator's rows of March
//   ...edit...
//   QString told;
//   const bool saved = SavePxRows("1001", "200703", rows, session, true, told);
//   if (!told.isEmpty()) Message(told);
//
// Rows belong to the operator who saved them: a save replaces exactly the session operator's
// rows of the account and month (or of the date), never opening rows (RN 0) and never another
// operator's. The save is one transaction that takes the file's write lock at once: a file
// another workstation is saving into gives "有人正在存盘！", an insert the engine refuses rolls
// everything back (the delete included) and gives the engine's words; both return 0 with the
// stored rows as they were. Texts are bound, so a memo "O'Neil" is stored unchanged.

#include <QString>
#include <vector>

#include "core/session/Session.h"
#include "single/carried/CarriedItems.h"

namespace platform::db {
class Database;
}

class PxRow {
public:
    virtual ~PxRow() = default;

    QString T;    // yyyymmdd
    QString KNO;  // account code
    QString MRY;  // memo
    QString CER;  // reconciliation mark: "0" unit only, "1" other side only, "2" both
    QString OPNO;
    qint32 F = 0;  // 1 debit, -1 credit
    double NU = 0;
    double MY = 0;

    void Clear() { *this = PxRow(); }
    // Texts byte for byte and F equal; NU and MY each within less than 1e-6.
    bool operator==(const PxRow& other) const;
    bool operator!=(const PxRow& other) const { return !(*this == other); }
};

// A growable array of rows; SetAtGrow grows it by an eighth of its size (4 to 1024 elements) at
// a time, the new elements empty.
class PxRowArray {
public:
    int GetSize() const { return int(m_rows.size()); }
    PxRow& operator[](int index) { return m_rows.at(index); }
    const PxRow& operator[](int index) const { return m_rows.at(index); }
    int Add(const PxRow& row);
    void SetAtGrow(int index, const PxRow& row);
    void RemoveAll() { m_rows.clear(); }

private:
    std::vector<PxRow> m_rows;
};

// Appends the entry rows (RN above 0): with `byAccount` those of the account in the month
// "yyyymm", of every operator, by date and RN; otherwise those of the date "yyyymmdd" saved by
// the session's operator, by RN and account. The number appended.
int LoadPxRows(const QString& account, const QString& period, PxRowArray& rows,
               const Session& session, bool byAccount);

// 1 saved as the session operator's rows; 0 refused with the reason in `told` for the caller
// to show (nothing changed). A save the engine reported an error for after its commit may have
// gone through (a fault of the disk on the last sync): the rows are read back, `told` gets the
// error and whether the file holds them, and 1 is returned when it does. Rows whose |NU| + |MY|
// is below 0.00001 and rows (by account) whose date is not 8 characters are left out; the rest
// are numbered 1, 2, ... in array order, MK "0" for a row marked "1", else "4". By account, the
// marks a page gives the account's items carried from the year before (`carried`) are written in
// the same transaction, to the items the page read wherever they now stand (WriteCarriedMarks):
// an item no longer carried, or one another program marked otherwise, refuses the save with the
// reason in `told`.
int SavePxRows(const QString& account, const QString& period, const PxRowArray& rows,
               const Session& session, bool byAccount, QString& told,
               std::vector<CarriedMark>* carried = nullptr);

// The balance at the start of the month "yyyymm": the counted rows (MK "4") of the months before
// it and the opening rows (RN 0) of the month itself.
double GetMonthOpeningBalance(const QString& account, const QString& month,
                              platform::db::Database& database);

// Runs a query whose first column is a count (long) and whose second a sum (double): the count
// of the first row, with `value` the sum when the count is not 0, else 0.
qint32 QueryLongAndDouble(platform::db::Database& database, const QString& sql, double& value);
