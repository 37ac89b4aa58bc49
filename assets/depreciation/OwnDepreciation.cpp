#include "assets/depreciation/OwnDepreciation.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "assets/depreciation/Depreciation.h"
#include "core/data/LineStatus.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::PreparedStatement;

namespace {

const QString kCardColumns =
    QStringLiteral("select zy,uy,zt,Rtrim(kno),Rtrim(k),Rtrim(bt),Rtrim(mo),Rtrim(zo) from ast");

// The posted balance (debit positive) of an account up to and including the voucher month.
class PostedBalance {
public:
    PostedBalance(const QString& month, platform::db::Database& database)
        : m_month(month),
          m_query(database,
                  QStringLiteral(
                      "select iif(Count(*)>0,sum(f*my),0) from p0 where kno=? and TT<=? And ") +
                      PostedSql()) {}
    double operator()(const QString& account) {
        m_query.BindText(1, account);
        m_query.BindText(2, m_month);
        const double value = m_query.Step() ? m_query.GetDouble(0) : 0;
        m_query.Reset();
        return value;
    }

private:
    QString m_month;
    PreparedStatement m_query;
};

// Cents down: shares of an account's balance never add up to more than it holds.
double CentsDown(double value) {
    return std::floor(value * 100 + 0.0001) / 100;
}

double Depreciable(const DepreciationCard& card) {
    return std::max(0.0, card.cost - card.zy);
}

// What the card's method gave it, one month at a time as monthly runs charge, for the months
// from its start month up to the month before the voucher month (Yc, Mc); at most its cost less
// residual value.
double DepreciationBefore(const DepreciationCard& card, int Yc, int Mc) {
    int Ys = 0, Ms = 0;
    DepreciationStart(card.bt, Ys, Ms);
    const int elapsed = 12 * (Yc - Ys) + Mc - Ms;
    // No method charges a month past the life (12 N months) of the card.
    const double life = 12 * card.uy;
    double sum = 0;
    // A month's amount changes only from one depreciation year (or stage) to the next: each
    // new amount is rounded once.
    double amount = 0, last = 0, lastRounded = 0;
    for (int k = 0; k < elapsed && k < life; ++k) {
        const int index = 12 * Ys + Ms - 1 + k;
        ComputeDepreciation(card.cost, card.zy, card.uy, card.method, amount, Ys, Ms, index / 12,
                            index % 12 + 1, 1);
        if (amount != last) {
            last = amount;
            lastRounded = RoundTo(amount, 2);
        }
        sum += lastRounded;
    }
    return std::min(RoundTo(sum, 2), Depreciable(card));
}

// The own accumulated depreciation of the cards of one shared account holding `held`.
void ShareAccount(const std::vector<DepreciationCard*>& onAccount, double held, int Yc, int Mc) {
    held = std::max(0.0, held);
    std::vector<double> computed(onAccount.size(), 0);
    double timeSum = 0, unitsSum = 0;
    for (size_t i = 0; i < onAccount.size(); ++i) {
        const DepreciationCard& card = *onAccount[i];
        if (card.method == kUnitsOfWorkMethod) {
            unitsSum += Depreciable(card);
        } else {
            computed[i] = DepreciationBefore(card, Yc, Mc);
            timeSum += computed[i];
        }
    }
    // Within half a cent the account holds what the cards were given (sums of cents differ in
    // their last bits).
    const double fraction = timeSum > held + 0.005 ? held / timeSum : 1;
    double owned = 0;
    for (size_t i = 0; i < onAccount.size(); ++i) {
        if (onAccount[i]->method == kUnitsOfWorkMethod) continue;
        onAccount[i]->own = fraction < 1 ? CentsDown(computed[i] * fraction) : computed[i];
        owned += onAccount[i]->own;
    }
    const double rest = std::max(0.0, held - owned);
    for (DepreciationCard* card : onAccount) {
        if (card->method != kUnitsOfWorkMethod) continue;
        const double share = unitsSum > 0 ? CentsDown(rest * Depreciable(*card) / unitsSum) : 0;
        card->own = std::min(share, Depreciable(*card));
    }
}

DepreciationCard ReadCard(PreparedStatement& select) {
    DepreciationCard card;
    card.zy = select.GetDouble(0);
    card.uy = select.GetDouble(1);
    card.zt = select.GetDouble(2);
    card.kno = select.GetText(3);
    card.method = TextToInt(select.GetText(4));
    card.bt = select.GetText(5);
    card.mo = select.GetText(6);
    card.zo = select.GetText(7);
    return card;
}

// The cost of each card up to the month. The stored cards' (those on `account` when it is given)
// are read in one statement, which costs the engine's file locks once instead of once a card; a
// card not stored (typed into its form) is read on its own.
void FillCosts(std::vector<DepreciationCard>& cards, const QString& month, const QString& account,
               PostedBalance& posted, platform::db::Database& database) {
    QHash<QString, double> stored;
    {
        PreparedStatement select(
            database,
            QStringLiteral("select Rtrim(kno),(select iif(Count(*)>0,sum(f*my),0) from p0 where "
                           "kno=Rtrim(ast.kno) and TT<=? And ") +
                PostedSql() + QStringLiteral(") from ast") +
                (account.isEmpty() ? QString() : QStringLiteral(" where Rtrim(mo)=?")));
        select.BindText(1, month);
        if (!account.isEmpty()) select.BindText(2, account);
        while (select.Step()) stored.insert(select.GetText(0), select.GetDouble(1));
    }
    for (DepreciationCard& card : cards) {
        const auto found = stored.constFind(card.kno);
        card.cost = found != stored.constEnd() ? *found : posted(card.kno);
    }
}

// The own accumulated depreciation of every card, their costs known.
void ShareOutAccounts(std::vector<DepreciationCard>& cards, int year, int Mc,
                      PostedBalance& posted) {
    QHash<QString, std::vector<DepreciationCard*>> byAccount;
    std::vector<QString> accounts;  // in the order of their first card
    for (DepreciationCard& card : cards) {
        card.own = 0;
        auto& onAccount = byAccount[card.mo];
        if (onAccount.empty()) accounts.push_back(card.mo);
        onAccount.push_back(&card);
    }
    for (const QString& account : accounts) {
        const std::vector<DepreciationCard*>& onAccount = byAccount[account];
        if (account.isEmpty()) continue;  // no account, nothing accumulated
        const double held = -posted(account);
        for (DepreciationCard* card : onAccount) card->sharesAccount = onAccount.size() > 1;
        if (onAccount.size() == 1)
            onAccount.front()->own = held;
        else
            ShareAccount(onAccount, held, year, Mc);
    }
}

}  // namespace

