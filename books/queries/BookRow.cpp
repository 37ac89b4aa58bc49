/*
 * Reads the rows of an amount book from an entry table, either each entry with its running balance
 * or one total per month. Both queries take two steps: a select of sums folds everything before
 * the first month into an opening row, then a second select reads the rest and carries the balance
 * on from there. The opening row also seeds the year-to-date total, so a book starting mid-year
 * includes the earlier months. Both steps use the same account and status conditions, without
 * which the balances would not join up.
 */
#include "books/queries/BookRow.h"

#include "books/queries/MonthDates.h"
#include "books/queries/MonthlyEntries.h"
#include "core/catalog/CodeCondition.h"
#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "platform/db/SqlText.h"

using platform::db::Database;

namespace {

// Both debit and credit: a voucher line, never an opening row.
QString DebitCondition() {
    return QStringLiteral("f>0 And ") + VoucherLineSql();
}
QString CreditCondition() {
    return QStringLiteral("f<0 And ") + VoucherLineSql();
}

// The order of the list fixes the index under which each value is read later. An unnamed
// expression is called Expr plus 1000 and its column position from 0, so moving a select column
// means renaming here.
void SetNames(CTextArray& names, std::initializer_list<const char*> list) {
    int i = 0;
    for (const char* name : list) names[i++] = QString::fromLatin1(name);
}

// The status goes at the very end, so the sql passed in must stop inside its Where clause with its
// Or terms in parentheses; Group By and Order By are added to the result.
QString WithStatus(const QString& sql, const QString& status) {
    return status.isEmpty() ? sql : sql + QStringLiteral(" And ") + status;
}

}  // namespace

void BookRow::Reset() {
    ClearTexts();
    m_direction = 0;
    m_debit = 0;
    m_credit = 0;
    m_balance = 0;
}

void BookRow::ZeroMovements() {
    m_debit = 0;
    m_credit = 0;
}

void BookRow::AddAmounts(const BookRow& other) {
    m_debit += other.m_debit;
    m_credit += other.m_credit;
    m_balance = other.m_balance;
    // Balances within 0.00001 of zero count as settled: a rest of 0.000003 from summing doubles
    // gives direction 0, not 1.
    m_direction = other.m_balance > 0.00001 ? 1 : other.m_balance < -0.00001 ? -1 : 0;
}

bool BookRow::IsSingleEntry() const {
    return m_source.trimmed().compare(QLatin1String("PX"), Qt::CaseInsensitive) == 0;
}

QString BookRow::BuildStatusFilter(bool firstFlag, bool secondFlag) const {
    return BookStatusSql(IsSingleEntry(), firstFlag, secondFlag);
}

QString BuildAccountFilter(const QString& accountCodes) {
    // The codes are the user's patterns, their wildcards meant as such: each matches accounts
    // itself and with everything below them. The query sets take their SQL as text, so the values
    // are written in.
    const QStringList codes = accountCodes.split(u';');
    // One wildcard anywhere switches the column for the whole list: a pattern such as "100?" has
    // to meet the end of the code, which trailing blanks in KNO would push away.
    const bool wild = accountCodes.contains(u'?') || accountCodes.contains(u'*');
    const QString column = wild ? QStringLiteral("RTrim(KNO)") : QStringLiteral("KNO");
    QStringList terms;
    SqlCondition condition;
    for (const QString& code : codes) {
        terms << column + QStringLiteral(" Like ?");
        condition.values << code;
    }
    for (const QString& code : codes) {
        // "1001;1002" gives four terms: KNO Like '1001', '1002', '1001-*' and '1002-*'. The dash
        // keeps 10021 out of the subtree of 1002. The values must be added in the order of the
        // terms.
        terms << QStringLiteral("KNO Like ?");
        condition.values << code + QStringLiteral("-*");
    }
    condition.sql = u'(' + terms.join(QStringLiteral(" Or ")) + u')';
    return condition.Inline();
}

