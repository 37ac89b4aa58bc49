#include "platform/db/DialectFunctions.h"

#include "platform/db/Collation.h"

namespace platform::db {

bool RegisterDialect(sqlite3* db) {
    if (!RegisterCollation(db)) return false;
    // Innocuous: the width checks of CHAR columns call textwidth from the schema.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    for (const auto* list : {&TextFunctions(), &NumberFunctions()})
        for (const DialectFunction& f : *list)
            if (sqlite3_create_function_v2(db, f.name, f.argc, flags, nullptr, f.call, nullptr,
                                           nullptr, nullptr) != SQLITE_OK)
                return false;
    return true;
}

}  // namespace platform::db
