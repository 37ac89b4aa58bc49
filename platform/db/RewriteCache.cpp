/*
 * Answers a repeated SQL text from one of two maps, picked by the skip flag, and otherwise runs
 * RewriteSql through a lookup that records whether the schema was consulted. That record decides
 * whether the new entry carries a schema version, which a later hit must match.
 */
#include "platform/db/RewriteCache.h"

#include "platform/db/SchemaCache.h"

namespace platform::db {
namespace {

// Passes the rewriter's questions on and notes that it asked.
class NotingLookup : public SchemaLookup {
public:
    explicit NotingLookup(SchemaLookup& schema) : schema_(schema) {}
    bool HasTable(const QString& name) override {
        asked = true;
        return schema_.HasTable(name);
    }
    bool HasIndex(const QString& name) override {
        asked = true;
        return schema_.HasIndex(name);
    }
    std::optional<ColumnKind> KindOf(const QString& table, const QString& column) override {
        asked = true;
        return schema_.KindOf(table, column);
    }

    bool asked = false;

private:
    SchemaLookup& schema_;
};

}  // namespace

RewriteCache::RewriteCache(SchemaCache& schema)
    : schema_(schema), plain_(kCapacity), skipping_(kCapacity) {}

std::shared_ptr<const RewriteResult> RewriteCache::Rewrite(const QString& sql,
                                                           bool skipRefusedRows) {
    LruMap<Entry>& cache = skipRefusedRows ? skipping_ : plain_;
    if (const Entry* entry = cache.Find(sql)) {
        // An entry without a version is returned without touching the schema. One kept under
        // version 7 stops matching once Version() gives 8; the text is then rewritten and stored
        // again.
        if (!entry->schemaVersion || *entry->schemaVersion == schema_.Version())
            return entry->result;
    }
    NotingLookup lookup(schema_);
    // The result is shared and const, so a caller can go on using it after Clear() drops the
    // entry.
    auto result = std::make_shared<const RewriteResult>(RewriteSql(sql, lookup, skipRefusedRows));
    std::optional<int> version;
    if (lookup.asked) {
        version = schema_.Version();
        if (*version < 0) return result;  // the version cannot be read: keep nothing
    }
    cache.Put(sql, Entry{result, version});
    return result;
}

void RewriteCache::Clear() {
    plain_.Clear();
    skipping_.Clear();
}

}  // namespace platform::db