int BookRow::QueryDetail(bool firstFlag, bool secondFlag, const QString& accountCodes,
                         const QString& firstMonth, const QString& lastMonth, BookRowArray& rows,
                         Database& database) const {
    const QString status = BuildStatusFilter(firstFlag, secondFlag);
    const QString accounts = BuildAccountFilter(accountCodes);
    const QString first = platform::db::QuoteText(firstMonth);
    const QString last = platform::db::QuoteText(lastMonth);
    BusinessMonthDates dates(database);

    BookRow yearTotal;
    BookRow monthTotal;
    {
        QV_Dbset opening(1, 3, 2, database);
        SetNames(opening.m_textNames, {"Expr1000", "Expr1001"});
        SetNames(opening.m_doubleNames, {"Expr1002", "Expr1003", "Expr1004"});
        SetNames(opening.m_longNames, {"Expr1005"});
        opening.Open(WithStatus(
            QStringLiteral("Select Max(RTrim(Mry)),Max(OPNO),Sum(MY*iif(%1,1,0)),"
                           "Sum(MY*iif(%2,1,0)),\t\tSum(f*MY),Count(*) From %3 Where %4 And "
                           "(TT<'%5' Or %6)")
                .arg(DebitCondition(), CreditCondition(), m_source, accounts, first,
                     OpeningRowSql()),
            status));
        // A select of sums without Group By returns a row even when nothing matches, so the count,
        // not IsEOF, tells whether there is anything to open with.
        const int count = opening.IsEOF() ? 0 : opening.m_longValues[0];
        if (count > 0) {
            BookRow row;
            row.SetDate(dates.First(firstMonth));
            // The Max texts belong to one row only when the count is 1; over several rows, memo
            // and operator could come from different ones.
            if (firstMonth == QLatin1String("01") && count == 1) {
                row.m_memo = opening.m_textValues[0];
                row.m_operator = opening.m_textValues[1];
            } else {
                row.m_memo = QStringLiteral("期 初 余 额 汇 总");
            }
            row.m_debit = opening.m_doubleValues[0];
            row.m_credit = opening.m_doubleValues[1];
            row.m_balance = opening.m_doubleValues[2];
            rows.Add(row);
            // In a book from "03" with 300 of earlier voucher debits and 50 in March, the
            // year-to-date debit becomes 350.
            yearTotal = row;
            monthTotal.m_balance = row.m_balance;
        }
    }

    QV_Dbset entries(0, 2, 5, database);
    SetNames(entries.m_textNames, {"T", "Expr1001", "Expr1002", "TT", "OPNO"});
    SetNames(entries.m_doubleNames, {"Expr1003", "Expr1004"});
    const QString fromWhere =
        WithStatus(QStringLiteral("From %1 Where %2 And %5 And TT>='%3' And TT<='%4'")
                       .arg(m_source, accounts, first, last, VoucherLineSql()),
                   status);
    ReserveBookRows(rows, QuerySingleLong(database, QStringLiteral("Select Count(*) ") + fromWhere),
                    firstMonth, lastMonth);
    // The running balance is summed in this order, and a month is closed as soon as TT changes, so
    // dates must ascend. 0.5*(1+F)*MY is MY for F=1 and 0 for F=-1; the credit column is the
    // mirror image.
    entries.Open(
        QStringLiteral("select T,Trim(CER),Rtrim(MRY),0.5*(1+F)*MY,0.5*(1-F)*MY,TT,OPNO ") +
        fromWhere +
        (IsSingleEntry() ? QStringLiteral(" Order By T,OPNO,Rn")
                         : QStringLiteral(" Order By T,CER,Rn")));
    if (entries.IsEOF()) return rows.GetSize();

    double balance = monthTotal.m_balance;
    AppendEntriesByMonth(entries, firstMonth, dates, monthTotal, yearTotal, rows,
                         [&balance](const QV_Dbset& entry, BookRow& row) {
                             row.m_debit = entry.m_doubleValues[0];
                             row.m_credit = entry.m_doubleValues[1];
                             balance += row.m_debit - row.m_credit;
                             row.m_balance = balance;
                         });
    return rows.GetSize();
}

