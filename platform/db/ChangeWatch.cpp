#include "platform/db/ChangeWatch.h"

#include <sqlite3.h>

#include <atomic>

#include "platform/db/Database.h"

namespace platform::db {

namespace {

// Commits through any connection of this process.
std::atomic<std::uint64_t> commits{0};

int CountCommit(void*) {
    commits.fetch_add(1, std::memory_order_release);
    return 0;  // the commit goes on
}

}  // namespace

void ChangeWatch::CountCommits(sqlite3* db) {
    sqlite3_commit_hook(db, CountCommit, nullptr);
}

ChangeWatch::ChangeWatch(Database& database)
    : database_(database),
      commitsSeen_(commits.load(std::memory_order_acquire)),
      lookedAt_(std::chrono::steady_clock::now()) {
    sqlite3* db = database_.Handle();
    ownStart_ = db ? sqlite3_total_changes64(db) : -1;
    versionStart_ = DataVersion();
    changed_ = !db || versionStart_ < 0;
}

qint64 ChangeWatch::DataVersion() const {
    sqlite3* db = database_.Handle();
    if (!db) return -1;
    // SQLite learns whether another connection committed when the connection starts to read,
    // under the lock every reader takes, and counts it in the data version; a program killed in
    // its commit is undone first. A one-row pragma starts that read; inside a transaction of
    // the connection nobody else commits, and the version it has stands. The version also
    // counts the connection's own commits, a change of the schema among them.
    sqlite3_stmt* look = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA main.data_version", -1, &look, nullptr) != SQLITE_OK)
        return -1;
    const int rc = sqlite3_step(look);
    sqlite3_finalize(look);
    unsigned int version = 0;
    if (rc != SQLITE_ROW ||
        sqlite3_file_control(db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK)
        return -1;
    return qint64(version);
}

bool ChangeWatch::Changed() {
    if (changed_) return true;
    sqlite3* db = database_.Handle();
    // The connection's own writes count at once, before they are committed.
    if (!db || sqlite3_total_changes64(db) != ownStart_) return changed_ = true;
    // The count of commits is taken before the version is read: a commit counted after it is
    // looked for at the next question.
    const std::uint64_t committed = commits.load(std::memory_order_acquire);
    const auto now = std::chrono::steady_clock::now();
    if (committed == commitsSeen_ && now - lookedAt_ < kRecheck) return false;
    commitsSeen_ = committed;
    lookedAt_ = now;
    const qint64 version = DataVersion();
    changed_ = version < 0 || version != versionStart_;
    return changed_;
}

}  // namespace platform::db
