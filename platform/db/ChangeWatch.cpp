#include "platform/db/ChangeWatch.h"

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/Statement.h"

namespace platform::db {

ChangeWatch::ChangeWatch(Database& database)
    : database_(database),
      versionQuery_(PrepareOwn(database.Handle(), QByteArrayLiteral("PRAGMA data_version"))),
      start_(Now()) {}

ChangeWatch::Stamp ChangeWatch::Now() {
    Stamp stamp;
    sqlite3* db = database_.Handle();
    if (!db || !versionQuery_) return {-1, -1};
    // The connection's own writes leave data_version alone; its change counter counts them.
    stamp.own = sqlite3_total_changes64(db);
    if (sqlite3_step(versionQuery_.get()) == SQLITE_ROW)
        stamp.others = sqlite3_column_int64(versionQuery_.get(), 0);
    else
        stamp.others = -1;
    sqlite3_reset(versionQuery_.get());
    return stamp;
}

bool ChangeWatch::Changed() {
    const Stamp now = Now();
    return now.others < 0 || !(now == start_);
}

}  // namespace platform::db
