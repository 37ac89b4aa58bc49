#pragma once
// SQLite's own check of a database file (every page, index and constraint), run on a file that is
// about to replace another one before it is allowed to.

namespace platform::db {
class Database;
}

// TRUE when "PRAGMA integrity_check" answers "ok"; FALSE for any finding or engine error.
bool PassesIntegrityCheck(platform::db::Database& database);
