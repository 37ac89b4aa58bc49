#include "assets/depreciation/OwnDepreciation.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "assets/depreciation/CardMemo.h"
#include "assets/depreciation/Depreciation.h"
#include "assets/depreciation/PostedBalance.h"
#include "core/data/DataFileYear.h"
#include "core/data/LineStatus.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::PreparedStatement;

namespace {

// The texts come without their trailing blanks, and compare so (PreparedStatement::GetText).
const QString kCardColumns = QStringLiteral("select zy,uy,zt,my,kno,k,bt,mo,zo from ast");

DepreciationCard ReadCard(PreparedStatement& select) {
    DepreciationCard card;
    card.zy = select.GetDouble(0);
    card.uy = select.GetDouble(1);
    card.zt = select.GetDouble(2);
    card.opening = select.GetDouble(3);
    card.kno = select.GetText(4);
    card.method = TextToInt(select.GetText(5));
    card.bt = select.GetText(6);
    card.mo = select.GetText(7);
    card.zo = select.GetText(8);
    return card;
}

// What the posted lines of one accumulated-depreciation account up to the month say, credit
// positive.
struct AccountLines {
    double held = 0;               // the account's balance
    QHash<QString, double> named;  // by the code of the card a memo names
};

// Card codes as the engine gives them in the memos, looked up without a text made for each line.
struct CodeHash {
    using is_transparent = void;
    size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
};

AccountLines ReadAccountLines(const QString& account, const QString& month,
                              platform::db::Database& database) {
    PreparedStatement select(database, QStringLiteral("select MRY,-F*MY from P0 where KNO=? and "
                                                      "TT<=? And ") +
                                           PostedSql());
    select.BindText(1, account);
    select.BindText(2, month);
    AccountLines lines;
    std::unordered_map<std::string, double, CodeHash, std::equal_to<>> byCode;
    QByteArray scratch;  // a code typed full-width, spelt in ASCII
    while (select.Step()) {
        const double amount = select.GetDouble(1);
        lines.held += amount;
        const QByteArrayView code = CardNamedInMemo(select.GetUtf8(0), scratch);
        if (code.isEmpty()) continue;
        const std::string_view key(code.data(), size_t(code.size()));
        auto found = byCode.find(key);
        if (found == byCode.end()) found = byCode.emplace(std::string(key), 0.0).first;
        found->second += amount;
    }
    for (const auto& [code, amount] : byCode)
        lines.named.insert(QString::fromLatin1(code.data(), qsizetype(code.size())), amount);
    return lines;
}

// The latest month in which the account has a posted voucher line up to the month, 0 for none.
int LastVoucherMonth(const QString& account, const QString& month,
                     platform::db::Database& database) {
    PreparedStatement select(database, QStringLiteral("select Max(TT) from P0 where KNO=? and "
                                                      "TT<=? And ") +
                                           PostedSql() + QStringLiteral(" And ") +
                                           VoucherLineSql());
    select.BindText(1, account);
    select.BindText(2, month);
    return select.Step() ? TextToInt(select.GetText(0)) : 0;
}

// Cents down: shares of what an account holds never add up to more than it.
double CentsDown(double value) {
    return std::floor(value * 100 + 0.0001) / 100;
}

double Depreciable(const DepreciationCard& card) {
    return std::max(0.0, card.cost - card.zy);
}

// What the card's method gave it, one month at a time as monthly runs charge, from its start
// month up to and including `lastMonth` of `year` (0: up to the year before), within its cost
// less residual value.
double DepreciationThrough(const DepreciationCard& card, int year, int lastMonth) {
    int Ys = 0, Ms = 0;
    DepreciationStart(card.bt, Ys, Ms);
    const int months = DepreciationMonth(Ys, Ms, year, lastMonth) + 1;
    // No method charges a month past the life (12 N months) of the card.
    const double life = 12 * card.uy;
    double sum = 0;
    // A month's amount changes only from one depreciation year (or stage) to the next: each new
    // amount is rounded once.
    double amount = 0, last = 0, lastRounded = 0;
    for (int k = 0; k < months && k < life; ++k) {
        const int index = 12 * Ys + Ms - 1 + k;
        ComputeDepreciation(card.cost, card.zy, card.uy, card.method, amount, Ys, Ms, index / 12,
                            index % 12 + 1, 1);
        if (amount != last) {
            last = amount;
            lastRounded = RoundTo(amount, 2);
        }
        sum += lastRounded;
    }
    return std::clamp(RoundTo(sum, 2), 0.0, Depreciable(card));
}

// What the cards of a shared account need of the file only when its records do not tell all.
struct Unexplained {
    std::function<int()> year;
    std::function<int()> lastMonth;
    std::function<void()> fillCosts;
};

// Shares `rest`, what the account holds beyond the cards' records, among the cards by what their
// records lack: first of what their method gave them so far, then of the units-of-work cards'
// cost less residual value.
void ShareOut(const std::vector<DepreciationCard*>& cards, double rest, const Unexplained& file) {
    file.fillCosts();
    const int year = file.year();
    const int lastMonth = file.lastMonth();
    std::vector<double> lack(cards.size(), 0);
    double timeLack = 0, unitsLack = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        const DepreciationCard& card = *cards[i];
        const bool units = card.method == kUnitsOfWorkMethod;
        const double due = units ? Depreciable(card) : DepreciationThrough(card, year, lastMonth);
        lack[i] = std::max(0.0, RoundTo(due - card.own, 2));
        (units ? unitsLack : timeLack) += lack[i];
    }
    for (const bool units : {false, true}) {
        const double lacking = units ? unitsLack : timeLack;
        if (lacking < 0.005 || rest < 0.005) continue;
        const double fraction = lacking > rest + 0.005 ? rest / lacking : 1;
        double given = 0;
        for (size_t i = 0; i < cards.size(); ++i) {
            DepreciationCard& card = *cards[i];
            if ((card.method == kUnitsOfWorkMethod) != units) continue;
            card.shared = fraction < 1 ? CentsDown(lack[i] * fraction) : lack[i];
            card.own += card.shared;
            given += card.shared;
        }
        rest -= given;
    }
}

