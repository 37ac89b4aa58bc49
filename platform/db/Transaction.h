#pragma once
// A scoped workspace transaction: begun on construction, rolled back on destruction unless
// committed, so that a save of several statements that throws half way leaves nothing behind.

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

// A transaction that holds the file's write lock from its start, for a save that must not wait
// long behind another workstation's: the constructor throws DbException when the file stays busy
// for longer than the timeout.
//
//   ImmediateTransaction transaction(db, ImmediateTransaction::kShortBusyTimeoutMs);
//   db.Execute("Delete From PX Where ...");
//   transaction.Commit();
class ImmediateTransaction : public Transaction {
public:
    static constexpr int kShortBusyTimeoutMs = 500;
    ImmediateTransaction(Database& db, int busyTimeoutMs);
};

}  // namespace platform::db
