#pragma once
// Preparing one rewritten statement with the refusals the system's engine makes before it runs
// anything (an empty text, text after the end of the statement), and reading a column the way the
// system reads it. Internal to the layer.

#include <sqlite3.h>

#include <QByteArrayView>
#include <QString>

#include "platform/db/StatementHandle.h"

namespace platform::db {

// Prepares the single statement of `rewritten`; throws DbException (with `original` as its SQL)
// when SQLite refuses it, when there is no statement or when more text follows it.
StatementHandle PrepareSingle(sqlite3* db, const QString& rewritten, const QString& original);

// Prepares one of the layer's own SQLite texts (pragmas, the schema); null when SQLite refuses.
StatementHandle PrepareOwn(sqlite3* db, const QByteArray& sql);

// Throws the connection's last error for the SQL text.
[[noreturn]] void ThrowEngineError(sqlite3* db, const QString& sql);

// Values of the current row of a statement; a NULL reads as 0, 0.0 or the empty text.
// A double read as a long rounds half to even and saturates, as the engine converts it.
qint32 ReadLong(sqlite3_stmt* stmt, int column);
// A text column's UTF-8 without its trailing blanks, valid until the row changes or the column
// is read otherwise. A column is read through its value, found once: each of SQLite's column
// calls finds it again and looks for a failed allocation on the way out, which costs as much as
// the text itself. A failed allocation leaves the text empty, as it leaves a column call's.
QByteArrayView ReadTrimmedUtf8(sqlite3_stmt* stmt, int column);
// Texts are read without their trailing blanks, real numbers as the dialect writes them.
QString ReadTrimmedText(sqlite3_stmt* stmt, int column);
// The same into `value`, which is left as it is when it already holds that text: a column that
// repeats from row to row (a date, a month, an operator) costs no new text.
void ReadTrimmedText(sqlite3_stmt* stmt, int column, QString& value);

}  // namespace platform::db
