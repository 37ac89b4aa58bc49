#pragma once
// Queries written into formulas (the formula function sql) may read the tables of a file but never
// change it: a formula is evaluated again at every calculation, and a user who types a Delete into
// a report cell must not empty a table behind his own back. While a ReadOnlyQuery lives, the
// engine refuses to prepare any statement on the connection that is not a pure read: inserts,
// updates, deletes, table and index definitions, ATTACH, PRAGMA, transactions, and functions that
// load code.
//
//   ReadOnlyQuery guard(database);
//   QuerySingleLong(database, formulaSql);   // throws DbException for "Delete From SYSTAB"
//   ... guard.Refused() is then TRUE
//
// Statements prepared before it are prepared again under it when next run, so that none escapes.
// The guard takes the connection's authorizer: do not nest it with a SqlConfinement.

namespace platform::db {

class Database;

class ReadOnlyQuery {
public:
    explicit ReadOnlyQuery(Database& database);
    ~ReadOnlyQuery();
    ReadOnlyQuery(const ReadOnlyQuery&) = delete;
    ReadOnlyQuery& operator=(const ReadOnlyQuery&) = delete;

    // TRUE once the engine was refused a statement that would have changed something.
    bool Refused() const { return refused_; }

private:
    static int Authorize(void* self, int action, const char* a, const char* b, const char* schema,
                         const char* trigger);

    Database& database_;
    bool refused_ = false;
};

}  // namespace platform::db
