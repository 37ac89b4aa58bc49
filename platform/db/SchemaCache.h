#pragma once
// The tables, indexes and columns of one connection, read from SQLite's schema and kept until
// the schema changes (SQLite's schema version tells, also for changes by other connections).

#include <QHash>
#include <QSet>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/db/ColumnDef.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/Statement.h"

namespace platform::db {

class SchemaCache : public SchemaLookup {
public:
    explicit SchemaCache(sqlite3* db);
    SchemaCache(const SchemaCache&) = delete;
    SchemaCache& operator=(const SchemaCache&) = delete;

    bool HasTable(const QString& name) override;
    bool HasIndex(const QString& name) override;
    std::optional<ColumnKind> KindOf(const QString& table, const QString& column) override;

    QStringList TableNames();  // user tables in the order they were created
    // Forgets what was read. A roll-back winds the schema version back, so that a later change
    // can bring it to a number already seen with another schema: the version alone cannot tell.
    void Invalidate() { version_ = -1; }
    // The columns of a table, or nullptr when there is no such table.
    const std::vector<ColumnDef>* ColumnsOf(const QString& table);
    // SQLite's schema version now (negative when it cannot be read).
    int Version();

private:
    void Refresh();

    sqlite3* db_;
    StatementHandle versionQuery_;
    int version_ = -1;
    QStringList tables_;
    QSet<QString> tableKeys_, indexKeys_;  // lower case
    QHash<QString, std::vector<ColumnDef>> columns_;
};

}  // namespace platform::db
