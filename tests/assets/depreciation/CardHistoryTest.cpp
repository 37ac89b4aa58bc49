// Each card's accumulated depreciation is what it was charged. Histories off the plan (a cost
// corrected, a run made twice, a card entered late, a line edited before posting, a voucher
// deleted and made again, a card sold) are run month after month through 设置 → 计提固定资产折旧
// on cards sharing 165, beside the same cards each alone on an account of its own, where the
// account's balance tells the card's own. Both are charged alike, and both show alike what they
// were charged, whatever the machine's clock says.

#include <cmath>
#include <functional>

#include "assets/cards/AstCardDoc.h"
#include "assets/depreciation/CardMemo.h"
#include "core/text/NumberFormat.h"
#include "ledger/vouchers/VoucherDelete.h"
#include "shell/app/CurrentSession.h"
#include "tests/assets/support/DepreciationBooks.h"

namespace {

// A card of a history. Card i is 161-(i+1) on 165 beside the others, and 161-(i+11) alone on
// 165(i+1); its cost is in its account's opening balance, its opening on the card and in the
// accumulated-depreciation account's opening balance.
struct HistoryCard {
    const char* method;
    const char* bought;
    double life, period, residual, cost, opening;
    const char* entered = "01";  // the card is entered before the first run from this month
};

class CardHistoryTest : public DepreciationBooks {
public:
    static QString Shared(int i) { return QStringLiteral("161-%1").arg(i + 1); }
    static QString Alone(int i) { return QStringLiteral("161-%1").arg(i + 11); }
    static QString AloneAccount(int i) { return QStringLiteral("165%1").arg(i + 1); }

    // A line on the card's own account in both books: its cost changed in the month.
    void PostCost(int i, double amount, const char* month) {
        for (const QString& code : {Shared(i), Alone(i)})
            Post(code, amount > 0 ? 1 : -1, std::abs(amount), QLatin1String(month));
    }
    // The card sold in the month: its cost credited, and its accumulated depreciation written
    // off by a line naming it.
    void Sell(int i, double cost, double depreciated, const char* month) {
        PostCost(i, -cost, month);
        Post("165", 1, depreciated, QLatin1String(month),
             QStringLiteral("出售转销(%1)").arg(Shared(i)));
        Post(AloneAccount(i), 1, depreciated, QLatin1String(month),
             QStringLiteral("出售转销(%1)").arg(Alone(i)));
    }
    // The card's credit in the voucher not yet posted changed by `more`, and the expense with it,
    // as a person edits the voucher before it is reviewed.
    void EditCharge(int i, double more, const char* month) {
        for (const auto& [code, account] :
             {std::pair{Shared(i), QStringLiteral("165")}, std::pair{Alone(i), AloneAccount(i)}}) {
            Db().Execute(QStringLiteral("Update P0 Set MY=MY+%1 Where MK='0' And KNO='%2' And "
                                        "MRY='%3'")
                             .arg(more)
                             .arg(account, CardDepreciationMemo(QLatin1String(month), code)));
            Db().Execute(
                QStringLiteral("Update P0 Set MY=MY+%1 Where MK='0' And KNO='521'").arg(more));
        }
    }
    // The month's voucher deleted by its preparer before it is reviewed.
    void DeleteTheVoucher(const char* month) {
        const QString number =
            Text(QStringLiteral("Select RTrim(CER) From CerDir Where MK='0' And TT='%1'")
                     .arg(QLatin1String(month)));
        ASSERT_FALSE(number.isEmpty());
        EXPECT_FALSE(DeleteStoredVoucher({QLatin1String(month), number, {}}, SessionOf(Db())));
    }
    void Enter(int i, const HistoryCard& card) {
        for (const auto& [code, account] :
             {std::pair{Shared(i), QStringLiteral("165")}, std::pair{Alone(i), AloneAccount(i)}})
            Db().Execute(
                QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,my,nu,dw) "
                               "Values('%1','%2','521','%3','%4',%5,%6,%7,%8,1,'台')")
                    .arg(code, account, QLatin1String(card.method), QLatin1String(card.bought))
                    .arg(card.life)
                    .arg(card.period)
                    .arg(card.residual)
                    .arg(card.opening));
    }
};

