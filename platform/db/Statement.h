#pragma once
// Preparing one rewritten statement, with the refusals the system's engine makes before it runs
// anything: an empty text and text after the end of the statement.

#include <sqlite3.h>

#include <QString>

namespace platform::db {

// Prepares the single statement of `rewritten`; throws DbException (with `original` as its SQL)
// when SQLite refuses it, when there is no statement or when more text follows it.
sqlite3_stmt* PrepareSingle(sqlite3* db, const QString& rewritten, const QString& original);

// Throws the connection's last error for the SQL text.
[[noreturn]] void ThrowEngineError(sqlite3* db, const QString& sql);

class StatementGuard {
public:
    explicit StatementGuard(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementGuard() { sqlite3_finalize(stmt_); }
    StatementGuard(const StatementGuard&) = delete;
    StatementGuard& operator=(const StatementGuard&) = delete;
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

}  // namespace platform::db
