#pragma once
// The parameter database file ("kavo.PST"): opened at start-up, and made with its one table
// SysCsTab and its index when there is none yet.

#include <QString>
#include <memory>

namespace platform::db {
class Database;
}

// Opens the database at path. When it cannot be opened and no file is in the way, creates it
// (and its folder). Null when neither works; an unreadable file is never replaced.
//
// A new file is built under a temporary name beside the final one and renamed only once its
// table and index exist, so that an interrupted first start never leaves a parameter database
// without SysCsTab.
std::unique_ptr<platform::db::Database> OpenOrCreateParamDatabase(const QString& path);
