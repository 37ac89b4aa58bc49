// The period sums of the balances and turnover table: one grouped select over the entry table,
// then each entry code's sums go to every listed account that is the code itself or one of its
// ancestors. The accounts are found by their codes in a hash, one lookup per level of each entry
// code, so the matching costs entry codes times levels, never entry codes times accounts.
//
// A list of one level (the accounts right below the chosen one) lets the engine do the roll-up:
// each listed account sums the lines of its own range of codes in the entry table's index, and
// the select gives one row per listed account instead of one per entry code.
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

namespace {

// True when the accounts are all of one level below the chosen account (its children, or the
// top level for an empty code): then no listed account is the ancestor of another.
bool IsOneLevel(const CQvDataArray& accounts, const QString& accountCode) {
    const QString prefix = accountCode.isEmpty() ? QString() : accountCode + u'-';
    const qsizetype dashes = accountCode.isEmpty() ? 0 : accountCode.count(u'-') + 1;
    for (int i = 0; i < accounts.GetSize(); ++i) {
        const QString& code = accounts[i].m_textValues.GetAt(CZwSubt::kKno);
        if (code.isEmpty() || code.count(u'-') != dashes || !code.startsWith(prefix)) return false;
    }
    return true;
}

// The listed accounts' codes as a list of SQL texts.
QString CodeList(const CQvDataArray& accounts) {
    QStringList codes;
    for (int i = 0; i < accounts.GetSize(); ++i)
        codes << u'\'' + platform::db::QuoteText(accounts[i].m_textValues.GetAt(CZwSubt::kKno)) +
                     u'\'';
    return codes.join(u',');
}

}  // namespace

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

    // The six sums over the entry table's columns, of the table with the alias when it has one.
    const auto sumColumns = [&options](const QString& alias) {
        const QString p = alias.isEmpty() ? QString() : alias + u'.';
        return QStringLiteral(
                   "Sum(%2MY*iif(%2F>0 And %2T>='%1' And %3,1,0)),"
                   "Sum(%2NU*iif(%2F>0 And %2T>='%1' And %3,1,0)),"
                   "Sum(%2MY*iif(%2F<0 And %2T>='%1' And %3,1,0)),"
                   "Sum(%2NU*iif(%2F<0 And %2T>='%1' And %3,1,0)),"
                   "Sum(%2F*%2MY),Sum(%2F*%2NU)")
            .arg(platform::db::QuoteText(options.startDate), p, VoucherLineSql(alias));
    };
    const QString endDate = platform::db::QuoteText(options.endDate);
    const QString status = BuildStatusFilter(options.withUnreviewed, options.withOwnAccountRows);

    QString sql;
    if (IsOneLevel(accounts, options.accountCode)) {
        // Codes are digits and "-": an account and its descendants are the codes from its own up
        // to its own followed by ".", one range of the index on the entry codes.
        const QString chart = IsSingleEntry() ? QStringLiteral("XM") : QStringLiteral("Subt");
        sql =
            QStringLiteral(
                "Select %1,S.KNO From %2 S Inner Join %3 P On P.KNO>=S.KNO And "
                "P.KNO<RTrim(S.KNO)+'.' Where S.KNO In (%4) And P.T<='%5'")
                .arg(sumColumns(QStringLiteral("P")), chart, m_source, CodeList(accounts), endDate);
        if (!status.isEmpty()) sql += QStringLiteral(" And ") + status;
        sql += QStringLiteral(" Group By S.KNO");
    } else {
        sql = QStringLiteral("Select %1,KNO From %2 Where T<='%3'")
                  .arg(sumColumns(QString()), m_source, endDate);
        if (!options.accountCode.isEmpty()) {
            // Written in: the Like keeps its index range on the entry table.
            sql +=
                " And " + CodeAndDescendants(QStringLiteral("KNO"), options.accountCode).Inline();
        }
        if (!status.isEmpty()) sql += QStringLiteral(" And ") + status;
        sql += QStringLiteral(" Group By KNO");
    }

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
