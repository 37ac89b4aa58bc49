#include "platform/db/Database.h"

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>

#include "platform/db/ColumnTypes.h"
#include "platform/db/DialectFunctions.h"
#include "platform/db/SchemaCache.h"
#include "platform/db/SqlRewriter.h"
#include "platform/db/Statement.h"

namespace platform::db {
namespace {

constexpr int kBusyTimeoutMs = 5000;

QString Quoted(const QString& name) {
    QString q = name;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

}  // namespace

Database::Database(sqlite3* db, const QString& name)
    : db_(db), name_(name), schema_(std::make_unique<SchemaCache>(db)) {}

Database::~Database() {
    Close();
}

std::unique_ptr<Database> Database::Connect(const QString& path, int flags) {
    const QString name = QFileInfo(path).absoluteFilePath();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(name).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString message =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DbException(message + QStringLiteral(": ") + name, QString(), rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // No statement may corrupt the file on purpose: defensive mode refuses writable_schema,
    // journal_mode=OFF and writes to the engine's internal tables, whoever sends them.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // Reading the schema here makes a file that is not a database fail now, not later.
    char* error = nullptr;
    if (!RegisterDialect(db) ||
        sqlite3_exec(db, "PRAGMA foreign_keys=OFF; SELECT count(*) FROM sqlite_master", nullptr,
                     nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error ? error : sqlite3_errmsg(db));
        const int code = sqlite3_extended_errcode(db);
        sqlite3_free(error);
        sqlite3_close_v2(db);
        throw DbException(message + QStringLiteral(": ") + name, QString(), code);
    }
    return std::unique_ptr<Database>(new Database(db, name));
}

std::unique_ptr<Database> Database::Create(const QString& path) {
    if (QFileInfo::exists(path))
        throw DbException(QStringLiteral("Database already exists: ") +
                          QFileInfo(path).absoluteFilePath());
    return Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

std::unique_ptr<Database> Database::Open(const QString& path, bool readOnly) {
    return Connect(path, readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
}

void Database::Close() {
    if (!db_) return;
    schema_.reset();
    // A recordset still open keeps the connection until it is destroyed.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    depth_ = 0;
}

void Database::RequireOpen(const QString& sql) const {
    if (!db_) throw DbException(QStringLiteral("The database is closed."), sql);
}

RewriteResult Database::Rewrite(const QString& sql, bool skipRefusedRows) {
    RequireOpen(sql);
    return RewriteSql(sql, *schema_, skipRefusedRows);
}

void Database::Execute(const QString& sql, int options) {
    const RewriteResult rewritten = Rewrite(sql, (options & FailOnError) == 0);
    StatementGuard stmt(PrepareSingle(db_, rewritten.sql, sql));
    if (sqlite3_column_count(stmt.get()) > 0 && sqlite3_stmt_readonly(stmt.get()))
        throw DbException(QStringLiteral("Cannot execute a select query."), sql);
    const sqlite3_int64 changesBefore = sqlite3_total_changes64(db_);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const DbException error(QString::fromUtf8(sqlite3_errmsg(db_)), sql,
                                sqlite3_extended_errcode(db_));
        // Some failures (a full disk, for one) end the whole transaction in SQLite.
        if (depth_ > 0 && sqlite3_get_autocommit(db_)) {
            depth_ = 0;
            schema_->Invalidate();
        }
        throw error;
    }
    // SQLite keeps the count of the last Insert, Update or Delete across other statements; a
    // table definition changes no rows.
    recordsAffected_ = sqlite3_total_changes64(db_) != changesBefore ? sqlite3_changes(db_) : 0;
}

void Database::RunInternal(const char* sql) {
    RequireOpen(QString::fromLatin1(sql));
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        ThrowEngineError(db_, QString::fromLatin1(sql));
}

void Database::BeginTrans() {
    if (depth_ == 0)
        RunInternal("BEGIN");
    else
        RunInternal(QStringLiteral("SAVEPOINT trans%1").arg(depth_).toLatin1().constData());
    ++depth_;
}

void Database::CommitTrans() {
    if (depth_ == 0)
        throw DbException(
            QStringLiteral("You tried to commit or rollback a transaction "
                           "without first beginning a transaction."));
    if (depth_ == 1)
        RunInternal("COMMIT");
    else
        RunInternal(QStringLiteral("RELEASE trans%1").arg(depth_ - 1).toLatin1().constData());
    --depth_;
}

void Database::Rollback() {
    if (depth_ == 0)
        throw DbException(
            QStringLiteral("You tried to commit or rollback a transaction "
                           "without first beginning a transaction."));
    --depth_;
    schema_->Invalidate();
    if (depth_ == 0)
        RunInternal("ROLLBACK");
    else
        RunInternal(QStringLiteral("ROLLBACK TO trans%1; RELEASE trans%1")
                        .arg(depth_)
                        .toLatin1()
                        .constData());
}

QStringList Database::TableNames() {
    RequireOpen(QString());
    return schema_->TableNames();
}

bool Database::HasTable(const QString& table) {
    RequireOpen(QString());
    return schema_->HasTable(table);
}

std::vector<ColumnDef> Database::Columns(const QString& table) {
    RequireOpen(QString());
    const auto* columns = schema_->ColumnsOf(table);
    if (!columns) throw DbException(QStringLiteral("no such table: ") + table);
    return *columns;
}

void Database::AddColumn(const QString& table, const ColumnDef& column, const QString& defaultSql) {
    const QString type = TypeTextOf(column);
    if (type.isEmpty())
        throw DbException(QStringLiteral("Cannot add a column of this kind: ") + column.name);
    QString sql = QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                      .arg(Quoted(table), Quoted(column.name), type);
    if (!defaultSql.isEmpty()) sql += QStringLiteral(" DEFAULT ") + defaultSql;
    Execute(sql);
}

}  // namespace platform::db