void DepreciationStart(const QString& bt, int& year, int& month) {
    const int y = TextToInt(bt.left(4));
    const int mm = TextToInt(bt.mid(4));
    year = y + mm / 12;
    month = mm % 12 + 1;
}

std::vector<DepreciationCard> ReadDepreciationCards(platform::db::Database& database) {
    std::vector<DepreciationCard> cards;
    PreparedStatement select(database, kCardColumns);
    while (select.Step()) cards.push_back(ReadCard(select));
    return cards;
}

void ReckonOwnDepreciation(std::vector<DepreciationCard>& cards, const QString& month, int year,
                           platform::db::Database& database) {
    PostedBalance posted(month, database);
    FillCosts(cards, month, QString(), posted, database);
    ShareOutAccounts(cards, year, TextToInt(month), posted);
}

double OwnAccumulatedDepreciation(const DepreciationCard& card, const QString& month, int year,
                                  platform::db::Database& database) {
    if (card.mo.isEmpty()) return 0;
    std::vector<DepreciationCard> cards{card};
    {
        PreparedStatement select(
            database, kCardColumns + QStringLiteral(" where Rtrim(mo)=? And Rtrim(kno)<>?"));
        select.BindText(1, card.mo);
        select.BindText(2, card.kno);
        while (select.Step()) cards.push_back(ReadCard(select));
    }
    PostedBalance posted(month, database);
    // Alone on its account, the card owns the account's balance whatever its cost.
    if (cards.size() == 1) return -posted(card.mo);
    FillCosts(cards, month, card.mo, posted, database);
    ShareOutAccounts(cards, year, TextToInt(month), posted);
    return cards.front().own;
}