// The own accumulated depreciation of the cards of one account.
void OwnOnAccount(const std::vector<DepreciationCard*>& cards, const AccountLines& lines,
                  const Unexplained& file) {
    // What lines naming a code that is no card here hold is nobody's.
    QSet<QString> codes;
    for (const DepreciationCard* card : cards) codes.insert(card->kno);
    double others = 0;
    for (auto named = lines.named.cbegin(); named != lines.named.cend(); ++named)
        if (!codes.contains(named.key())) others += named.value();
    for (DepreciationCard* card : cards) card->shared = 0;
    if (cards.size() == 1) {
        cards.front()->own = lines.held - others;
        return;
    }
    double records = 0;
    for (DepreciationCard* card : cards) {
        card->own = card->opening + lines.named.value(card->kno);
        records += card->own;
    }
    const double rest = lines.held - others - records;
    if (rest >= 0.005) ShareOut(cards, rest, file);
}

// The cost of each card up to the month. The stored cards' (those on `account` when it is given)
// are read in one statement, which costs the engine's file locks once instead of once a card; a
// card not stored (typed into its form) is read on its own.
void FillCosts(std::vector<DepreciationCard>& cards, const QString& month, const QString& account,
               platform::db::Database& database) {
    QHash<QString, double> stored;
    {
        PreparedStatement select(
            database, QStringLiteral("select kno,(") +
                          PostedBalance::Sql(QStringLiteral("ast.kno")) +
                          QStringLiteral(") from ast") +
                          (account.isEmpty() ? QString() : QStringLiteral(" where mo=?")));
        select.BindText(1, month);
        if (!account.isEmpty()) select.BindText(2, account);
        while (select.Step()) stored.insert(select.GetText(0), select.GetDouble(1));
    }
    PostedBalance posted(month, database);
    for (DepreciationCard& card : cards) {
        const auto found = stored.constFind(card.kno);
        card.cost = found != stored.constEnd() ? *found : posted(card.kno);
    }
}

// The cards of each accumulated-depreciation account, in the order of their first card.
std::vector<std::pair<QString, std::vector<DepreciationCard*>>> ByAccount(
    std::vector<DepreciationCard>& cards) {
    std::vector<std::pair<QString, std::vector<DepreciationCard*>>> accounts;
    QHash<QString, size_t> index;
    for (DepreciationCard& card : cards) {
        card.own = 0;
        card.shared = 0;
        if (card.mo.isEmpty()) continue;  // no account, nothing accumulated
        const auto found = index.constFind(card.mo);
        if (found != index.constEnd()) {
            accounts[*found].second.push_back(&card);
        } else {
            index.insert(card.mo, accounts.size());
            accounts.push_back({card.mo, {&card}});
        }
    }
    return accounts;
}

}  // namespace

std::vector<DepreciationCard> ReadDepreciationCards(platform::db::Database& database) {
    std::vector<DepreciationCard> cards;
    PreparedStatement select(database, kCardColumns);
    while (select.Step()) cards.push_back(ReadCard(select));
    return cards;
}

void ReckonOwnDepreciation(std::vector<DepreciationCard>& cards, const QString& month, int year,
                           platform::db::Database& database) {
    FillCosts(cards, month, QString(), database);
    for (const auto& [account, onAccount] : ByAccount(cards)) {
        const Unexplained file{
            [year] { return year; },
            [&, account = account] { return LastVoucherMonth(account, month, database); }, [] {}};
        OwnOnAccount(onAccount, ReadAccountLines(account, month, database), file);
    }
}

double OwnAccumulatedDepreciation(const DepreciationCard& card, platform::db::Database& database) {
    if (card.mo.isEmpty()) return 0;
    std::vector<DepreciationCard> cards{card};
    {
        PreparedStatement select(database, kCardColumns + QStringLiteral(" where mo=? And kno<>?"));
        select.BindText(1, card.mo);
        select.BindText(2, card.kno);
        while (select.Step()) cards.push_back(ReadCard(select));
    }
    // Every posted line of the file, whatever today's date.
    const QString allYear = QStringLiteral("12");
    std::vector<DepreciationCard*> onAccount;
    for (DepreciationCard& each : cards) onAccount.push_back(&each);
    const Unexplained file{[&] { return DataFileYear(database); },
                           [&] { return LastVoucherMonth(card.mo, allYear, database); },
                           [&] { FillCosts(cards, allYear, card.mo, database); }};
    OwnOnAccount(onAccount, ReadAccountLines(card.mo, allYear, database), file);
    return cards.front().own;
}
