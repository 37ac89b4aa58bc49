#pragma once
// The parameter database file ("kavo.PST"): opened at start-up, and made with its one table
// SysCsTab and its index when there is none yet.

#include <QString>
#include <memory>

namespace platform::db {
class Database;
}

// Opens the parameter database at path, or makes it (and its folder) when there is none. A file
// there that is damaged, empty or holds no SysCsTab is never deleted: it is renamed aside
// ("kavo.PST.<time>.bad"), a new one is made and the user is told where the old one went. Null,
// after a message saying what is wrong, when the path is a folder, the file cannot be read or
// set aside, or no new file can be made (the message then names the engine's cause).
//
// A new file is built under a temporary name beside the final one ("kavo.PST.<pid>.new") and
// renamed only once its table and index exist and it was closed whole without its journal, so
// that an interrupted or failed first start never leaves a parameter database without SysCsTab;
// a failed build removes its file and journal, and every start removes those that programs no
// longer running left.
std::unique_ptr<platform::db::Database> OpenOrCreateParamDatabase(const QString& path);
