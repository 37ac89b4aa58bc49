/*
 * Builds the multi-column book in two stages. BuildMultiColumnList chooses the columns, and
 * QueryMultiColumn turns everything before the first month into one opening row, then hands the
 * same filter, child expression and signs to the detail or the summary continuation. Both
 * continuations read sums grouped by child code in time order, map each code to a column through
 * ColumnFinder, and emit rows whenever the voucher or month changes. The debit-first order of the
 * codes is shared by all stages: the signs and the amounts are addressed by column index, so the
 * list must not be reordered in between.
 */
#include "books/queries/MultiColumnBook.h"

#include <QHash>
#include <cmath>

#include "books/queries/BookRow.h"
#include "books/queries/MonthDates.h"
#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/SqlText.h"

using platform::db::Database;

namespace {

// Which column an entry's child code falls into: the column of that code, or the one whose code
// followed by "-" begins it; -1 for a sub-account that has no column.
class ColumnFinder {
public:
    explicit ColumnFinder(const CTextArray& codes) : m_codes(codes) {
        // Filled from the last code to the first, because a later insert replaces an earlier one:
        // if a code occurs twice, the lower index wins, as it would in a forward search.
        for (int i = codes.GetSize() - 1; i >= 0; --i) m_index.insert(codes.GetAt(i), i);
    }
    // The exact code is tried first through the hash; the prefix scan runs just for codes that
    // miss. The added "-" keeps siblings apart: "5501-02-01" falls into column "5501-02", while
    // "5501-021" does not.
    int Find(const QString& child) const {
        const auto it = m_index.constFind(child);
        if (it != m_index.constEnd()) return it.value();
        for (int i = 0; i < m_codes.GetSize(); ++i)
            if (child.startsWith(m_codes.GetAt(i) + u'-')) return i;
        return -1;
    }

private:
    // Held by reference, so the code array must outlive the finder and stay unchanged, or the hash
    // and the prefix scan would disagree.
    const CTextArray& m_codes;
    QHash<QString, int> m_index;
};

// An empty filter leaves the statement as it is, so no dangling And is produced. The statement
// must already have its Where clause and not yet its Group By.
QString AndFilter(const QString& sql, const QString& filter) {
    return filter.isEmpty() ? sql : sql + QStringLiteral(" And ") + filter;
}

// The running row and the year-to-date row as both continuations start them: the year-to-date
// amounts start from the columns' opening amounts, the running balance from the opening balance.
void StartRows(const MultiColumnBookRowArray& rows, int openingIndex, int columns,
               MultiColumnBookRow& yearTotal, MultiColumnBookRow& running) {
    if (openingIndex >= 0) {
        yearTotal = rows[openingIndex];
    } else {
        yearTotal = MultiColumnBookRow();
        yearTotal.SetColumnCount(columns);
    }
    // The year-to-date balance is replaced by each month's balance in AddAmounts, so just its
    // amounts carry over from the opening row.
    yearTotal.m_balance = 0;
    // Without an opening row the copy of yearTotal gives the running row the right number of
    // columns and a zero balance. ZeroAmounts then leaves the balance alone, which is what carries
    // the opening balance forward.
    running = openingIndex >= 0 ? rows[openingIndex] : yearTotal;
    running.ZeroAmounts();
}

}  // namespace

void MultiColumnBookRow::Reset() {
    ClearTexts();
    m_balance = 0;
    ZeroAmounts();
}

void MultiColumnBookRow::SetColumnCount(int n) {
    m_amounts.SetSize(n);
    Reset();
}

void MultiColumnBookRow::ZeroAmounts() {
    for (int i = 0; i < m_amounts.GetSize(); ++i) m_amounts[i] = 0;
}

// The balance is a closing figure and so is replaced, not summed. The texts come along too, which
// is why callers set the memo of a year-to-date row after this call, not before it.
void MultiColumnBookRow::AddAmounts(const MultiColumnBookRow& other) {
    BookRowTexts::operator=(other);
    // Rows with different column counts are added over the columns they share; surplus columns
    // keep their values.
    const int n = std::min(m_amounts.GetSize(), other.m_amounts.GetSize());
    for (int i = 0; i < n; ++i) m_amounts[i] += other.m_amounts[i];
    m_balance = other.m_balance;
}

