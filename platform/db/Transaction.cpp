#include "platform/db/Transaction.h"

#include "platform/db/Database.h"

namespace platform::db {

Transaction::Transaction(Database& db) : db_(db) {
    db_.BeginTrans();
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        db_.Rollback();
    } catch (const DbException&) {
        // Nothing can be reported from here; SQLite has already ended a failed transaction.
    }
}

ImmediateTransaction::ImmediateTransaction(Database& db, int busyTimeoutMs)
    : Transaction((db.BeginImmediateTrans(busyTimeoutMs), db), Begun{}) {}

void Transaction::Commit() {
    db_.CommitTrans();
    done_ = true;
}

}  // namespace platform::db
