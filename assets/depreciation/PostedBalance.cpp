/*
 * Sums one account's posted lines up to a month, through a statement prepared once and reset after
 * each call.
 */
#include "assets/depreciation/PostedBalance.h"

#include "core/data/LineStatus.h"

QString PostedBalance::Sql(const QString& account) {
    // Without grouping the query gives one row even when no line matches; iif makes that sum 0,
    // not null.
    return QStringLiteral("select iif(Count(*)>0,sum(f*my),0) from p0 where kno=%1 and TT<=? And ")
               .arg(account) +
           PostedSql();
}

PostedBalance::PostedBalance(const QString& month, platform::db::Database& database)
    : m_month(month), m_query(database, Sql(QStringLiteral("?"))) {}

double PostedBalance::operator()(const QString& account) {
    m_query.BindText(1, account);
    m_query.BindText(2, m_month);
    const double value = m_query.Step() ? m_query.GetDouble(0) : 0;
    m_query.Reset();
    return value;
}
