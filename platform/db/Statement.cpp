#include "platform/db/Statement.h"

#include "platform/db/DbException.h"

namespace platform::db {

void ThrowEngineError(sqlite3* db, const QString& sql) {
    throw DbException(QString::fromUtf8(sqlite3_errmsg(db)), sql, sqlite3_extended_errcode(db));
}

sqlite3_stmt* PrepareSingle(sqlite3* db, const QString& rewritten, const QString& original) {
    const QByteArray utf8 = rewritten.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, &tail) != SQLITE_OK)
        ThrowEngineError(db, original);
    if (!stmt)
        throw DbException(QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', "
                                         "'PROCEDURE', 'SELECT', or 'UPDATE'."),
                          original);
    // SQLite would leave the rest for a next call; the system's engine runs one statement only.
    const char* end = utf8.constData() + utf8.size();
    for (const char* p = tail; p && p < end; ++p) {
        if (*p == ';' || *p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') continue;
        sqlite3_finalize(stmt);
        throw DbException(QStringLiteral("Characters found after end of SQL statement."), original);
    }
    return stmt;
}

}  // namespace platform::db
