// The period sums of the balances and turnover table: one grouped select over the entry table,
// then each entry code's sums go to every listed account that is the code itself or one of its
// ancestors. The accounts are found by their codes in a hash, one lookup per level of each entry
// code, so the matching costs entry codes times levels, never entry codes times accounts.
#include <QHash>
#include <cmath>

#include "books/queries/BookRow.h"
#include "core/catalog/CodeCondition.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/LineStatus.h"
#include "core/data/QvDbset.h"
#include "core/text/NumberFormat.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/SqlText.h"

using platform::db::Database;

AccountSumsResult BookRow::QueryAccountSums(const AccountSumsOptions& options, Database& database,
                                            CQvDataArray& accounts) const {
    const int count = accounts.GetSize();
    std::vector<AccountSums> sums(static_cast<size_t>(count));

    QHash<QString, int> byCode;
    byCode.reserve(count);
    std::vector<bool> withQuantity(size_t(count), false);
    for (int i = 0; i < count; ++i) {
        byCode.insert(accounts[i].m_textValues.GetAt(CZwSubt::kKno), i);
        withQuantity[size_t(i)] =
            accounts[i].m_textValues.GetAt(CZwSubt::kFz).trimmed().toInt() != 0;
    }

    // The six sums per entry code: debit and credit from the start date, balance up to the end.
    // A line outside the debit or credit adds 0 as iif gives it rather than its amount times 0:
    // the same sums (MY and NU are read as doubles, a NULL sum as 0) without a multiplication
    // and a conversion of every line, a tenth of the table's time.
    QString sql = QStringLiteral(
                      "Select Sum(iif(F>0 And T>='%1' And %2,MY,0)),"
                      "Sum(iif(F>0 And T>='%1' And %2,NU,0)),Sum(iif(F<0 And T>='%1' And %2,MY,0)),"
                      "Sum(iif(F<0 And T>='%1' And %2,NU,0)),"
                      "Sum(F*MY),Sum(F*NU),KNO From %3 Where T<='%4'")
                      .arg(platform::db::QuoteText(options.startDate), VoucherLineSql(), m_source,
                           platform::db::QuoteText(options.endDate));
    if (!options.accountCode.isEmpty()) {
        // Written in: the Like keeps its index range on the entry table.
        sql += " And " + CodeAndDescendants(QStringLiteral("KNO"), options.accountCode).Inline();
    }
    const QString status = BuildStatusFilter(options.withUnreviewed, options.withOwnAccountRows);
    if (!status.isEmpty()) sql += QStringLiteral(" And ") + status;
    sql += QStringLiteral(" Group By KNO");

    if (count > 0) {
        QV_Dbset rows(0, 6, 1, database);
        for (int j = 0; j < 6; ++j) rows.m_doubleNames[j] = QStringLiteral("Expr%1").arg(1000 + j);
        rows.m_textNames[0] = QStringLiteral("KNO");
        rows.Open(sql);
        for (; !rows.IsEOF(); rows.MoveNext()) {
            const QString& code = rows.m_textValues[0];
            const auto value = [&rows](int j) {
                return RoundTo(rows.m_doubleValues[j], j % 2 ? 4 : 2);
            };
            const AccountSums line{value(0), value(1), value(2), value(3), value(4), value(5)};
            // The code itself and each ancestor: every prefix that ends before a "-".
            for (qsizetype end = code.size(); end > 0; end = code.lastIndexOf(u'-', end - 1)) {
                const auto it = byCode.constFind(code.left(end));
                if (it == byCode.constEnd()) continue;
                AccountSums& account = sums[size_t(it.value())];
                account.debit += line.debit;
                account.credit += line.credit;
                account.balance += line.balance;
                if (withQuantity[size_t(it.value())]) {
                    account.debitQuantity += line.debitQuantity;
                    account.creditQuantity += line.creditQuantity;
                    account.balanceQuantity += line.balanceQuantity;
                }
            }
        }
    }

    // The drop options, then the kinds of the accounts that remain.
    const auto keep = [&options](const AccountSums& account) {
        if (options.dropZeroBalance &&
            std::fabs(account.balance) + std::fabs(account.balanceQuantity) <= 0.00001)
            return false;
        if (options.dropZeroTurnover &&
            std::fabs(account.debit) + std::fabs(account.debitQuantity) +
                    std::fabs(account.credit) + std::fabs(account.creditQuantity) <=
                0.00001)
            return false;
        return true;
    };
    AccountSumsResult result;
    bool quantities = false;
    bool currencies = false;
    const auto noteKind = [&](int m) {
        const QString kind = accounts[m].m_textValues.GetAt(CZwSubt::kFz).trimmed();
        quantities = quantities || kind == u'1';
        currencies = currencies || kind == u'2';
    };
    if (!options.dropZeroBalance && !options.dropZeroTurnover) {
        // Every account stays: the list and its sums as they are.
        for (int m = 0; m < count; ++m) noteKind(m);
        result.sums = std::move(sums);
    } else {
        CQvDataArray kept;
        for (int m = 0; m < count; ++m) {
            if (!keep(sums[size_t(m)])) continue;
            kept.Add(accounts[m]);
            result.sums.push_back(sums[size_t(m)]);
            noteKind(m);
        }
        accounts = kept;
    }
    result.accountKinds = quantities && currencies ? 3 : quantities ? 1 : currencies ? 2 : 0;
    return result;
}
