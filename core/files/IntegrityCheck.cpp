#include "core/files/IntegrityCheck.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/db/Database.h"

bool PassesIntegrityCheck(platform::db::Database& database) {
    if (!database.IsOpen()) return false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database.Handle(), "PRAGMA integrity_check", -1, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    bool ok = false;
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        ok = answer && std::strcmp(answer, "ok") == 0;
    }
    sqlite3_finalize(statement);
    return ok;
}
