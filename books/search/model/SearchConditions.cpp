/*
 * Turns the chosen conditions into SQL and into a sentence for the reader. CountSql holds the
 * whole Where clause, and SearchSql reuses it with another column list and an order, so the count
 * and the result cannot drift apart. ConditionText repeats the same case distinctions in words; a
 * change to a condition in one has to be made in the other.
 */
#include "books/search/model/SearchConditions.h"

#include <cmath>

#include "core/catalog/CodeCondition.h"
#include "core/data/LineStatus.h"
#include "core/data/SingleQueries.h"
#include "platform/db/SqlText.h"

namespace {

// Empty or unreadable text gives 0, so callers test the text itself where a typed 0 matters.
double Amount(const QString& text) {
    return text.trimmed().toDouble();
}

QString Fixed2(double value) {
    return QString::asprintf("%.2f", value);
}

}  // namespace

QString SearchConditions::CountSql() const {
    // The text has to begin with exactly "Select Count(*)", because SearchSql cuts that part off
    // by its length.
    QString sql = QStringLiteral("Select Count(*) From %1 Where Val(TT)>=%2 And Val(TT)<=%3 And ")
                      .arg(generalLedger ? QStringLiteral("P0") : QStringLiteral("PX"))
                      .arg(firstMonth)
                      .arg(lastMonth) +
                  PostedSql();
    if (side == 1) sql += QStringLiteral(" And F=1");
    if (side == 2) sql += QStringLiteral(" And F=-1");
    if (!memo.isEmpty())
        sql += QStringLiteral(" And Instr(1,MRY,'%1',0)>0").arg(platform::db::QuoteText(memo));
    if (!accountCode.isEmpty())
        sql += " And " + CodeAndDescendants(QStringLiteral("KNO"), accountCode).Inline();
    // Two different typed amounts form an inclusive range: 100 and 300 give MY from 100.00 to
    // 300.00, with a small tolerance for rounding. Two equal amounts, or just one, ask for that
    // exact amount: an empty first and a second of 50 find 50.00 only. Without a range, an amount
    // of 0 adds no condition.
    const double first = Amount(firstAmount);
    const double second = Amount(secondAmount);
    if (!firstAmount.trimmed().isEmpty() && !secondAmount.trimmed().isEmpty() &&
        std::fabs(first - second) > 0.00001)
        sql += QStringLiteral(" And MY-%1>=-0.000001 And MY-%2<=0.000001")
                   .arg(Fixed2(first), Fixed2(second));
    else if (std::fabs(first) > 0.00001)
        sql += QStringLiteral(" And abs(MY-%1)<0.00001").arg(Fixed2(first));
    else if (std::fabs(second) > 0.00001)
        sql += QStringLiteral(" And abs(MY-%1)<0.00001").arg(Fixed2(second));
    return sql;
}

QString SearchConditions::SearchSql() const {
    // Dropping the 15 characters of "Select Count(*)" leaves " From ..." with all the conditions.
    QString sql = QStringLiteral("Select T,CER,KNO,MRY,F,MY ") + CountSql().mid(15);
    // The single-entry ledger has one fixed order; byAccount is not looked at.
    if (!generalLedger) return sql + QStringLiteral(" Order By T,KNO,RN");
    return sql +
           (byAccount ? QStringLiteral(" Order By KNO,T,CER") : QStringLiteral(" Order By T,CER"));
}

QString SearchConditions::ConditionText(platform::db::Database& database) const {
    QString text;
    if (!accountCode.isEmpty())
        text = QStringLiteral("账户：") +
               QuerySingleText(
                   database, QStringLiteral("Select RTrim(NA) From %1 Where KNO='%2'")
                                 .arg(generalLedger ? QStringLiteral("Subt") : QStringLiteral("XM"),
                                      platform::db::QuoteText(accountCode)));
    if (firstMonth == lastMonth)
        text += QStringLiteral("  %1 年 %2 月").arg(year).arg(firstMonth);
    else
        text += QStringLiteral("  %1 年 %2 月 至 %3 月").arg(year).arg(firstMonth).arg(lastMonth);
    // The same three cases as in CountSql, in the same order, so that the note names the amounts
    // really searched.
    const double first = Amount(firstAmount);
    const double second = Amount(secondAmount);
    if (!firstAmount.trimmed().isEmpty() && !secondAmount.trimmed().isEmpty() &&
        std::fabs(first - second) > 0.00001)
        text += QStringLiteral(" 金额在[%1 ～ %2]内").arg(Fixed2(first), Fixed2(second));
    else if (std::fabs(first) > 0.00001)
        text += QStringLiteral(" 限制金额 = %1").arg(Fixed2(first));
    else if (std::fabs(second) > 0.00001)
        text += QStringLiteral(" 限制金额 = %1").arg(Fixed2(second));
    if (side == 1) text += QStringLiteral("(借方)");
    if (side == 2) text += QStringLiteral("(贷方)");
    if (!memo.isEmpty()) text += QStringLiteral(" 摘要包含“%1”").arg(memo);
    return text;
}
