#pragma once
// The rewritten form of SQL texts seen before, so that a text run again is not tokenized again.
//
// Most rewrites do not depend on the tables at all (Left(, text "+", "= NULL"); those stay valid
// whatever happens to the schema. A rewrite that asked about the tables (the range added to a
// Like depends on the column holding texts; an index name on the tables' names) is kept with
// the schema version it was made under and made again when the schema has changed since, also
// by another connection. A rolled-back change of the schema can bring an old version number back
// with a different schema, so the connection clears the cache on every roll-back.

#include <QString>
#include <memory>
#include <optional>

#include "platform/db/LruMap.h"
#include "platform/db/SqlRewriter.h"

namespace platform::db {

class SchemaCache;

class RewriteCache {
public:
    static constexpr int kCapacity = 64;

    explicit RewriteCache(SchemaCache& schema);

    // The rewrite of the text as RewriteSql makes it, from the cache when it is still valid.
    std::shared_ptr<const RewriteResult> Rewrite(const QString& sql, bool skipRefusedRows);
    void Clear();

private:
    struct Entry {
        std::shared_ptr<const RewriteResult> result;
        std::optional<int> schemaVersion;  // only for a rewrite that asked about the tables
    };

    SchemaCache& schema_;
    LruMap<Entry> plain_;     // the texts as written, without skipping refused rows
    LruMap<Entry> skipping_;  // with
};

}  // namespace platform::db
