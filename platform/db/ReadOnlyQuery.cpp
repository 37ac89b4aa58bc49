#include "platform/db/ReadOnlyQuery.h"

#include <sqlite3.h>

#include "platform/db/AuthorizerRules.h"
#include "platform/db/Database.h"

namespace platform::db {

ReadOnlyQuery::ReadOnlyQuery(Database& database) : database_(database) {
    if (database_.IsOpen())
        sqlite3_set_authorizer(database_.Handle(), &ReadOnlyQuery::Authorize, this);
}

ReadOnlyQuery::~ReadOnlyQuery() {
    // The callback holds a pointer to this object, so it must go first.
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
            if (authorizer::IsLookingPragma(a, b)) return SQLITE_OK;
            break;
        case SQLITE_FUNCTION:
            // For a function SQLite passes the name in b.
            if (!authorizer::IsRefusedFunction(b)) return SQLITE_OK;
            break;
        default:
            break;
    }
    static_cast<ReadOnlyQuery*>(self)->refused_ = true;
    return SQLITE_DENY;
}

}  // namespace platform::db
