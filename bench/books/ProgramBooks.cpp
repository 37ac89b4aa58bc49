#include "bench/books/ProgramBooks.h"

#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/QvDataArray.h"
#include "ledger/accounts/ZwSubt.h"

std::vector<TableRow> ProgramTable(platform::db::Database& db, bool allLevels, const char* start,
                                   const char* end) {
    CQvDataArray accounts;
    LoadBalanceAccounts(true, QString(), allLevels, db, accounts);
    CDoubleArray sums[6];
    int kinds = 0;
    const int listed =
        BookRow(QStringLiteral("P0"))
            .QueryAccountSums(false, false, false, false, QString(), QString::fromLatin1(start),
                              QString::fromLatin1(end), db, kinds, accounts, sums);
    std::vector<TableRow> rows(static_cast<size_t>(listed));
    for (int m = 0; m < listed; ++m) {
        TableRow& row = rows[size_t(m)];
        row.code = accounts[m].m_textValues.GetAt(CZwSubt::kKno);
        row.name = accounts[m].m_textValues.GetAt(CZwSubt::kNa);
        for (int j = 0; j < 6; ++j) row.sums[j] = sums[j][m];
    }
    return rows;
}

void ProgramDetail(platform::db::Database& db, const QString& code, BookRowArray& rows) {
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, code, QStringLiteral("01"), QStringLiteral("12"), rows, db);
}
