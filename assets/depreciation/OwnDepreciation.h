#pragma once
// A card's own accumulated depreciation: what the depreciation run caps the card's charge by, and
// what the card shows as its 已提折旧. Both read it here, so that the card shows the figure the
// run uses.
//
// A card alone on its accumulated-depreciation account owns what the account holds, an opening
// balance and corrections by hand included. Cards sharing an account each own what the ledger
// says was theirs: the card's opening (年初已提折旧, what it had accumulated before this year's
// books began) and the posted lines on the account whose memo names the card (CardMemo.h), as
// each run writes them. Lines naming a code that is no card on the account (a deleted card's)
// count for no card.
//
// Files kept before the runs named their cards hold more on the account than the records tell.
// That rest is shared out as each card's method would have given it month by month, up to the
// latest month the account's lines reach: each card takes what its records lack of that, all of
// them alike less when the rest is smaller; units-of-work cards, whose past work is written
// nowhere, then share what is left in proportion to what they lack of their cost less residual
// value. No card takes more than that difference, and the shares never more than the rest. A card
// whose figure rests on a share says so (`shared`).
//
//   std::vector<DepreciationCard> cards = ReadDepreciationCards(database);
//   ReckonOwnDepreciation(cards, QStringLiteral("03"), 2007, database);
//   ... cards[i].cost, cards[i].own, cards[i].shared
//
// Engine errors reach the caller as platform::db::DbException.

#include <QString>
#include <vector>

namespace platform::db {
class Database;
}

// What the depreciation reads of one card (a row of AST), and what is reckoned for it in a
// voucher month.
struct DepreciationCard {
    double zy = 0;       // residual value
    double uy = 0;       // life in years, or total work for the units-of-work method
    double zt = 0;       // period in months, or the work of the current period
    double opening = 0;  // accumulated depreciation when this year's books began (my)
    QString kno;         // the card's own account
    QString bt;          // purchase month "yyyymm"
    QString mo;          // accumulated-depreciation account
    QString zo;          // expense account
    int method = 0;      // 0 straight line, 1 units of work, 2 years' digits, 3 double declining
    double cost = 0;     // the posted balance of kno up to and including the voucher month
    double own = 0;      // the card's own accumulated depreciation in the voucher month
    double shared = 0;   // the part of own shared out of what the account's records do not tell
};

constexpr int kUnitsOfWorkMethod = 1;

// Every card of AST, in the order the table gives them.
std::vector<DepreciationCard> ReadDepreciationCards(platform::db::Database& database);

// Fills cost, own and shared of every card from the posted lines up to and
// including the voucher month `month` ("03"; "12" reads every posted line) of `year`. The cards
// must include every card that names any of their accumulated-depreciation accounts. The stored
// cards' costs are read in one statement, then the lines of each accumulated-depreciation account
// in one query: no query per card or per month.
void ReckonOwnDepreciation(std::vector<DepreciationCard>& cards, const QString& month, int year,
                           platform::db::Database& database);

// One card as given (typed into its form, perhaps not yet saved) beside the other cards stored on
// its accumulated-depreciation account, from every posted line of the file: its own accumulated
// depreciation, 0 without an account.
double OwnAccumulatedDepreciation(const DepreciationCard& card, platform::db::Database& database);
