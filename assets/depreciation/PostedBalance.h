#pragma once
// The posted balance (debit positive) of an account up to and including a voucher month, as the
// fixed assets read it: a card's cost is the balance of its own account, and an accumulated-
// depreciation account holds minus its balance. One statement, bound again for each account.
//
//   PostedBalance posted(QStringLiteral("03"), database);
//   const double cost = posted(QStringLiteral("1601-1"));
//
// "12" reads the whole year. Engine errors reach the caller as platform::db::DbException.

#include <QString>

#include "platform/db/PreparedStatement.h"

class PostedBalance {
public:
    PostedBalance(const QString& month, platform::db::Database& database);
    double operator()(const QString& account);

    // The query of one balance, the account given by an SQL expression (a parameter "?" or a
    // column of an outer query) and the month by the next parameter.
    static QString Sql(const QString& account);

private:
    QString m_month;
    platform::db::PreparedStatement m_query;
};
