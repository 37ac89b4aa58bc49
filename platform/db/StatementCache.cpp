#include "platform/db/StatementCache.h"

#include "platform/db/Statement.h"

namespace platform::db {

void CachedStatement::Release() noexcept {
    if (!stmt_) return;
    if (const auto cache = cache_.lock())
        cache->Return(sql_, std::move(stmt_));
    else
        stmt_.reset();
    cache_.reset();
}

CachedStatement StatementCache::Acquire(const QString& sql, const QString& original) {
    std::optional<StatementHandle> idle = idle_.Take(sql);
    StatementHandle stmt = idle ? std::move(*idle) : PrepareSingle(db_, sql, original);
    return CachedStatement(weak_from_this(), sql, std::move(stmt));
}

void StatementCache::Return(const QString& sql, StatementHandle stmt) noexcept {
    // Reset ends the statement's read of the file, so an idle statement holds no lock.
    sqlite3_reset(stmt.get());
    sqlite3_clear_bindings(stmt.get());
    try {
        idle_.Put(sql, std::move(stmt));
    } catch (...) {
        // Out of memory: the statement is simply not kept.
    }
}

}  // namespace platform::db
