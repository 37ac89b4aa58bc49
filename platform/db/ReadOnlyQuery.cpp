#include "platform/db/ReadOnlyQuery.h"

#include <sqlite3.h>

#include "platform/db/Database.h"

namespace platform::db {
namespace {

// PRAGMAs that only look: the dialect layer reads the schema through them while it rewrites a
// query, and a formula may inspect a table.
const char* const kInspecting[] = {"table_info",     "table_xinfo",   "index_list",
                                   "index_info",     "index_xinfo",   "foreign_key_list",
                                   "schema_version", "user_version",  "database_list",
                                   "collation_list", "function_list", nullptr};

bool IsInspecting(const char* pragma, const char* value) {
    if (!pragma) return false;
    for (const char* const* name = kInspecting; *name; ++name)
        if (sqlite3_stricmp(pragma, *name) == 0)
            // schema_version and user_version are set with a value; the others take a name.
            return value == nullptr || (sqlite3_stricmp(pragma, "schema_version") != 0 &&
                                        sqlite3_stricmp(pragma, "user_version") != 0);
    return false;
}

}  // namespace

ReadOnlyQuery::ReadOnlyQuery(Database& database) : database_(database) {
    if (database_.IsOpen())
        sqlite3_set_authorizer(database_.Handle(), &ReadOnlyQuery::Authorize, this);
}

ReadOnlyQuery::~ReadOnlyQuery() {
    if (database_.IsOpen()) sqlite3_set_authorizer(database_.Handle(), nullptr, nullptr);
}

int ReadOnlyQuery::Authorize(void* self, int action, const char* a, const char* b, const char*,
                             const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_PRAGMA:
            if (IsInspecting(a, b)) return SQLITE_OK;
            break;
        case SQLITE_FUNCTION:
            if (!b || (sqlite3_stricmp(b, "load_extension") != 0 &&
                       sqlite3_stricmp(b, "fts3_tokenizer") != 0))
                return SQLITE_OK;
            break;
        default:
            break;
    }
    static_cast<ReadOnlyQuery*>(self)->refused_ = true;
    return SQLITE_DENY;
}

}  // namespace platform::db
