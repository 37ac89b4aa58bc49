// The period sums of the balances and turnover table: one grouped select over the entry table,
// then each entry code's sums go to every listed account that is the code itself or one of its
// ancestors. The accounts are found by their codes in a hash, one lookup per level of each entry
// code, so the matching costs entry codes times levels, never entry codes times accounts.
#include <QHash>
#include <cmath>

#include "books/queries/BookRow.h"
#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/QvDbset.h"
#include "core/text/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/vouchers/LineStatus.h"
#include "platform/db/SqlText.h"

using platform::db::Database;

int BookRow::QueryAccountSums(bool withUnreviewed, bool withOwnAccountRows, bool dropZeroBalance,
                              bool dropZeroTurnover, const QString& accountCode,
                              const QString& startDate, const QString& endDate, Database& database,
                              int& accountKinds, CQvDataArray& accounts,
                              CDoubleArray (&sums)[6]) const {
    const int count = accounts.GetSize();
    for (CDoubleArray& array : sums) {
        array.RemoveAll();
        array.SetSize(count);
    }
    accountKinds = 0;

    QHash<QString, int> byCode;
    byCode.reserve(count);
    std::vector<bool> withQuantity(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        byCode.insert(accounts[i].m_textValues.GetAt(CZwSubt::kKno), i);
        withQuantity[size_t(i)] =
            accounts[i].m_textValues.GetAt(CZwSubt::kFz).trimmed().toInt() != 0;
    }

    const QString start = platform::db::QuoteText(startDate);
    QString sql = QStringLiteral(
                      "Select Sum(MY*iif(F>0 And T>='%1' And %4,1,0)),"
                      "Sum(NU*iif(F>0 And T>='%1' And %4,1,0)),"
                      "Sum(MY*iif(F<0 And T>='%1' And %4,1,0)),"
                      "Sum(NU*iif(F<0 And T>='%1' And %4,1,0)),"
                      "Sum(F*MY),Sum(F*NU),KNO From %2 Where T<='%3'")
                      .arg(start, m_source, platform::db::QuoteText(endDate), VoucherLineSql());
    if (!accountCode.isEmpty()) {
        // Written in: the Like keeps its index range on the entry table.
        sql += " And " + CodeAndDescendants(QStringLiteral("KNO"), accountCode).Inline();
    }
    const QString status = BuildStatusFilter(withUnreviewed, withOwnAccountRows);
    if (!status.isEmpty()) sql += QStringLiteral(" And ") + status;
    sql += QStringLiteral(" Group By KNO");

    if (count > 0) {
        QV_Dbset rows(0, 6, 1, database);
        for (int j = 0; j < 6; ++j) rows.m_doubleNames[j] = QStringLiteral("Expr%1").arg(1000 + j);
        rows.m_textNames[0] = QStringLiteral("KNO");
        rows.Open(sql);
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const QString& code = rows.m_textValues[0];
            double values[6];
            for (int j = 0; j < 6; ++j) values[j] = RoundTo(rows.m_doubleValues[j], j % 2 ? 4 : 2);
            // The code itself and each ancestor: every prefix that ends before a "-".
            for (qsizetype end = code.size(); end > 0; end = code.lastIndexOf(u'-', end - 1)) {
                const auto it = byCode.constFind(code.left(end));
                if (it != byCode.constEnd()) {
                    const int m = it.value();
                    for (int j = 0; j < 6; ++j)
                        if (j % 2 == 0 || withQuantity[size_t(m)]) sums[j][m] += values[j];
                }
            }
        }
    }

    // The drop options, then the kinds of the accounts that remain.
    const auto keep = [&](int m) {
        if (dropZeroBalance && std::fabs(sums[4][m]) + std::fabs(sums[5][m]) <= 0.00001)
            return false;
        if (dropZeroTurnover && std::fabs(sums[0][m]) + std::fabs(sums[1][m]) +
                                        std::fabs(sums[2][m]) + std::fabs(sums[3][m]) <=
                                    0.00001)
            return false;
        return true;
    };
    bool quantities = false;
    bool currencies = false;
    const auto noteKind = [&](int m) {
        const QString kind = accounts[m].m_textValues.GetAt(CZwSubt::kFz).trimmed();
        quantities = quantities || kind == u'1';
        currencies = currencies || kind == u'2';
    };
    if (!dropZeroBalance && !dropZeroTurnover) {
        // Every account stays: the list and its sums as they are.
        for (int m = 0; m < count; ++m) noteKind(m);
    } else {
        CQvDataArray kept;
        CDoubleArray keptSums[6];
        for (int m = 0; m < count; ++m) {
            if (!keep(m)) continue;
            kept.Add(accounts[m]);
            for (int j = 0; j < 6; ++j) keptSums[j].Add(sums[j][m]);
            noteKind(m);
        }
        accounts = kept;
        for (int j = 0; j < 6; ++j) sums[j] = keptSums[j];
    }
    accountKinds = quantities && currencies ? 3 : quantities ? 1 : currencies ? 2 : 0;
    return accounts.GetSize();
}
