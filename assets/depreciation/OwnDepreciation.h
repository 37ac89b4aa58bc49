#pragma once
// A card's own accumulated depreciation for a voucher month: what the depreciation run caps the
// card's charge by, and what the card shows as its 已提折旧. Both read it here, so that the card
// shows the figure the run uses.
//
// The ledger keeps one balance per accumulated-depreciation account. A card alone on its account
// (no other card names it) owns that posted balance, so that an opening balance or a correction
// by hand counts. Cards sharing an account have only their sum in the ledger (the run merges
// their lines), so each card's own is reckoned: what its method gave it for the months from its
// start month up to the month before the voucher month, month by month as a monthly run charges
// (rounded to the cent, across year ends), never more than its cost less residual value; when the
// account holds less than these add up to, each gets the same fraction of its figure, so that the
// cards never own more than the account holds. A units-of-work card keeps no record of past work:
// on a shared account the units-of-work cards share what the account holds beyond the other
// cards' own, in proportion to their cost less residual value, each at most that difference.
//
//   std::vector<DepreciationCard> cards = ReadDepreciationCards(database);
//   ReckonOwnDepreciation(cards, QStringLiteral("03"), 2007, database);
//   ... cards[i].cost, cards[i].own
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
    double zy = 0;    // residual value
    double uy = 0;    // life in years, or total work for the units-of-work method
    double zt = 0;    // period in months, or the work of the current period
    QString kno;      // the card's own account
    QString bt;       // purchase month "yyyymm"
    QString mo;       // accumulated-depreciation account
    QString zo;       // expense account
    int method = 0;   // 0 straight line, 1 units of work, 2 years' digits, 3 double declining
    double cost = 0;  // the posted balance of kno up to and including the voucher month
    double own = 0;   // the card's own accumulated depreciation in the voucher month
    bool sharesAccount = false;  // another card names the same accumulated-depreciation account
};

constexpr int kUnitsOfWorkMethod = 1;

// The first month of depreciation: the month after the purchase month "yyyymm" (a purchase in
// month 12 starts in January of the next year).
void DepreciationStart(const QString& bt, int& year, int& month);

// Every card of AST, in the order the table gives them.
std::vector<DepreciationCard> ReadDepreciationCards(platform::db::Database& database);

// Fills cost, own and sharesAccount of every card for the voucher month `month` ("03") of the
// data file's year. The cards must include every card that names any of their accumulated-
// depreciation accounts. The stored cards' costs are read in one statement, then one balance
// query is made per accumulated-depreciation account: no query per card or per month.
void ReckonOwnDepreciation(std::vector<DepreciationCard>& cards, const QString& month, int year,
                           platform::db::Database& database);

// The own accumulated depreciation of one card as given (typed into its form, perhaps not yet
// saved) beside the other cards stored on its accumulated-depreciation account; 0 without one.
double OwnAccumulatedDepreciation(const DepreciationCard& card, const QString& month, int year,
                                  platform::db::Database& database);
