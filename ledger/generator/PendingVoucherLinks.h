#pragma once
// The year data file's record of link changes between generated vouchers and their sources in the
// business data file. The two files cannot share a transaction, so an operation that changes a
// generated voucher writes here, inside the voucher's own transaction, what the business data file
// must come to hold; once the business data file has committed the change, the record goes. A
// program killed in between leaves the record, and whoever next opens either file makes the change
// again (every change is idempotent when replayed in order), so that the documents link exactly
// the vouchers that exist.
//
//   platform::db::ImmediateTransaction transaction(year);
//   ... DeleteVoucherInTransaction(month, number, true, session, stored) ...
//   const qint32 id =
//       RecordPendingVoucherLink(year, PendingVoucherLink::Clear(letter, month, number));
//   transaction.Commit();
//   ... the business data file clears the links and commits ...
//   DeletePendingVoucherLinks(year, id);
//
// Engine errors reach the caller as platform::db::DbException.

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

struct PendingVoucherLink {
    enum Operation : char { kWrite = 'W', kMove = 'M', kClear = 'C' };

    qint32 id = 0;
    char operation = kWrite;
    // kWrite: the generator kind and the source key text; the others: the back-link letter.
    int kind = 0;
    QString linkText;
    QString letter;
    // kMove: the key the links leave; kWrite, kClear: empty.
    QString oldMonth;
    QString oldNumber;
    QString month;
    QString number;

    static PendingVoucherLink Write(int kind, const QString& linkText, const QString& month,
                                    const QString& number);
    static PendingVoucherLink Move(const QString& letter, const QString& oldMonth,
                                   const QString& oldNumber, const QString& month,
                                   const QString& number);
    static PendingVoucherLink Clear(const QString& letter, const QString& month,
                                    const QString& number);
    bool operator==(const PendingVoucherLink& other) const;
};

// Creates the record's table when the file has none; part of the ledger's tables.
void CreatePendingVoucherLinkTable(platform::db::Database& year);
// Appends a change (the caller's transaction holds it); its id, above every earlier one.
qint32 RecordPendingVoucherLink(platform::db::Database& year, const PendingVoucherLink& link);
// The changes not yet completed, oldest first; none in a file without the table.
QList<PendingVoucherLink> ReadPendingVoucherLinks(platform::db::Database& year);
// Forgets the changes up to and including `lastId`.
void DeletePendingVoucherLinks(platform::db::Database& year, qint32 lastId);
