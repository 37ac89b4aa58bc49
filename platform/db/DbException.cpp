/*
 * Sorts an engine failure into a DbError and builds the exception that carries it. The result code
 * decides first; only SQLITE_OK and SQLITE_ERROR go on to the message, which is compared with
 * fixed English wordings without regard to case. The exception keeps code and message, not the
 * kind, so Kind() runs this sorting again at each call.
 */
#include "platform/db/DbException.h"

#include <sqlite3.h>

#include "platform/db/FunctionArgs.h"

namespace platform::db {
namespace {

bool StartsWith(const QString& message, const char* text) {
    return message.startsWith(QLatin1String(text), Qt::CaseInsensitive);
}
bool Contains(const QString& message, const char* text) {
    return message.contains(QLatin1String(text), Qt::CaseInsensitive);
}

// SQLite reports these, and the layer's own refusals, under the generic code: the message tells.
DbError ClassifyMessage(const QString& message) {
    if (StartsWith(message, "no such table")) return DbError::NoSuchTable;
    if (StartsWith(message, "no such column")) return DbError::NoSuchColumn;
    // A function refused by an authorizer.
    if (StartsWith(message, "not authorized")) return DbError::NotAllowed;
    static const char* const kSyntax[] = {"syntax error",
                                          "incomplete input",
                                          "unrecognized token",
                                          "no such function",
                                          "wrong number of arguments",
                                          "Invalid SQL statement",
                                          "Characters found after end of SQL statement"};
    // Searched anywhere, because SQLite names the offending token first: near "FORM": syntax
    // error. The prefix tests above must run earlier, or a missing table whose name contains such
    // words would count as Syntax.
    for (const char* text : kSyntax)
        if (Contains(message, text)) return DbError::Syntax;
    // The dialect's functions refuse values with the engine's words.
    static const char* const kRefused[] = {fn::kTypeMismatch, fn::kInvalidArgument, fn::kOverflow,
                                           "Invalid pattern string", "datatype mismatch"};
    for (const char* text : kRefused)
        if (StartsWith(message, text)) return DbError::RefusedValue;
    return DbError::Other;
}

}  // namespace

DbError ClassifyEngineError(int code, const QString& message) {
    // Must precede the mask below, which would reduce this extended code (1032) to plain
    // SQLITE_READONLY (8) and lose the difference between Replaced and ReadOnly.
    if (code == SQLITE_READONLY_DBMOVED) return DbError::Replaced;
    // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, becomes 19,
    // SQLITE_CONSTRAINT, and so RefusedValue.
    switch (code & 0xFF) {
        case SQLITE_OK:
        case SQLITE_ERROR:
            return ClassifyMessage(message);
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_RANGE:
            return DbError::RefusedValue;
        case SQLITE_AUTH:
            return DbError::NotAllowed;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return DbError::Busy;
        case SQLITE_READONLY:
        case SQLITE_PERM:
            return DbError::ReadOnly;
        case SQLITE_FULL:
            return DbError::DiskFull;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return DbError::Damaged;
        case SQLITE_CANTOPEN:
            return DbError::CannotOpen;
        case SQLITE_IOERR:
            return DbError::IoError;
        default:
            return DbError::Other;
    }
}

DbException::DbException(const QString& message, const QString& sql, int code)
    : message_(message), sql_(sql), code_(code) {
    // Kept as a member because what() hands out a pointer into these bytes, which must live as
    // long as the exception.
    what_ = sql.isEmpty() ? message.toUtf8() : (message + QStringLiteral("\n") + sql).toUtf8();
}

}  // namespace platform::db
