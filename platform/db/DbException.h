#pragma once
// The one exception of the database layer: every refusal of the engine (syntax, missing table or
// column, a text too long for its column, a failed open) arrives as a DbException carrying the
// engine's message and the SQL text that caused it. Kind() sorts it into the cases a user is told
// about in his own words.

#include <QByteArray>
#include <QString>
#include <exception>

#include "platform/io/DescribedError.h"

namespace platform::db {

// What went wrong, as far as a user can act on it.
enum class DbError {
    Other,
    Syntax,  // the statement cannot be read (also a function unknown or wrongly called)
    NoSuchTable,
    NoSuchColumn,
    RefusedValue,  // a constraint, a text too long for its column, a value of the wrong kind
    NotAllowed,    // refused by the confinement of typed statements
    Busy,          // another program holds the file locked
    ReadOnly,
    Replaced,  // the open file was replaced or removed under the program
    DiskFull,
    Damaged,
    CannotOpen,
    IoError,
};

// The kind of an engine failure from its (extended) result code and, for SQLite's generic error
// and the layer's own refusals, its message.
DbError ClassifyEngineError(int code, const QString& message);

class DbException : public std::exception, public platform::io::DescribedError {
public:
    DbException(const QString& message, const QString& sql = QString(), int code = 0);

    QString Message() const { return message_; }
    QString Sql() const { return sql_; }
    // The engine's result code (SQLITE_*), 0 when the layer itself refused.
    int Code() const { return code_; }
    DbError Kind() const { return ClassifyEngineError(code_, message_); }

    const char* what() const noexcept override { return what_.constData(); }
    // The sentence for its kind and the engine's message (EngineErrorText).
    QString UserText() const override;

private:
    QString message_;
    QString sql_;
    int code_;
    QByteArray what_;
};

}  // namespace platform::db