int BookRow::QueryMonthlySummary(bool firstFlag, bool secondFlag, const QString& accountCodes,
                                 const QString& firstMonth, const QString& lastMonth,
                                 BookRowArray& rows, Database& database) const {
    const QString status = BuildStatusFilter(firstFlag, secondFlag);
    const QString accounts = BuildAccountFilter(accountCodes);
    const QString first = platform::db::QuoteText(firstMonth);
    const QString last = platform::db::QuoteText(lastMonth);
    BusinessMonthDates dates(database);
    // Opening rows count into balances, never into the debit or credit of a month.
    const QString debitCredit = QStringLiteral(
                                    "0.5*Sum((1+F)*MY*ABS(iif(%1,0,1))),"
                                    "0.5*Sum((1-F)*MY*ABS(iif(%1,0,1))),Sum(F*MY) From ")
                                    .arg(OpeningRowSql());

    BookRow yearTotal;
    double balance = 0;
    {
        QV_Dbset opening(1, 3, 0, database);
        SetNames(opening.m_longNames, {"Expr1000"});
        SetNames(opening.m_doubleNames, {"Expr1001", "Expr1002", "Expr1003"});
        // This condition and that of the months below split the rows without overlap: opening rows
        // of the first month belong here, its voucher lines there. An opening row of a later month
        // changes only that month's balance.
        opening.Open(WithStatus(QStringLiteral("Select Count(*),") + debitCredit + m_source +
                                    QStringLiteral(" Where %1 And (TT<'%2' Or (TT='%2' And %3))")
                                        .arg(accounts, first, OpeningRowSql()),
                                status));
        if (!opening.IsEOF() && opening.m_longValues[0] > 0) {
            BookRow row;
            row.SetDate(dates.First(firstMonth));
            row.m_memo = QStringLiteral("期 初 余 额 汇 总");
            row.m_debit = opening.m_doubleValues[0];
            row.m_credit = opening.m_doubleValues[1];
            row.m_balance = opening.m_doubleValues[2];
            rows.Add(row);
            yearTotal = row;
            balance = row.m_balance;
        }
    }

    QV_Dbset months(0, 3, 1, database);
    SetNames(months.m_textNames, {"TT"});
    SetNames(months.m_doubleNames, {"Expr1001", "Expr1002", "Expr1003"});
    months.Open(
        WithStatus(QStringLiteral("Select TT,") + debitCredit + m_source +
                       QStringLiteral(" Where %1 And (TT>'%2' Or (TT='%2' And %4)) And TT<='%3'")
                           .arg(accounts, first, last, VoucherLineSql()),
                   status) +
        QStringLiteral(" GROUP BY TT ORDER BY TT"));
    bool firstRow = true;
    for (; !months.IsEOF(); months.MoveNext()) {
        BookRow row;
        row.SetDate(dates.Last(months.m_textValues[0]));
        row.m_memo = QStringLiteral("本 月 合 计");
        row.m_debit = months.m_doubleValues[0];
        row.m_credit = months.m_doubleValues[1];
        // The third sum is signed and includes opening rows, so the balance can move by more than
        // debit minus credit.
        balance += months.m_doubleValues[2];
        row.m_balance = balance;
        rows.Add(row);
        yearTotal.AddAmounts(row);
        yearTotal.ClearTexts();
        yearTotal.SetDate(dates.Last(months.m_textValues[0]));
        yearTotal.m_memo = QStringLiteral("本 年 累 计");
        // The first month listed gets no year-to-date row, but its amounts are already added, so
        // the second month's row covers both.
        if (!firstRow) rows.Add(yearTotal);
        firstRow = false;
    }
    return rows.GetSize();
}
