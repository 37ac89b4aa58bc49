#pragma once
// The walk a detail book makes over its entries, shared by the amount and the quantity book:
// the entries in date order, each month closed by its total (only when it held two entries or
// more) and, from the second month on, by the year-to-date row.
//
// The entries' texts are the date (0), the voucher number (1), the memo (2), the month (3) and
// the operator (4); readNumbers(entries, row) fills a row's numbers, running balances included.
// Row offers ClearTexts, SetDate, ShareDate, AddAmounts and ZeroMovements. Rows are moved into
// the array, and entries of one date share the date's texts.

#include <QString>
#include <algorithm>

#include "books/queries/MonthDates.h"
#include "books/queries/RecordArray.h"
#include "core/data/QvDbset.h"

// Makes room in the array for a book of `entryCount` entries between the months: a row for each
// entry, a month total and a year-to-date row for each month, and the carry-forward row a page
// may add. The busiest account's book holds tens of thousands of rows, and one buffer of its
// size spares the fresh memory a doubling array would touch on the way.
template <typename Row>
void ReserveBookRows(CBookRowArray<Row>& rows, int entryCount, const QString& firstMonth,
                     const QString& lastMonth) {
    const int months = std::max(1, lastMonth.toInt() - firstMonth.toInt() + 1);
    rows.Reserve(rows.GetSize() + entryCount + 2 * months + 1);
}

template <typename Row, typename ReadNumbers>
void AppendEntriesByMonth(QV_Dbset& entries, QString currentMonth, BusinessMonthDates& dates,
                          Row& monthTotal, Row& yearTotal, CBookRowArray<Row>& rows,
                          ReadNumbers readNumbers) {
    int taken = 0;
    int closed = 0;
    int previous = -1;  // the last entry's row
    QString previousDate;
    for (;;) {
        const bool exhausted = entries.IsEOF();
        if ((exhausted || entries.m_textValues[3] != currentMonth) && taken > 0) {
            const QString lastDay = dates.Last(currentMonth);
            monthTotal.ClearTexts();
            monthTotal.SetDate(lastDay);
            monthTotal.m_memo = QStringLiteral("  本 月 合 计");
            if (taken >= 2) rows.Add(monthTotal);
            yearTotal.AddAmounts(monthTotal);
            yearTotal.ClearTexts();
            yearTotal.SetDate(lastDay);
            yearTotal.m_memo = QStringLiteral("  本 年 累 计");
            if (closed > 0) rows.Add(yearTotal);
            monthTotal.ZeroMovements();
            taken = 0;
            ++closed;
        }
        if (exhausted) break;
        currentMonth = entries.m_textValues[3];
        Row row;
        // Entries come in date order: a date like the last one shares its texts.
        const QString& date = entries.m_textValues[0];
        if (previous >= 0 && date == previousDate)
            row.ShareDate(rows[previous]);
        else
            row.SetDate(date);
        previousDate = date;
        row.m_voucherNo = entries.m_textValues[1];
        row.m_memo = entries.m_textValues[2];
        row.m_operator = entries.m_textValues[4];
        readNumbers(entries, row);
        monthTotal.AddAmounts(row);
        ++taken;
        previous = rows.Add(std::move(row));
        entries.MoveNext();
    }
}