// The three arrays are filled in step and are not emptied here. Pass them empty: QueryMultiColumn
// treats the first debitColumnCount codes as debit columns, and that holds just when this list
// starts at index 0.
int BuildMultiColumnList(bool isGeneralLedger, const QString& accountCode, CTextArray& codes,
                         CTextArray& names, CIntArray& widths, Database& database) {
    CZwSubt parent(isGeneralLedger ? 1 : 0);
    parent.SetCode(accountCode);
    CQvDataArray children;
    parent.LoadAll(database, children, CQvData::kWhereChildren);
    int debitCount = 0;
    // Two passes over the same children put the debit side first and keep the loaded order within
    // each side.
    for (const bool debitSide : {true, false}) {
        for (int i = 0; i < children.GetSize(); ++i) {
            const CQvData& child = children[i];
            const int side = child.m_longValues.GetAt(CZwSubt::kDlf);
            if ((side >= 0) != debitSide) continue;
            codes.Add(child.m_textValues.GetAt(CZwSubt::kKno));
            names.Add(child.m_textValues.GetAt(CZwSubt::kNa));
            // A side of 0 counts as debit but takes the fixed width 10; with any other side a DLW
            // of 8 gives 16.
            widths.Add(side != 0 ? 2 * child.m_longValues.GetAt(CZwSubt::kDlw) : 10);
            if (debitSide) ++debitCount;
        }
    }
    return debitCount;
}

int QueryMultiColumn(bool isGeneralLedger, bool firstFlag, bool secondFlag,
                     const QString& accountCode, const CTextArray& codes, int debitColumnCount,
                     const QString& firstMonth, const QString& lastMonth,
                     MultiColumnBookRowArray& rows, Database& database, bool summary) {
    const QString table = isGeneralLedger ? QStringLiteral("P0") : QStringLiteral("PX");
    QString filter = BookRow(table).BuildStatusFilter(firstFlag, secondFlag);
    // With no account given there is no account condition, and the columns are then matched
    // against the part of each code before its first "-".
    if (!accountCode.isEmpty()) {
        if (!filter.isEmpty()) filter += QStringLiteral(" And ");
        filter += DescendantsOf(QStringLiteral("KNO"), accountCode).Inline();
    }
    // Cuts KNO after the level below the account. For "5501", f is 5: in "5501-02-01" the text
    // from position 6 is "02-01", its "-" stands at 3, so Left takes 5+2 characters and yields
    // "5501-02". A code with no further "-" is kept whole. For an empty account f is 0 and
    // "5501-02" yields "5501".
    const int f = accountCode.isEmpty() ? 0 : int(accountCode.size()) + 1;
    const QString child =
        QStringLiteral(
            "RTrim(Left(KNO,%1+Iif(Instr(MId(KNO,%2),'-')>0,Instr(MId(KNO,%2),'-')-1,"
            "Len(MId(KNO,%2)))))")
            .arg(f)
            .arg(f + 1);
    // Turns signed sums into column amounts. A sum of -300 in a credit column shows as 300, while
    // the balance takes the -300 unchanged.
    CIntArray signs;
    for (int i = 0; i < codes.GetSize(); ++i) signs.Add(i < debitColumnCount ? 1 : -1);

    const ColumnFinder finder(codes);
    MultiColumnBookRow opening;
    opening.SetColumnCount(codes.GetSize());
    bool any = false;
    {
        // Sums what lies before the first month together with the opening rows, one group per
        // child code. The filter is joined on after the placeholders are filled, so a percent sign
        // in it is not taken for one.
        QV_Dbset sums(0, 1, 1, database);
        sums.m_doubleNames[0] = QStringLiteral("Expr1000");
        sums.m_textNames[0] = QStringLiteral("Expr1001");
        sums.Open(
            AndFilter(QStringLiteral("Select Sum(F*MY),%1 From %2 Where (TT<'%3' Or %4)")
                          .arg(child, table, platform::db::QuoteText(firstMonth), OpeningRowSql()),
                      filter) +
            QStringLiteral(" Group By ") + child);
        for (; !sums.IsEOF(); sums.MoveNext()) {
            // Set before the column test, so a group on a sub-account without a column still
            // brings an opening row, even if its amounts are zero. With Group By, no matching
            // entries means no group at all.
            any = true;
            const int column = finder.Find(sums.m_textValues[0]);
            if (column < 0) continue;
            opening.m_amounts[column] = signs[column] * sums.m_doubleValues[0];
            opening.m_balance += sums.m_doubleValues[0];
        }
    }
    int openingIndex = -1;
    if (any || std::fabs(opening.m_balance) > 0.0001) {
        opening.SetDate(BusinessMonthDates(database).First(firstMonth));
        opening.m_memo = QStringLiteral("期初余额汇总");
        openingIndex = rows.Add(opening);
    }
    if (summary)
        return QueryMultiColumnSummary(table, filter, child, signs, codes, firstMonth, lastMonth,
                                       rows, database, openingIndex);
    return QueryMultiColumnDetail(table, filter, child, signs, codes, firstMonth, lastMonth, rows,
                                  database, openingIndex);
}

