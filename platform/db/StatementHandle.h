#pragma once
// The layer's one owner of a prepared SQLite statement: it finalizes the statement when it goes.
// Declared without SQLite's header, so that the layer's public headers do not bring it along.

#include <memory>

struct sqlite3_stmt;

namespace platform::db {

struct StatementFinalizer {
    void operator()(sqlite3_stmt* stmt) const noexcept;
};

using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

}  // namespace platform::db
