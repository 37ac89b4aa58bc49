#pragma once
// The SQL functions, Like and collation that every connection of the layer carries.

#include <sqlite3.h>

#include <vector>

namespace platform::db {

struct DialectFunction {
    const char* name;
    int argc;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
};

const std::vector<DialectFunction>& TextFunctions();
const std::vector<DialectFunction>& NumberFunctions();

// Registers the functions, Like and the text collation; false when SQLite refuses one.
bool RegisterDialect(sqlite3* db);

}  // namespace platform::db