// Each group is one child code of one voucher, so several groups may build one row. Example:
// opening balance 100, voucher 1 with +50 on a debit and -20 on a credit column, voucher 2 with
// +10 on the debit one. The rows show 50 and 20 with balance 130, then 10 with balance 140, then a
// month total of 60 and 20 with balance 140.
int QueryMultiColumnDetail(const QString& table, const QString& filter,
                           const QString& childExpression, const CIntArray& signs,
                           const CTextArray& codes, const QString& firstMonth,
                           const QString& lastMonth, MultiColumnBookRowArray& rows,
                           Database& database, int openingIndex) {
    MultiColumnBookRow yearTotal;
    MultiColumnBookRow running;
    StartRows(rows, openingIndex, codes.GetSize(), yearTotal, running);
    BusinessMonthDates dates(database);
    const ColumnFinder finder(codes);

    QV_Dbset groups(0, 1, 5, database);
    groups.m_doubleNames[0] = QStringLiteral("Expr1000");
    // The select list is read by position: Expr1000 is the sum, and Expr1001 to Expr1005 are
    // month, voucher number, child code, date and memo. Changing the list means changing these
    // names and the indexes below.
    for (int i = 0; i < 5; ++i) groups.m_textNames[i] = QStringLiteral("Expr%1").arg(1001 + i);
    groups.Open(AndFilter(QStringLiteral("Select Sum(F*MY),RTrim(TT),RTrim(Cer),%1,Max(T),Max(Mry) "
                                         "From %2 \t\tWhere TT>='%3' And TT<='%4' And %5")
                              .arg(childExpression, table, platform::db::QuoteText(firstMonth),
                                   platform::db::QuoteText(lastMonth), VoucherLineSql()),
                          filter) +
                QStringLiteral(" Group By TT,Cer,") + childExpression +
                QStringLiteral(" Order By Max(T),Cer"));
    // No movement in the range: the book ends with its opening row, if it has one, and gets no
    // totals.
    if (groups.IsEOF()) return rows.GetSize();

    MultiColumnBookRow monthTotal;
    monthTotal.SetColumnCount(codes.GetSize());
    int counted = 0;
    bool underWay = false;
    QString voucherDate;
    QString voucherNo;
    QString currentMonth;
    // Runs one extra pass after the last group, with exhausted set, so that the last voucher and
    // month are closed by the same code as the others.
    for (;;) {
        const bool exhausted = groups.IsEOF();
        const QString month = exhausted ? QString() : groups.m_textValues[0];
        const QString number = exhausted ? QString() : groups.m_textValues[1];
        const QString date = exhausted ? QString() : groups.m_textValues[3];
        // The voucher is closed before its month, because the month total takes running.m_balance
        // and the count of finished vouchers. Adding copies the row; clearing its amounts
        // afterwards keeps the balance for the next voucher.
        if (underWay && (exhausted || date != voucherDate || number != voucherNo)) {
            rows.Add(running);
            running.ZeroAmounts();
            ++counted;
            underWay = false;
        }
        if ((exhausted || month != currentMonth) && counted > 0) {
            monthTotal.SetDate(dates.Last(currentMonth));
            monthTotal.m_voucherNo.clear();
            monthTotal.m_memo = QStringLiteral("本 月 合 计");
            monthTotal.m_balance = running.m_balance;
            // The total of a month with a single voucher would repeat that voucher's row, so it is
            // left out; the year-to-date row follows in either case.
            if (counted >= 2) rows.Add(monthTotal);
            yearTotal.AddAmounts(monthTotal);
            yearTotal.m_memo = QStringLiteral("本 年 累 计");
            rows.Add(yearTotal);
            monthTotal.ZeroAmounts();
            counted = 0;
        }
        if (exhausted) break;
        underWay = true;
        voucherDate = date;
        voucherNo = number;
        currentMonth = month;
        running.SetDate(date);
        running.m_voucherNo = number;
        running.m_memo = groups.m_textValues[4];
        const int column = finder.Find(groups.m_textValues[2]);
        // A group without a column changes no figure, yet its voucher is already under way and
        // still gets a row.
        if (column >= 0) {
            const double sum = groups.m_doubleValues[0];
            running.m_amounts[column] += signs[column] * sum;
            monthTotal.m_amounts[column] += signs[column] * sum;
            running.m_balance += sum;
        }
        groups.MoveNext();
    }
    return rows.GetSize();
}

