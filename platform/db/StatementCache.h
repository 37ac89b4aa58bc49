#pragma once
// Prepared statements of one connection kept for the next run of the same SQL text, so that a
// text run again (a recordset opened for each line of a book, a bound insert made for each save)
// is not prepared again.
//
// A statement is handed out to one user at a time: Acquire takes it out of the cache, and the
// CachedStatement that holds it puts it back, reset and without bindings, when it goes. A second
// user of the same text while the first still holds it (a recordset opened inside the loop of
// another over the same text) gets a statement of its own. When the cache is gone (the
// connection was closed while a recordset was still open), a returned statement is finalized.

#include <QString>
#include <memory>

#include "platform/db/LruMap.h"
#include "platform/db/StatementHandle.h"

struct sqlite3;

namespace platform::db {

class StatementCache;

class CachedStatement {
public:
    CachedStatement() = default;
    CachedStatement(std::weak_ptr<StatementCache> cache, QString sql, StatementHandle stmt)
        : cache_(std::move(cache)), sql_(std::move(sql)), stmt_(std::move(stmt)) {}
    ~CachedStatement() { Release(); }
    CachedStatement(CachedStatement&&) = default;
    CachedStatement& operator=(CachedStatement&& other) noexcept {
        if (this != &other) {
            Release();
            cache_ = std::move(other.cache_);
            sql_ = std::move(other.sql_);
            stmt_ = std::move(other.stmt_);
        }
        return *this;
    }

    sqlite3_stmt* get() const { return stmt_.get(); }
    // Hands the statement back to its cache (or finalizes it); get() is null afterwards.
    void Release() noexcept;

private:
    std::weak_ptr<StatementCache> cache_;
    QString sql_;
    StatementHandle stmt_;
};

class StatementCache : public std::enable_shared_from_this<StatementCache> {
public:
    static constexpr int kCapacity = 32;

    explicit StatementCache(sqlite3* db) : db_(db), idle_(kCapacity) {}

    // A statement of the final (rewritten) SQL text: an idle one from the cache, or a new one;
    // `original` is the text as written, for the error a refusal throws.
    CachedStatement Acquire(const QString& sql, const QString& original);
    // Finalizes every idle statement (after a change of the schema).
    void Clear() { idle_.Clear(); }
    int IdleCount() const { return int(idle_.Size()); }

private:
    friend class CachedStatement;
    void Return(const QString& sql, StatementHandle stmt) noexcept;

    sqlite3* db_;
    LruMap<StatementHandle> idle_;
};

}  // namespace platform::db
