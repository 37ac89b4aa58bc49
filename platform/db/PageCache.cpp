#include "platform/db/PageCache.h"

#include <sqlite3.h>

#include <string>

namespace platform::db {
namespace {

bool SetSize(sqlite3* db, int kib) {
    const std::string pragma = "PRAGMA cache_size=-" + std::to_string(kib);
    return sqlite3_exec(db, pragma.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

bool PageCache::Start(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) > 0)
        pageSize_ = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return SetSize(db, kStartKiB);
}

void PageCache::BeforeStatement(sqlite3* db) {
    if (grown_) return;
    // Pages read from the file since the connection opened (SQLite's count, never reset here).
    int misses = 0, highwater = 0;
    if (sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 0) != SQLITE_OK ||
        sqlite3_int64(misses) * pageSize_ < sqlite3_int64(kGrownKiB) * 1024)
        return;
    // Refused while a confined query's authorizer is in force: tried again at the next statement.
    grown_ = SetSize(db, kGrownKiB);
    enlarged_ = grown_;
}

}  // namespace platform::db