// Here the running row is itself the month row: it collects a month's groups and is written when
// the month changes, followed by the year-to-date row. The order by TT is essential, since a month
// that came back later would get a second pair of rows.
int QueryMultiColumnSummary(const QString& table, const QString& filter,
                            const QString& childExpression, const CIntArray& signs,
                            const CTextArray& codes, const QString& firstMonth,
                            const QString& lastMonth, MultiColumnBookRowArray& rows,
                            Database& database, int openingIndex) {
    MultiColumnBookRow yearTotal;
    MultiColumnBookRow running;
    StartRows(rows, openingIndex, codes.GetSize(), yearTotal, running);
    BusinessMonthDates dates(database);
    const ColumnFinder finder(codes);

    QV_Dbset groups(0, 1, 2, database);
    groups.m_doubleNames[0] = QStringLiteral("Expr1000");
    groups.m_textNames[0] = QStringLiteral("Expr1001");
    groups.m_textNames[1] = QStringLiteral("Expr1002");
    groups.Open(AndFilter(QStringLiteral("Select Sum(F*MY),RTrim(TT),%1 From %2 \t\tWhere "
                                         "TT>='%3' And TT<='%4' And %5")
                              .arg(childExpression, table, platform::db::QuoteText(firstMonth),
                                   platform::db::QuoteText(lastMonth), VoucherLineSql()),
                          filter) +
                QStringLiteral(" Group By TT,") + childExpression + QStringLiteral(" Order By TT"));
    if (groups.IsEOF()) return rows.GetSize();

    bool underWay = false;
    QString currentMonth;
    for (;;) {
        const bool exhausted = groups.IsEOF();
        const QString month = exhausted ? QString() : groups.m_textValues[0];
        if (underWay && (exhausted || month != currentMonth)) {
            running.SetDate(dates.Last(currentMonth));
            running.m_voucherNo.clear();
            running.m_memo = QStringLiteral("本 月 合 计");
            rows.Add(running);
            // Must precede ZeroAmounts, which clears the month's amounts; the balance stays and
            // runs on into the next month.
            yearTotal.AddAmounts(running);
            yearTotal.m_memo = QStringLiteral("本 年 累 计");
            rows.Add(yearTotal);
            running.ZeroAmounts();
        }
        if (exhausted) break;
        underWay = true;
        currentMonth = month;
        const int column = finder.Find(groups.m_textValues[1]);
        if (column >= 0) {
            running.m_amounts[column] += signs[column] * groups.m_doubleValues[0];
            running.m_balance += groups.m_doubleValues[0];
        }
        groups.MoveNext();
    }
    return rows.GetSize();
}
