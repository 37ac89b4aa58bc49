#include "platform/db/PageCache.h"

#include <sqlite3.h>

#include <QCoreApplication>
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

void PageCache::Build(sqlite3* db) {
    grown_ = true;
    enlarged_ = SetSize(db, kBuildKiB) || enlarged_;
}

bool PageCache::MissedEnough(sqlite3* db) const {
    // Pages read from the file since the connection opened (SQLite's count, never reset here).
    int misses = 0, highwater = 0;
    return sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 0) == SQLITE_OK &&
           sqlite3_int64(misses) * pageSize_ >= sqlite3_int64(kGrownKiB) * 1024;
}

void PageCache::LeaveWord() {
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || questions_->waiting.exchange(true)) return;
    // Posting is safe from any thread; the word runs on the application's thread once its event
    // loop turns, and finds nothing to mark when the connection has gone.
    QMetaObject::invokeMethod(
        application,
        [questions = std::weak_ptr<Questions>(questions_)] {
            if (const auto alive = questions.lock()) {
                alive->ended = true;
                alive->waiting = false;
            }
        },
        Qt::QueuedConnection);
}

void PageCache::BeforeStatement(sqlite3* db) {
    if (grown_) return;
    if (questions_->ended.exchange(false) && MissedEnough(db)) {
        // Refused while a confined query's authorizer is in force: tried again after the next
        // question.
        grown_ = SetSize(db, kGrownKiB);
        enlarged_ = grown_;
        if (grown_) return;
    }
    LeaveWord();
}

}  // namespace platform::db
