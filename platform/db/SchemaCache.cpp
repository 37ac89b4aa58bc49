/*
 * Keeps table, index and column descriptions in memory. Lookups first go through Refresh, which
 * compares SQLite's schema version with the stored one and rereads the names when they differ.
 * Columns are read per table, on the first request to ColumnsOf, which KindOf also uses. Keys are
 * in lower case, so names match in either case, while tables_ keeps the spelling of the schema.
 */
#include "platform/db/SchemaCache.h"

#include <sqlite3.h>

#include "platform/db/ColumnTypes.h"
#include "platform/db/SqlText.h"

namespace platform::db {
namespace {

QString ColumnText(sqlite3_stmt* stmt, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                             sqlite3_column_bytes(stmt, i));
}

}  // namespace

SchemaCache::SchemaCache(sqlite3* db)
    : db_(db), versionQuery_(PrepareOwn(db, QByteArrayLiteral("PRAGMA schema_version"))) {}

int SchemaCache::Version() {
    Refresh();
    return version_;
}

void SchemaCache::Refresh() {
    // -2 stands for a failed read. The test for version >= 0 below keeps two failures in a row
    // from counting as an unchanged schema, so the names are then read again on every call.
    int version = -2;
    if (versionQuery_ && sqlite3_step(versionQuery_.get()) == SQLITE_ROW)
        version = sqlite3_column_int(versionQuery_.get(), 0);
    // The reset ends the read and lets the next Refresh step the same statement from its start.
    if (versionQuery_) sqlite3_reset(versionQuery_.get());
    if (version == version_ && version >= 0) return;
    version_ = version;
    tables_.clear();
    tableKeys_.clear();
    indexKeys_.clear();
    columns_.clear();
    const StatementHandle stmt =
        PrepareOwn(db_, QByteArrayLiteral("SELECT type, name FROM sqlite_master WHERE type IN "
                                          "('table','index') AND substr(name,1,7)<>'sqlite_'"));
    while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const QString name = ColumnText(stmt.get(), 1);
        if (ColumnText(stmt.get(), 0) == QLatin1String("table")) {
            tables_ << name;
            tableKeys_.insert(name.toLower());
        } else {
            indexKeys_.insert(name.toLower());
        }
    }
}

bool SchemaCache::HasTable(const QString& name) {
    Refresh();
    return tableKeys_.contains(name.toLower());
}

bool SchemaCache::HasIndex(const QString& name) {
    Refresh();
    return indexKeys_.contains(name.toLower());
}

QStringList SchemaCache::TableNames() {
    Refresh();
    return tables_;
}

const std::vector<ColumnDef>* SchemaCache::ColumnsOf(const QString& table) {
    Refresh();
    const QString key = table.toLower();
    // table_info gives no rows for an unknown table instead of an error, so without this test a
    // missing table would be cached as one without columns.
    if (!tableKeys_.contains(key)) return nullptr;
    auto it = columns_.find(key);
    if (it != columns_.end()) return &*it;
    std::vector<ColumnDef> columns;
    const QByteArray sql =
        (QStringLiteral("PRAGMA table_info(") + QuoteName(table) + u')').toUtf8();
    const StatementHandle stmt = PrepareOwn(db_, sql);
    while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW) {
        const ColumnType type = ParseDeclaredType(ColumnText(stmt.get(), 2));
        columns.push_back({ColumnText(stmt.get(), 1), type.kind, type.width});
    }
    // The pointer leads into columns_; use it before the next call on this cache, which may clear
    // or grow the hash.
    return &*columns_.insert(key, std::move(columns));
}

std::optional<ColumnKind> SchemaCache::KindOf(const QString& table, const QString& column) {
    const auto* columns = ColumnsOf(table);
    if (!columns) return std::nullopt;
    for (const ColumnDef& c : *columns)
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) return c.kind;
    return std::nullopt;
}

}  // namespace platform::db
