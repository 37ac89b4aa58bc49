#pragma once
// The one exception of the database layer: every refusal of the engine (syntax, missing table or
// column, a text too long for its column, a failed open) arrives as a DbException carrying the
// engine's message and the SQL text that caused it.

#include <QByteArray>
#include <QString>
#include <exception>

namespace platform::db {

class DbException : public std::exception {
public:
    DbException(const QString& message, const QString& sql = QString(), int code = 0);

    QString Message() const { return message_; }
    QString Sql() const { return sql_; }
    // The engine's result code (SQLITE_*), 0 when the layer itself refused.
    int Code() const { return code_; }

    const char* what() const noexcept override { return what_.constData(); }

private:
    QString message_;
    QString sql_;
    int code_;
    QByteArray what_;
};

}  // namespace platform::db
