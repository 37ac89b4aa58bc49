#include "platform/db/ChangeWatch.h"

#include <sqlite3.h>

#include <atomic>

#include "platform/db/Database.h"

namespace platform::db {

namespace {

// Where the header keeps the file change counter: four bytes, most significant first.
constexpr int kChangeCounterOffset = 24;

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
    counterStart_ = FileCounter();
    changed_ = !db || counterStart_ < 0;
}

qint64 ChangeWatch::FileCounter() const {
    sqlite3* db = database_.Handle();
    if (!db) return -1;
    // Every commit of any connection raises the counter as it writes the first page. Reading it
    // without a lock sees either the counter before a commit in progress (as if the commit came
    // a moment later) or the one after it; either way no change goes unseen once committed.
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods)
        return -1;
    unsigned char counter[4] = {};
    const int rc = file->pMethods->xRead(file, counter, sizeof counter, kChangeCounterOffset);
    // A file shorter than its header is empty: no commit yet.
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return -1;
    return qint64(counter[0]) << 24 | qint64(counter[1]) << 16 | qint64(counter[2]) << 8 |
           qint64(counter[3]);
}

bool ChangeWatch::Changed() {
    if (changed_) return true;
    sqlite3* db = database_.Handle();
    // The connection's own writes count at once, before they are committed.
    if (!db || sqlite3_total_changes64(db) != ownStart_) return changed_ = true;
    // The count of commits is taken before the counter is read: a commit counted after it is
    // looked for at the next question.
    const std::uint64_t committed = commits.load(std::memory_order_acquire);
    const auto now = std::chrono::steady_clock::now();
    if (committed == commitsSeen_ && now - lookedAt_ < kRecheck) return false;
    commitsSeen_ = committed;
    lookedAt_ = now;
    const qint64 counter = FileCounter();
    changed_ = counter < 0 || counter != counterStart_;
    return changed_;
}

}  // namespace platform::db
