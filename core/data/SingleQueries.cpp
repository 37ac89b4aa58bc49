/*
 * Fetches one value by one of two routes: a one-column QV_Dbset that finds its column by name, or
 * a prepared statement that reads by position. Only the first row is looked at.
 */
#include "core/data/SingleQueries.h"

#include "core/catalog/CodeCondition.h"
#include "core/data/QvDbset.h"
#include "platform/db/PreparedStatement.h"

namespace {

const QString kFirstExpression = QStringLiteral("Expr1000");

}  // namespace

qint32 QuerySingleLong(platform::db::Database& database, QString sql) {
    QV_Dbset set(1, 0, 0, database);
    set.m_longNames[0] = kFirstExpression;
    set.Open(sql);
    // Without a row Open has read nothing into the array, so the result is decided by IsEOF.
    return set.IsEOF() ? 0 : set.m_longValues[0];
}

double QuerySingleDouble(platform::db::Database& database, QString sql) {
    QV_Dbset set(0, 1, 0, database);
    set.m_doubleNames[0] = kFirstExpression;
    set.Open(sql);
    return set.IsEOF() ? 0.0 : set.m_doubleValues[0];
}

QString QuerySingleText(platform::db::Database& database, QString sql) {
    QV_Dbset set(0, 0, 1, database);
    set.m_textNames[0] = kFirstExpression;
    set.Open(sql);
    return set.IsEOF() ? QString() : set.m_textValues[0];
}

qint32 QuerySingleLong(platform::db::Database& database, const QString& sql,
                       const QStringList& values) {
    platform::db::PreparedStatement query(database, sql);
    BindAll(query, values);
    // Column 0 is read by position, so here a plain or aliased column works as well as a computed
    // one.
    return query.Step() ? query.GetLong(0) : 0;
}

qint32 QueryFirstLong(QString sql, platform::db::Database& database) {
    return QuerySingleLong(database, std::move(sql));
}
