/*
 * Answers the table and detail-book questions through the program's own queries on the caller's
 * connection, and turns the table's result into the TableRow form that the plain side also
 * returns.
 */
#include "bench/books/ProgramBooks.h"

#include <algorithm>

#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/QvDataArray.h"
#include "ledger/accounts/ZwSubt.h"

std::vector<TableRow> ProgramTable(platform::db::Database& db, bool allLevels, const char* start,
                                   const char* end) {
    CQvDataArray accounts;
    // Loaded anew on each call, so a timed run pays for the account list as well as the sums.
    LoadBalanceAccounts(true, QString(), allLevels, db, accounts);
    AccountSumsOptions options;
    options.startDate = QString::fromLatin1(start);
    options.endDate = QString::fromLatin1(end);
    const AccountSumsResult result =
        BookRow(QStringLiteral("P0")).QueryAccountSums(options, db, accounts);
    std::vector<TableRow> rows(result.sums.size());
    // Sums and accounts are paired by index: sums[m] belongs to accounts[m], so the list must keep
    // its order after the query.
    for (size_t m = 0; m < rows.size(); ++m) {
        TableRow& row = rows[m];
        row.code = accounts[int(m)].m_textValues.GetAt(CZwSubt::kKno);
        row.name = accounts[int(m)].m_textValues.GetAt(CZwSubt::kNa);
        const AccountSums& s = result.sums[m];
        // The order must match TableRow::sums, which callers read by position, such as 0, 2 and 4
        // for debit, credit and balance.
        const double sums[6] = {s.debit,          s.debitQuantity, s.credit,
                                s.creditQuantity, s.balance,       s.balanceQuantity};
        std::copy(sums, sums + 6, row.sums);
    }
    return rows;
}

void ProgramDetail(platform::db::Database& db, const QString& code, BookRowArray& rows) {
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, code, QStringLiteral("01"), QStringLiteral("12"), rows, db);
}
