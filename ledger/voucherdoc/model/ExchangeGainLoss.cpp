/*
 * Turns the exchange differences of the accounts into voucher lines, first with signed amounts and
 * only at the end as debits and credits. ComputeExchangeGainLoss collects the account codes and
 * calls ComputeAccountGainLoss for each, passing the same counterparts array every time. That
 * array carries the running opposite sums from one account to the next, so its entries join the
 * result only after the last account.
 */
#include "ledger/voucherdoc/model/ExchangeGainLoss.h"

#include <cmath>

#include "core/data/LineStatus.h"
#include "core/months/BusinessMonths.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/currencies/CurrencyStore.h"
#include "platform/db/Recordset.h"

namespace {

constexpr double kAmountThreshold = 0.001;
constexpr double kRateThreshold = 0.000001;

QString SqlQuoted(QString text) {
    return text.replace(u'\'', QStringLiteral("''"));
}

// Exactly one row in the account's subtree: an account without sub-accounts.
bool IsLowestLevelAccount(const QString& code, platform::db::Database& database) {
    if (code.isEmpty()) return false;
    CZwSubt account(1);
    account.SetCode(code);
    return account.LoadFirst(database, CQvData::kWhereSubtree, false) == 1;
}

}  // namespace

int ComputeAccountGainLoss(const QString& month, const QString& code, VoucherLineRecord& line,
                           CVoucherLineArray& counterparts, platform::db::Database& database) {
    line.Clear();
    if (!IsLowestLevelAccount(code, database)) return 0;
    double home = 0, foreign = 0;
    {
        // F carries the sign, so a debit of 100 and a credit of 30 sum to 70. Months compare as
        // text and need two digits, since "9" would sort after "12". The count is tested because
        // an aggregate query returns a row even when nothing matches.
        platform::db::Recordset set(
            database, QStringLiteral("Select Count(*),Sum(f*My),Sum(f*Nu) From P0 Where "
                                     "Trim(KNO)='%1' And TT<='%2' And %3")
                          .arg(SqlQuoted(code), SqlQuoted(month), PostedSql()));
        if (set.IsEOF() || set.GetLong(0) == 0) return 0;
        home = set.GetDouble(1);
        foreign = set.GetDouble(2);
    }
    const int monthNumber = month.toInt();
    const QString date = GetBusinessMonthDateText(database, monthNumber, true);
    const double rate = GetAccountExchangeRate(date, code, database, 1);
    // A rate of zero would turn the entire home balance into a difference, so the account gets no
    // line.
    if (std::fabs(rate) < kRateThreshold) return 0;
    // With 1000 foreign at a rate of 7.1 and 7000 booked at home the difference is +100, a gain;
    // at 6.9 it is -100, a loss.
    const double difference = rate * foreign - home;
    if (std::fabs(difference) < kAmountThreshold) return 0;
    line.KNO = code;
    line.F = 1;
    line.MY = difference;
    line.MRY = (difference >= 0 ? QStringLiteral("转出%1月份汇兑收益")
                                : QStringLiteral("转出%1月份汇兑损失"))
                   .arg(monthNumber);

    CZwSubt account(1);
    account.SetCode(code);
    // From here on the account's line is complete, so a failed lookup returns 1 and leaves the
    // counterparts as they were.
    if (account.LoadFirst(database, CQvData::kWhereKey, false) <= 0) return 1;
    QString name, gainLossAccount;
    if (!GetCurrencyInfo(account.Text(CZwSubt::kFzn).trimmed(), name, gainLossAccount, database))
        return 1;
    gainLossAccount = gainLossAccount.trimmed();
    int index = -1;
    for (int i = 0; i < counterparts.GetSize(); ++i)
        if (counterparts[i].KNO == gainLossAccount) {
            index = i;
            break;
        }
    if (index < 0) {
        if (!IsLowestLevelAccount(gainLossAccount, database)) return 1;
        VoucherLineRecord counterpart;
        counterpart.KNO = gainLossAccount;
        counterpart.F = 1;
        counterpart.MY = 0;
        counterparts.Add(counterpart);
        index = counterparts.GetSize() - 1;
    }
    VoucherLineRecord& counterpart = counterparts[index];
    // Differences of 100 and then -30 take the counterpart to -100 and then -70. Its sign can flip
    // with any account, so the text is chosen again each time; an entry that reaches zero is
    // removed, and a later account starts a new one.
    counterpart.MY -= difference;
    if (std::fabs(counterpart.MY) >= kAmountThreshold) {
        counterpart.MRY = (counterpart.MY >= 0 ? QStringLiteral("转入%1月份汇兑损失")
                                               : QStringLiteral("转入%1月份汇兑收益"))
                              .arg(monthNumber);
        return 2;
    }
    // The differences of the currency's accounts cancel out.
    counterparts.RemoveAt(index);
    return 1;
}

void ComputeExchangeGainLoss(const QString& month, CVoucherLineArray& lines,
                             platform::db::Database& database, const StepProgress& progress) {
    lines.RemoveAll();
    CVoucherLineArray counterparts;
    CTextArray codes;
    // The codes are read out first, so this recordset is gone before the queries for each account
    // begin.
    for (platform::db::Recordset set(
             database,
             QStringLiteral("Select Trim(KNO) From Subt Where Trim(FZ)='2' Order By KNO"));
         !set.IsEOF(); set.MoveNext())
        codes.Add(set.GetText(0));
    if (codes.IsEmpty()) return;
    if (progress) progress(0, codes.GetSize());
    CVoucherLineArray made;
    for (int i = 0; i < codes.GetSize(); ++i) {
        if (progress) progress(i + 1, codes.GetSize());
        VoucherLineRecord line;
        if (ComputeAccountGainLoss(month, codes[i], line, counterparts, database) != 0)
            made.Add(line);
    }
    for (int i = 0; i < counterparts.GetSize(); ++i) made.Add(counterparts[i]);
    CVoucherLineArray credits;
    for (int i = 0; i < made.GetSize(); ++i) {
        VoucherLineRecord line = made[i];
        if (line.MY > kAmountThreshold) {
            lines.Add(line);
            continue;
        }
        // A signed -100 becomes F = -1 with an amount of 100, held back so that it follows the
        // debits.
        line.F = -1;
        line.MY = -line.MY;
        credits.Add(line);
    }
    for (int i = 0; i < credits.GetSize(); ++i) lines.Add(credits[i]);
}
