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

private:
    Database& db_;
    bool done_ = false;
};

}  // namespace platform::db
