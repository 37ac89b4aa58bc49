#include "platform/db/ChangeWatch.h"

#include <sqlite3.h>

#include "platform/db/Database.h"

namespace platform::db {

namespace {

// Where the header keeps the file change counter: four bytes, most significant first.
constexpr int kChangeCounterOffset = 24;

}  // namespace

ChangeWatch::ChangeWatch(Database& database) : database_(database), start_(Now()) {}

ChangeWatch::Stamp ChangeWatch::Now() {
    Stamp stamp;
    sqlite3* db = database_.Handle();
    if (!db) return {-1, -1};
    // The connection's own writes count at once, before they are committed.
    stamp.own = sqlite3_total_changes64(db);
    // Every commit of any connection raises the counter as it writes the first page. Reading it
    // without a lock sees either the counter before a commit in progress (as if the commit came
    // a moment later) or the one after it; either way no change goes unseen once committed.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return {-1, -1};
    unsigned char counter[4] = {};
    const int rc = file->pMethods->xRead(file, counter, sizeof counter, kChangeCounterOffset);
    // A file shorter than its header is empty: no commit yet.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return {-1, -1};
    stamp.others = qint64(counter[0]) << 24 | qint64(counter[1]) << 16 | qint64(counter[2]) << 8 |
                   qint64(counter[3]);
    return stamp;
}

bool ChangeWatch::Changed() {
    const Stamp now = Now();
    return now.others < 0 || !(now == start_);
}

}  // namespace platform::db