// One month's run of a history and what each card is charged in it.
struct Step {
    const char* month;
    std::vector<double> charged;
    std::function<void(CardHistoryTest&)> before = {};  // done before the run
    std::function<void(CardHistoryTest&)> after = {};   // done to the voucher before it is posted
    bool again = false;  // a second run of the month, 是 to the question
};

struct History {
    const char* name;
    std::vector<HistoryCard> cards;
    std::vector<Step> steps;
    std::vector<double> shown;  // each card's 已提折旧 at the end
};

// 100 a month by straight line over five years from January.
const HistoryCard kMonthly{"0", "200612", 5, 1, 0, 6000, 0};

const History kHistories[] = {
    {"units of work, earlier work in the account's opening balance",
     {{"1", "200612", 1000, 100, 0, 10000, 9500}, {"1", "200612", 1000, 50, 0, 10000, 2000}},
     {{"01", {500, 500}}, {"02", {0, 500}}},
     {10000, 3000}},
    {"units of work, 100 and 300 of 500 a period",
     {{"1", "200612", 500, 100, 0, 2000, 0}, {"1", "200612", 500, 300, 0, 2000, 0}},
     {{"01", {400, 1200}}, {"02", {400, 800}}, {"03", {400, 0}}},
     {1200, 2000}},
    {"a period of three months beside a monthly card, run every month",
     {{"0", "200612", 1, 3, 0, 1200, 0}, {"0", "200612", 2, 1, 0, 2400, 0}},
     {{"01", {300, 100}},
      {"02", {300, 100}},
      {"03", {300, 100}},
      {"04", {300, 100}},
      {"05", {0, 100}}},
     {1200, 500}},
    {"a cost corrected down after half was charged",
     {{"0", "200612", 1, 1, 0, 1200, 0}, {"0", "200612", 2, 1, 0, 2400, 0}},
     {{"01", {100, 100}},
      {"02", {100, 100}},
      {"03", {100, 100}},
      {"04", {100, 100}},
      {"05", {100, 100}},
      {"06", {100, 100}},
      {"07", {0, 100}, [](CardHistoryTest& t) { t.PostCost(0, -600, "07"); }},
      {"08", {0, 100}}},
     {600, 800}},
    {"a second run of a month already run and posted, in a card's last month",
     {{"0", "200603", 1, 1, 0, 1200, 900}, {"0", "200612", 2, 1, 0, 2400, 0}},
     {{"01", {100, 100}}, {"02", {100, 100}}, {"03", {100, 100}}, {"03", {0, 100}, {}, {}, true}},
     {1200, 400}},
    {"a cost posted a month after the start month; an addition to a cost",
     {{"0", "200612", 5, 1, 0, 0, 0}, kMonthly},
     {{"01", {0, 100}},
      {"02",
       {100, 200},
       [](CardHistoryTest& t) {
           t.PostCost(0, 6000, "02");
           t.PostCost(1, 6000, "02");
       }},
      {"03", {100, 200}}},
     {200, 500}},
    {"a card entered in April beside two charged from January",
     {kMonthly, kMonthly, {"0", "200703", 5, 1, 0, 6000, 0, "04"}},
     {{"01", {100, 100, 0}}, {"02", {100, 100, 0}}, {"03", {100, 100, 0}}, {"04", {100, 100, 100}}},
     {400, 400, 100}},
    {"a cost raised in July",
     {{"0", "200605", 5, 1, 0, 6000, 0}, {"0", "200605", 5, 1, 0, 6000, 0}},
     {{"06", {100, 100}},
      {"07", {200, 100}, [](CardHistoryTest& t) { t.PostCost(0, 6000, "07"); }},
      {"08", {200, 100}}},
     {500, 300}},
    {"odd cards: a residual above the cost, double declining over one and one and a half years",
     {{"0", "200612", 1, 1, 1500, 1200, 0},
      {"3", "200612", 1, 1, 0, 1200, 0},
      {"3", "200612", 1.5, 1, 0, 1800, 0}},
     {{"01", {0, 100, 100}}, {"02", {0, 100, 100}}, {"03", {0, 100, 100}}},
     {0, 300, 300}},
    {"a card sold in April, its depreciation written off by a line naming it",
     {kMonthly, kMonthly},
     {{"01", {100, 100}},
      {"02", {100, 100}},
      {"03", {100, 100}},
      {"04", {0, 100}, [](CardHistoryTest& t) { t.Sell(0, 6000, 300, "04"); }},
      {"05", {0, 100}}},
     {0, 500}},
    {"a run's line edited before posting",
     {{"0", "200603", 1, 1, 0, 1200, 900}, kMonthly},
     {{"01", {100, 100}, {}, [](CardHistoryTest& t) { t.EditCharge(0, 50, "01"); }},
      {"02", {100, 100}},
      {"03", {50, 100}},
      {"04", {0, 100}}},
     {1200, 400}},
    {"a voucher of the run deleted and made again",
     {kMonthly, kMonthly},
     {{"01", {100, 100}, {}, [](CardHistoryTest& t) { t.DeleteTheVoucher("01"); }},
      {"01", {100, 100}},
      {"02", {100, 100}}},
     {200, 200}},
};

