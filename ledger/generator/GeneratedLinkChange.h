#pragma once
// One operation on generated vouchers (saving, moving or deleting them) kept in step with the
// business data file. The two files cannot share a transaction, so the change of links is recorded
// in the year data file inside the voucher's own transaction and made in the business data file,
// under that file's write lock, before the voucher's transaction commits; the business data file
// commits after it, and then the record goes. A program killed in between leaves the record, which
// the next operation, or the next opening of the year data file, completes first:
//
//   GeneratedLinkChange change(year);
//   if (!change.Begin(true) || !change.Check(source, header.LY)) ... refuse the save
//   {
//       platform::db::Transaction transaction(year);
//       ... store the voucher ...
//       change.Record(PendingVoucherLink::Write(source.kind, source.linkText, TT, CER));
//       transaction.Commit();
//   }
//   change.Commit();
//
// With no generator registered every step does nothing and every check passes. Messages are the
// generator's; engine errors of Record reach the caller as platform::db::DbException (its
// transaction then rolls back, and so does the business data file's when the change goes).

#include <QString>
#include <memory>

#include "ledger/generator/PendingVoucherLinks.h"
#include "ledger/generator/VoucherGeneratorLink.h"

class GeneratedLinkChange {
public:
    explicit GeneratedLinkChange(platform::db::Database& year);
    ~GeneratedLinkChange();
    GeneratedLinkChange(const GeneratedLinkChange&) = delete;
    GeneratedLinkChange& operator=(const GeneratedLinkChange&) = delete;

    // Takes the business data file's write lock and makes the changes earlier operations left
    // recorded. False when the file cannot be opened, stays busy or refuses a recorded change
    // (said when `report`); the recorded changes then wait for the next time.
    bool Begin(bool report);
    // A generated voucher about to be saved: its documents are checked under the lock. On refusal
    // `letter` is "0" and the lock is let go, with what Begin completed committed. True for an
    // empty source.
    bool Check(const GeneratedVoucherSource& source, QString& letter);
    // Inside the year data file's transaction: records the change and, under the lock, makes it in
    // the business data file (not yet committed there).
    void Record(const PendingVoucherLink& link);
    // After the year data file's transaction committed: the business data file commits and the
    // records it now holds go.
    void Commit();

private:
    void Make(const PendingVoucherLink& link);

    platform::db::Database& m_year;
    std::unique_ptr<VoucherGeneratorLink> m_link;
    bool m_locked = false;
    qint32 m_lastDone = 0;
};

// Completes the changes of links a killed program left recorded in the year data file (nothing
// when there are none or no generator is registered); called when the year data file is opened.
void CompletePendingVoucherLinks(platform::db::Database& year);
