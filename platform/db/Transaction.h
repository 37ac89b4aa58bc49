#pragma once
// A scoped workspace transaction: begun on construction, rolled back on destruction unless
// committed, so that a save of several statements that throws half way leaves nothing behind.

#include "platform/db/BusyTimeout.h"

namespace platform::db {

class Database;

class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

protected:
    struct Begun {};
    // For a derived transaction that has begun itself.
    Transaction(Database& db, Begun) : db_(db) {}

private:
    Database& db_;
    bool done_ = false;
};

// A transaction that holds the file's write lock from its start. Every check that decides a
// write (is the voucher still unreviewed, is the month still open) runs inside one, so that no
// other program can change what was checked before the write: the check and the write are one
// step for every program on the file. The constructor throws DbException (DbError::Busy) when
// another program keeps the file locked for longer than the timeout; a save that must not wait
// long behind another workstation's gives a short one.
//
//   ImmediateTransaction transaction(db);
//   if (!StillAllowed(db)) return 0;      // rolled back by the destructor
//   db.Execute("Delete From PX Where ...");
//   transaction.Commit();
class ImmediateTransaction : public Transaction {
public:
    // How long every connection waits for another program's lock before it is refused as busy.
    static constexpr int kBusyTimeoutMs = platform::db::kBusyTimeoutMs;
    static constexpr int kShortBusyTimeoutMs = 500;
    explicit ImmediateTransaction(Database& db, int busyTimeoutMs = kBusyTimeoutMs);
};

}  // namespace platform::db
