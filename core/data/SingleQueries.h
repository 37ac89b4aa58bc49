#pragma once
// Single-value queries: the SQL text selects one computed expression as its first column, which
// the engine names "Expr1000" ("Select Count(*) From ...", "Select iif(Count(*)>0,sum(f*my),0)
// From ...", "SELECT Rtrim(CsVal) FROM ..."). The value of the first row is returned; a query
// without rows gives 0, 0.0 or the empty text. A plain column keeps its own name, binds nothing
// under "Expr1000" and raises platform::db::DbException, as every engine error does.

#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

qint32 QuerySingleLong(platform::db::Database& database, QString sql);
double QuerySingleDouble(platform::db::Database& database, QString sql);
// The text of the first row, right-trimmed.
QString QuerySingleText(platform::db::Database& database, QString sql);
// The same with the texts bound to the "?" of the SQL text in order (see CodeCondition.h): the
// long of the first column of the first row, 0 without rows.
qint32 QuerySingleLong(platform::db::Database& database, const QString& sql,
                       const QStringList& values);
// QuerySingleLong with its arguments the other way round.
qint32 QueryFirstLong(QString sql, platform::db::Database& database);
