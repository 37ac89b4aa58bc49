/*
 * Reads the quantity and amount book of one account in two queries. The first condenses everything
 * before the first month into an opening row, which also seeds the totals and running balances;
 * the second reads the entries of the range in date order. AppendEntriesByMonth receives those
 * entries with the month and year totals, and a callback here fills each row and carries both
 * balances forward. The opening must therefore be finished before the entries are read.
 */
#include "books/queries/QtyBookRow.h"

#include "books/queries/BookRow.h"
#include "books/queries/MonthDates.h"
#include "books/queries/MonthlyEntries.h"
#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "platform/db/SqlText.h"

using platform::db::Database;

void QtyBookRow::Reset() {
    *this = QtyBookRow();
}

// The balances are kept so that a total row can be cleared for its next period without losing the
// closing figures.
void QtyBookRow::ZeroMovements() {
    m_debitQuantity = m_debit = 0;
    m_creditQuantity = m_credit = 0;
}

// Movements accumulate, balances are closing figures and are replaced; the other row must
// therefore be the later one in time.
void QtyBookRow::AddAmounts(const QtyBookRow& other) {
    m_debitQuantity += other.m_debitQuantity;
    m_debit += other.m_debit;
    m_credit += other.m_credit;
    m_creditQuantity += other.m_creditQuantity;
    m_balance = other.m_balance;
    m_balanceQuantity = other.m_balanceQuantity;
}

int QtyBookRow::QueryQuantity(bool firstFlag, bool secondFlag, const QString& accountCode,
                              const QString& firstMonth, const QString& lastMonth,
                              QtyBookRowArray& rows, Database& database, const QString& table) {
    const QString status = BookRow(table).BuildStatusFilter(firstFlag, secondFlag);
    const QString code = platform::db::QuoteText(accountCode);
    BusinessMonthDates dates(database);
    // Appends to a statement that already ends in a Where condition. An empty status filter adds
    // nothing.
    auto withStatus = [&](QString sql) {
        if (!status.isEmpty()) sql += QStringLiteral(" And ") + status;
        return sql;
    };

    QtyBookRow yearTotal;
    QtyBookRow monthTotal;
    {
        // The six sums are split in two kinds: the four movements count voucher lines only, by the
        // iif conditions, while the two balances take in every selected row, opening rows
        // included. An opening balance of 500 and a later debit of 80 thus give a debit of 80 and
        // a balance of 580.
        QV_Dbset opening(1, 6, 2, database);
        opening.m_textNames[0] = QStringLiteral("Expr1000");
        opening.m_textNames[1] = QStringLiteral("Expr1001");
        for (int i = 0; i < 6; ++i)
            opening.m_doubleNames[i] = QStringLiteral("Expr%1").arg(1002 + i);
        opening.m_longNames[0] = QStringLiteral("Expr1008");
        const QString debit = QStringLiteral("f>0 And ") + VoucherLineSql();
        const QString credit = QStringLiteral("f<0 And ") + VoucherLineSql();
        opening.Open(withStatus(
            QStringLiteral("Select Max(RTrim(Mry)),Max(RTrim(OPNO)),Sum(NU*iif(%1,1,0)),"
                           "Sum(MY*iif(%1,1,0)),\t\tSum(NU*iif(%2,1,0)),Sum(MY*iif(%2,1,0)),"
                           "Sum(f*NU),Sum(f*MY),Count(*) \t\t From %3 Where KNO='%4' And "
                           "(TT<'%5' Or %6)")
                .arg(debit, credit, table, code, platform::db::QuoteText(firstMonth),
                     OpeningRowSql())));
        // An aggregate without Group By returns a row even when nothing matches, so Count(*) tells
        // whether there is an opening at all.
        const int count = opening.IsEOF() ? 0 : opening.m_longValues[0];
        if (count > 0) {
            QtyBookRow row;
            row.SetDate(dates.First(firstMonth));
            // The stored memo is used just when the book starts in January and a single row was
            // found; several condensed rows get the general wording.
            row.m_memo = firstMonth == QLatin1String("01") && count == 1
                             ? opening.m_textValues[0]
                             : QStringLiteral("期 初 余 额 汇 总");
            row.m_operator = opening.m_textValues[1];
            row.m_debitQuantity = opening.m_doubleValues[0];
            row.m_debit = opening.m_doubleValues[1];
            row.m_creditQuantity = opening.m_doubleValues[2];
            row.m_credit = opening.m_doubleValues[3];
            row.m_balanceQuantity = opening.m_doubleValues[4];
            row.m_balance = opening.m_doubleValues[5];
            rows.Add(row);
            // The year total takes the earlier movements as well as the balances, whereas the
            // month total takes the balances alone, because its movements start afresh in the
            // first month.
            yearTotal = row;
            monthTotal.m_balance = row.m_balance;
            monthTotal.m_balanceQuantity = row.m_balanceQuantity;
        }
    }

    QV_Dbset entries(0, 4, 5, database);
    const char* const texts[] = {"Expr1000", "Expr1001", "Expr1002", "Expr1003", "Expr1004"};
    for (int i = 0; i < 5; ++i) entries.m_textNames[i] = QLatin1String(texts[i]);
    for (int i = 0; i < 4; ++i) entries.m_doubleNames[i] = QStringLiteral("Expr%1").arg(1005 + i);
    // Used for both the count and the entries, so the room reserved matches the rows read. The
    // chained arg calls fill the lowest remaining number each time, hence %3, %4 and then %5,
    // although %5 stands earlier in the text.
    const QString fromWhere =
        withStatus(QStringLiteral("From %1 Where KNO='%2' And %5 And Val(TT)>=%3 And Val(TT)<=%4")
                       .arg(table, code)
                       .arg(firstMonth.toInt())
                       .arg(lastMonth.toInt())
                       .arg(VoucherLineSql()));
    ReserveBookRows(rows, QuerySingleLong(database, QStringLiteral("Select Count(*) ") + fromWhere),
                    firstMonth, lastMonth);
    // The factors split an entry by its sign F without a condition: with F = -1 and MY = 100 the
    // debit is 0.5*0*100 = 0 and the credit 0.5*2*100 = 100.
    entries.Open(QStringLiteral("select RTrim(T),RTrim(CER),Rtrim(MRY),Rtrim(TT),Rtrim(OPNO),"
                                "0.5*(1+F)*NU,0.5*(1+F)*MY,0.5*(1-F)*NU,0.5*(1-F)*MY ") +
                 fromWhere + QStringLiteral(" Order By T,CER"));
    // Without entries the book is the opening row or nothing; no totals are appended.
    if (entries.IsEOF()) return rows.GetSize();

    // Both start at the opening balances, or at 0 without an opening row. The callback changes
    // them by reference, so it must see each entry once and in the order of the query.
    double balance = monthTotal.m_balance;
    double balanceQuantity = monthTotal.m_balanceQuantity;
    AppendEntriesByMonth(entries, firstMonth, dates, monthTotal, yearTotal, rows,
                         [&](const QV_Dbset& entry, QtyBookRow& row) {
                             row.m_debitQuantity = entry.m_doubleValues[0];
                             row.m_debit = entry.m_doubleValues[1];
                             row.m_creditQuantity = entry.m_doubleValues[2];
                             row.m_credit = entry.m_doubleValues[3];
                             balance += row.m_debit - row.m_credit;
                             balanceQuantity += row.m_debitQuantity - row.m_creditQuantity;
                             row.m_balance = balance;
                             row.m_balanceQuantity = balanceQuantity;
                         });
    return rows.GetSize();
}
