#pragma once
// The parameter database ("kavo.PST"): opened at start-up, and made with its one table SysCsTab
// when there is none yet.

#include <QString>
#include <memory>

#include "platform/db/Database.h"

namespace app {

// Opens the database at path. When it cannot be opened and no file is in the way, creates it
// with SysCsTab and its index; its folder is made when missing. Null when neither works (an
// unreadable file is never replaced); start-up then ends.
//
// A new file is built under a temporary name beside the final one and renamed only once its
// table and index exist, so that an interrupted first start never leaves a parameter database
// without SysCsTab.
std::unique_ptr<platform::db::Database> OpenParameterDatabase(const QString& path);

}  // namespace app