TEST_F(CardHistoryTest, EachCardIsChargedAndShowsWhatItWasCharged) {
    for (const History& history : kHistories) {
        SCOPED_TRACE(history.name);
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        for (const char* table : {"AST", "P0", "CerDir"})
            Db().Execute(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        double openings = 0;
        for (size_t i = 0; i < history.cards.size(); ++i) {
            const HistoryCard& card = history.cards[i];
            if (card.cost > 0)
                for (const QString& code : {Shared(int(i)), Alone(int(i))})
                    Opening(code, 1, card.cost);
            if (card.opening > 0) Opening(AloneAccount(int(i)), -1, card.opening);
            openings += card.opening;
        }
        if (openings > 0) Opening("165", -1, openings);
        for (const Step& step : history.steps) {
            SCOPED_TRACE(step.month);
            if (step.before) step.before(*this);
            for (size_t i = 0; i < history.cards.size(); ++i)
                if (QLatin1String(history.cards[i].entered) <= QLatin1String(step.month) &&
                    Count(QStringLiteral("Select Count(*) From AST Where KNO='%1'")
                              .arg(Shared(int(i)))) == 0)
                    Enter(int(i), history.cards[i]);
            const QStringList said =
                RunFromTheMenu(QLatin1String(step.month), step.again ? platform::app::IDYES : 0);
            EXPECT_FALSE(said.join(u'\n').contains(QStringLiteral("没有注明卡片")))
                << said.join(u'\n').toStdString();
            for (size_t i = 0; i < history.cards.size(); ++i) {
                const QString month = QLatin1String(step.month);
                EXPECT_NEAR(Credited("165", CardDepreciationMemo(month, Shared(int(i)))),
                            step.charged[i], 0.001)
                    << Shared(int(i)).toStdString();
                EXPECT_NEAR(
                    Credited(AloneAccount(int(i)), CardDepreciationMemo(month, Alone(int(i)))),
                    step.charged[i], 0.001)
                    << Alone(int(i)).toStdString();
            }
            if (step.after) step.after(*this);
            PostTheVouchers();
        }
        // The cards opened late in the year: each shows what it was charged.
        platform::io::SetNowForTests(QDateTime(QDate(2007, 12, 20), QTime(8, 0)));
        CAstCardDoc* cards = OpenTheCards();
        ASSERT_NE(cards, nullptr);
        for (size_t i = 0; i < history.cards.size(); ++i) {
            const QString shown = FormatNumber(history.shown[i], 0, 2, 2);
            EXPECT_EQ(ShownDepreciation(cards, Shared(int(i))), shown)
                << Shared(int(i)).toStdString();
            EXPECT_EQ(ShownDepreciation(cards, Alone(int(i))), shown)
                << Alone(int(i)).toStdString();
        }
        CloseTheCards(cards);
    }
}

}  // namespace
