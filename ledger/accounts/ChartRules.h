#pragma once
// The rules of the chart that the account dialogs and the entry windows ask before they change
// it or take a line on an account: the number a new account is offered, whether it may take an
// opening balance, whether an account may get a lower level, and whether a line's quantity or
// foreign amount agrees with its amount. One set of rules serves both charts (AccountChart.h).
//
//   constexpr AccountChart kLedger = AccountChart::kGeneralLedger;
//   ProposeAccountNumber(kLedger, "1001", 21, db);   // "3" after 1001-1 and 1001-2
//   const AccountEditStart start = StartAccountEdit(kLedger, "1001", "1001", true, db);
//   if (AccountOpensLowerLevel(kLedger, "1001-1", db, askTheApplication)) ...
//   AuxiliarySignRefusal("1", 100, -2);             // "数量、金额的符号不匹配！"

#include <QString>
#include <functional>

#include "core/catalog/CatalogCodeField.h"
#include "ledger/accounts/AccountChart.h"
#include "ledger/accounts/ZwSubt.h"

namespace platform::db {
class Database;
}

// The longest account code of either chart.
inline constexpr int kMaxAccountCodeLength = 25;

// Whether the chart has the account.
bool AccountExists(AccountChart chart, const QString& code, platform::db::Database& database);
// Whether the chart has the account without sub-accounts.
bool IsLowestLevelAccount(AccountChart chart, const QString& code,
                          platform::db::Database& database);

// The last segment offered to a new account under `levelCode` (empty: a top-level account): one
// above the highest number among the level's accounts, 1 for the level's first; `maxSegment`
// nines when that is longer than `maxSegment` characters.
QString ProposeAccountNumber(AccountChart chart, const QString& levelCode, int maxSegment,
                             platform::db::Database& database);

// Whether a new account under `levelCode` is offered an opening balance: always at the top level
// and under an account that has sub-accounts already; under a lowest-level account only when that
// one keeps no opening row, since the first sub-account takes over its parent's rows.
bool NewAccountTakesOpeningBalance(AccountChart chart, const QString& levelCode,
                                   platform::db::Database& database);

// How the account dialog may go down into an account.
enum class LowerLevelAccess {
    // No lower level: no such account, a code as long as codes go, or a lowest-level account
    // that something ties to its own level (fixed-asset cards, quantity or foreign-currency
    // accounting, a relation of the voucher generator).
    kClosed,
    // The account has sub-accounts.
    kSubAccounts,
    // A lowest-level account free to take its first sub-account; the application has the last
    // word.
    kFirstSubAccount,
};
LowerLevelAccess AccountLowerLevel(AccountChart chart, const QString& code,
                                   platform::db::Database& database);

// What the application alone knows: whether the lowest-level account `code` of the chart table
// `table` ("Subt" or "XM") may take its first sub-account.
using MayAddSubAccount = std::function<bool(const QString& code, const QString& table)>;
// Whether the account dialog goes down into the account: always into its sub-accounts, into a
// lowest-level account free to take its first one when `mayAdd` agrees (no hook: it may), never
// where the chart closes it (AccountLowerLevel).
bool AccountOpensLowerLevel(AccountChart chart, const QString& code,
                            platform::db::Database& database, const MayAddSubAccount& mayAdd);

// What the account editor starts with, for a new account under `levelCode` or the stored account
// `code` under it.
struct AccountEditStart {
    // The parent's code and a dash before the field; the field: the number offered to a new
    // account (ProposeAccountNumber), a stored one's last segment, no longer than leaves every
    // code of its subtree within kMaxAccountCodeLength.
    CatalogCodeField code;
    // The stored account's, or the one a new account is started from (the selected row's).
    QString name;
    QString kind = QStringLiteral("0");  // FZ, "0" when none
    bool hasSubAccounts = false;
    // Whether the opening balance is shown in opening mode: for a new account as
    // NewAccountTakesOpeningBalance says, for a stored one when it is a lowest-level account.
    bool openingShown = false;
    // Whether it cannot be changed here: an account the voucher generator relates under category
    // "a" (OP), or one with sub-accounts.
    bool openingLocked = false;
};
AccountEditStart StartAccountEdit(AccountChart chart, const QString& levelCode, const QString& code,
                                  bool isNew, platform::db::Database& database);

// The chart's record of a new account: at the level its segments give, related to nothing, with
// neither quantities nor foreign amounts, without a multi-column book.
CZwSubt NewAccountRecord(AccountChart chart, const QString& code, const QString& name);

// A subtree of the general ledger's chart pasted as a copy is not related to the voucher
// generator's codes as its original is: OP becomes "0", K0, K1 and DW empty, for the account
// `code` and every account below it.
void UnrelateCopiedAccounts(const QString& code, platform::db::Database& database);

// What is said of a line whose amount and quantity (or foreign amount) have opposite signs on an
// account of kind `kind` (FZ: "1" quantity, "2" foreign currency); empty when they agree or the
// account keeps neither.
QString AuxiliarySignRefusal(const QString& kind, double amount, double quantity);
