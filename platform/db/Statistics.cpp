/*
 * Finds tables whose indexes lack planner statistics and runs ANALYZE to fill them in.
 * TablesWithoutStatistics yields a list that fits the `tables` argument of both writing functions,
 * but an empty list there means every table, so a caller must check for it. UpdateStatistics
 * reports failure by returning false and can join an open transaction; GatherStatistics opens its
 * own and throws.
 */
#include "platform/db/Statistics.h"

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Statement.h"

namespace platform::db {
namespace {

// The statements that gather the statistics of the tables, of every table when none is given.
QString AnalyzeSql(const QStringList& tables) {
    if (tables.isEmpty()) return QStringLiteral("ANALYZE;");
    QString sql;
    // Each statement ends with its own semicolon, so GatherStatistics can append COMMIT directly.
    for (const QString& table : tables) sql += QStringLiteral("ANALYZE ") + QuoteName(table) + u';';
    return sql;
}

bool HasRows(sqlite3* db, const QString& table) {
    const StatementHandle query =
        PrepareOwn(db, ("SELECT 1 FROM " + QuoteName(table) + " LIMIT 1").toUtf8());
    // A query that cannot be prepared counts as no rows.
    return query && sqlite3_step(query.get()) == SQLITE_ROW;
}

}  // namespace

QStringList TablesWithoutStatistics(Database& database) {
    sqlite3* db = database.Handle();
    if (!db) return {};
    const StatementHandle kept =
        PrepareOwn(db, QByteArrayLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND "
                                         "name='sqlite_stat1'"));
    const bool anyKept = kept && sqlite3_step(kept.get()) == SQLITE_ROW;
    QByteArray sql = QByteArrayLiteral(
        "SELECT DISTINCT tbl_name FROM sqlite_master WHERE type='index' AND "
        "substr(tbl_name,1,7)<>'sqlite_'");
    // The table sqlite_stat1 is named only if it exists; otherwise the query would fail to prepare
    // and the list would come back empty. NULLs are filtered out because NOT IN over a list
    // holding a NULL is never true.
    if (anyKept)
        sql += QByteArrayLiteral(
            " AND name NOT IN (SELECT idx FROM sqlite_stat1 WHERE idx IS NOT "
            "NULL)");
    QStringList tables;
    const StatementHandle query = PrepareOwn(db, sql);
    while (query && sqlite3_step(query.get()) == SQLITE_ROW) {
        const QString table =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0)));
        if (HasRows(db, table)) tables << table;
    }
    return tables;
}

bool UpdateStatistics(Database& database, const QStringList& tables) {
    sqlite3* db = database.Handle();
    if (!db || sqlite3_db_readonly(db, "main") != 0) return false;
    const QString sql = AnalyzeSql(tables);
    // Inside the caller's transaction the statistics are part of it; otherwise in one of their
    // own that does not wait for the file.
    const bool own = sqlite3_get_autocommit(db) != 0;
    if (own) {
        // BEGIN IMMEDIATE asks for the write lock at once, and with no timeout it fails instead of
        // waiting. The connection's timeout is restored before the result is checked, so both
        // outcomes leave it in place.
        sqlite3_busy_timeout(db, 0);
        const bool begun =
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_busy_timeout(db, database.BusyTimeout());
        if (!begun) return false;
    }
    const bool done =
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (own) sqlite3_exec(db, done ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return done;
}

void GatherStatistics(Database& database, const QStringList& tables) {
    sqlite3* db = database.Handle();
    if (!db) throw DbException(QStringLiteral("The database is closed."));
    const QString sql = QStringLiteral("BEGIN;") + AnalyzeSql(tables) + QStringLiteral("COMMIT;");
    // Execution stops at the first statement that fails, so COMMIT is not reached after a failed
    // ANALYZE.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK) return;
    // The error is captured before the rollback, which would replace the connection's last message
    // and code.
    const DbException error(QString::fromUtf8(sqlite3_errmsg(db)), sql,
                            sqlite3_extended_errcode(db));
    // Some errors make SQLite roll back by itself; autocommit is then on again and there is
    // nothing left to undo.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw error;
}

}  // namespace platform::db
