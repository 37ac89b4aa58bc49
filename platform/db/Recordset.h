#pragma once
// A forward-only read of an SQL text. Columns are found by name or position; a computed column
// without an alias is named the way the system's SQL expects ("Expr1000" for the first column of
// the select list, "Expr1002" for the third), a plain column keeps its own name. Texts are read
// without trailing blanks.

#include <QString>
#include <QStringList>

#include "platform/db/DbException.h"
#include "platform/db/StatementCache.h"

namespace platform::db {

class Database;

class Recordset {
public:
    // Runs the query and stands on its first row; throws DbException when the engine refuses.
    Recordset(Database& db, const QString& sql);
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool IsEOF() const { return eof_; }
    // Throws at end of file and on engine errors.
    void MoveNext();

    int ColumnCount() const { return int(names_.size()); }
    QString ColumnName(int column) const;
    // Case-insensitive; throws DbException when the query has no such column.
    int ColumnIndex(const QString& name) const;

    // Values of the current row; a NULL reads as 0, 0.0 or the empty text.
    bool IsNull(int column) const;
    qint32 GetLong(int column) const;
    double GetDouble(int column) const;
    QString GetText(int column) const;
    // GetText into `value`, left as it is when it already holds the column's text.
    void ReadText(int column, QString& value) const;

    bool IsNull(const QString& name) const { return IsNull(ColumnIndex(name)); }
    qint32 GetLong(const QString& name) const { return GetLong(ColumnIndex(name)); }
    double GetDouble(const QString& name) const { return GetDouble(ColumnIndex(name)); }
    QString GetText(const QString& name) const { return GetText(ColumnIndex(name)); }

private:
    void Step();
    void CheckRow(int column) const;

    Database& db_;
    QString sql_;
    CachedStatement stmt_;
    QStringList names_;
    bool eof_ = true;
};

}  // namespace platform::db
