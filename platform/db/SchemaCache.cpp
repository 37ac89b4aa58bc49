#include "platform/db/SchemaCache.h"

#include <sqlite3.h>

#include "platform/db/ColumnTypes.h"

namespace platform::db {
namespace {

QString ColumnText(sqlite3_stmt* stmt, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                             sqlite3_column_bytes(stmt, i));
}

}  // namespace

SchemaCache::SchemaCache(sqlite3* db) : db_(db) {
    sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &versionQuery_, nullptr);
}

SchemaCache::~SchemaCache() {
    sqlite3_finalize(versionQuery_);
}

void SchemaCache::Refresh() {
    int version = -2;
    if (versionQuery_ && sqlite3_step(versionQuery_) == SQLITE_ROW)
        version = sqlite3_column_int(versionQuery_, 0);
    if (versionQuery_) sqlite3_reset(versionQuery_);
    if (version == version_ && version >= 0) return;
    version_ = version;
    tables_.clear();
    tableKeys_.clear();
    indexKeys_.clear();
    columns_.clear();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT type, name FROM sqlite_master WHERE type IN ('table','index') "
                           "AND substr(name,1,7)<>'sqlite_'",
                           -1, &stmt, nullptr) != SQLITE_OK)
        return;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const QString name = ColumnText(stmt, 1);
        if (ColumnText(stmt, 0) == QLatin1String("table")) {
            tables_ << name;
            tableKeys_.insert(name.toLower());
        } else {
            indexKeys_.insert(name.toLower());
        }
    }
    sqlite3_finalize(stmt);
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
    if (!tableKeys_.contains(key)) return nullptr;
    auto it = columns_.find(key);
    if (it != columns_.end()) return &*it;
    std::vector<ColumnDef> columns;
    QString quoted = table;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    const QByteArray sql = QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted).toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const ColumnType type = ParseDeclaredType(ColumnText(stmt, 2));
            columns.push_back({ColumnText(stmt, 1), type.kind, type.width});
        }
    }
    sqlite3_finalize(stmt);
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
