#pragma once
// The conditions of the ledger record search and the texts built from them: the count select
// the search dialog checks, the select the document runs and the readable summary shown in the
// head note "条件". Only lines of reviewed and posted vouchers (MK '4') are found; the memo is
// compared case-sensitively; every text reaches the SQL with its quotes doubled.

#include <QString>

namespace platform::db {
class Database;
}

struct SearchConditions {
    bool generalLedger = true;
    QString memo;  // blanks already removed
    QString accountCode;
    QString firstAmount;
    QString secondAmount;
    QString year;
    int firstMonth = 1;
    int lastMonth = 12;
    int side = 3;  // 1 debit, 2 credit, else both
    bool byAccount = false;

    // "Select Count(*) From P0 Where ..." with every condition.
    QString CountSql() const;
    // The result select: "Select T,CER,KNO,MRY,F,MY" with the conditions of the count and the
    // order of the ledger and sort choice.
    QString SearchSql() const;
    // "账户：现金  2007 年 3 月 至 5 月 限制金额 = 100.00(贷方) 摘要包含“abc”"; the account's
    // name is read from the chart.
    QString ConditionText(platform::db::Database& database) const;
};
