#pragma once
// AssetCardRecord: one fixed-asset card, a row of AST, in memory. The card's code is the code of
// a lowest-level account of the general ledger's chart, so its cost is that account's posted
// balance; the card adds the asset's description, its depreciation parameters and the two
// accounts depreciation is posted to.
//
//   AssetCardRecord card;
//   if (!card.Load(true, QStringLiteral("1601-01"), database)) card.KNO = "1601-01";
//   card.bz = QStringLiteral("O'Neil's desk");
//   card.Save(database);  // the old row replaced in one transaction
//
// Engine errors are not caught here: Load, ListCodes, Delete, Insert and Save throw
// platform::db::DbException to the caller; Save leaves the old row when it throws.

#include <QString>

#include "assets/depreciation/OwnDepreciation.h"
#include "core/text/TextArray.h"

namespace platform::db {
class Database;
}

struct AssetCardRecord {
    qint32 K = 0;    // depreciation method code, 0 to 3
    double uy = 0;   // life in years, or the total work of the units-of-work method
    double nu = 0;   // quantity
    double mmy = 0;  // purchase price
    double Amy = 0;  // installation cost
    double zy = 0;   // residual value
    double zt = 0;   // depreciation period in months, or the work of the current period
    double my = 0;   // accumulated depreciation when this year's books began (年初已提折旧)
    QString KNO;     // card code: the asset's own lowest-level account
    QString ggtz;    // model and features
    QString cfdd;    // storage location
    QString sybm;    // department using the asset
    QString dw;      // unit of quantity
    QString MO;      // accumulated-depreciation account
    QString ZO;      // depreciation expense account
    QString BT;      // purchase month "yyyymm"
    QString gb;      // unit of work, units-of-work method only
    QString bz;      // remarks
    // Derived on load, never stored: full account names ("1601/...", names joined by "/"), the
    // cost (posted balance of KNO) and the card's own accumulated depreciation from every posted
    // line of the file, as the depreciation run reckons it (OwnDepreciation.h).
    QString name;
    QString moName;
    QString zoName;
    double cost = 0;
    double depreciated = 0;

    void Clear() { *this = AssetCardRecord(); }
    // Method codes equal, numbers within 0.000001, every text equal to the character.
    bool IsSame(const AssetCardRecord& other) const;
    bool IsDifferent(const AssetCardRecord& other) const { return !IsSame(other); }

    // Loads the card of the code (with its names, cost and accumulated depreciation when
    // withDetails is set). False, with the record cleared, when no row has that code.
    bool Load(bool withDetails, const QString& code, platform::db::Database& database);
    // Derives the names, the cost and the accumulated depreciation from the card as it stands
    // in memory and its three accounts as they stand now (empty names and zeros for empty or
    // unknown codes).
    void LoadDetails(platform::db::Database& database);
    // The names and the cost alone: what follows the codes as they are typed.
    void LoadNamesAndCost(platform::db::Database& database);
    // The accumulated depreciation alone, which reads the lines of every card on the account.
    void LoadDepreciation(platform::db::Database& database);
    // What the depreciation reads of the card.
    DepreciationCard AsDepreciationCard() const;
    // The codes of the cards below the parent account (every card for an empty parent) in code
    // order, with their accounts' names (empty for a code the chart lacks). Returns the count.
    int ListCodes(const QString& parentCode, CTextArray& codes, CTextArray& names,
                  platform::db::Database& database) const;
    // Removes every row of the code.
    static void Delete(const QString& code, platform::db::Database& database);
    // Adds this card as a row; the derived fields are not stored.
    void Insert(platform::db::Database& database) const;
    // Delete then Insert in one transaction: a refused insert leaves the old row.
    void Save(platform::db::Database& database) const;
    // Whether the file holds the card as Save writes it: one row of its code, with every stored
    // value equal. A fault of the disk may come after the commit went through, so a save that
    // ended in an engine error is read back with this.
    bool IsStoredIn(platform::db::Database& database) const;

    // Which of the card's accounts is not a lowest-level account of the chart.
    enum class AccountFault { None, Asset, Accumulated, Expense };
    // Checks the three accounts and, when they hold and `write` is set, saves the card, all under
    // one write lock taken before the checks: another program cannot change the chart between
    // the check and the save. Throws DbException (DbError::Busy when another program keeps the
    // file); nothing is written then or when a fault is returned.
    AccountFault CheckAccountsAndSave(platform::db::Database& database, bool write) const;
};

// The full name of an account of the general ledger's chart, empty when it is missing.
QString AccountFullName(const QString& code, platform::db::Database& database);
// True when the code is an account of the general ledger's chart without sub-accounts.
bool IsLowestLevelAccount(const QString& code, platform::db::Database& database);
// True when the code is an account of the general ledger's chart.
bool IsLedgerAccount(const QString& code, platform::db::Database& database);
// The chart's top-level account named "固定资产" (the first by code), empty when there is none:
// the group the cards lie under where the person has not chosen one.
QString FixedAssetGroupAccount(platform::db::Database& database);
