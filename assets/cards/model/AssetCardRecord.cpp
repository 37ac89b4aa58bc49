/*
 * Reads, compares, lists and writes rows of AST, and looks up the ledger accounts a card refers
 * to. Load fills the stored fields and LoadDetails derives the rest from the ledger. Both ways of
 * saving meet in ReplaceCardRow, which deletes and inserts inside the caller's transaction. Insert
 * and IsStoredIn share kStoredColumns and BindStoredValues, whose orders must agree.
 */
#include "assets/cards/model/AssetCardRecord.h"

#include <QHash>
#include <QStringList>
#include <cmath>
#include <optional>

#include "assets/depreciation/PostedBalance.h"
#include "core/catalog/CodeCondition.h"
#include "core/text/IntegerText.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::PreparedStatement;

namespace {

// The tolerance is absolute: 100 and 100.0000005 count as equal, 100 and 100.01 do not.
bool Near(double a, double b) {
    return std::fabs(a - b) < 0.000001;
}

}  // namespace

// The derived fields count too, so a changed cost or account name makes two records differ even
// when their stored columns agree.
bool AssetCardRecord::IsSame(const AssetCardRecord& other) const {
    return K == other.K && Near(uy, other.uy) && Near(nu, other.nu) && Near(mmy, other.mmy) &&
           Near(Amy, other.Amy) && Near(zy, other.zy) && Near(zt, other.zt) && Near(my, other.my) &&
           Near(cost, other.cost) && Near(depreciated, other.depreciated) && KNO == other.KNO &&
           ggtz == other.ggtz && cfdd == other.cfdd && sybm == other.sybm && dw == other.dw &&
           MO == other.MO && ZO == other.ZO && BT == other.BT && gb == other.gb && bz == other.bz &&
           name == other.name && moName == other.moName && zoName == other.zoName;
}

bool AssetCardRecord::Load(bool withDetails, const QString& code,
                           platform::db::Database& database) {
    Clear();
    PreparedStatement select(
        database, QStringLiteral("Select uy,nu,mmy,Amy,zy,zt,my,RTrim(K),RTrim(KNO),RTrim(ggtz),"
                                 "RTrim(cfdd),RTrim(sybm),RTrim(dw),RTrim(MO),RTrim(ZO),RTrim(BT),"
                                 "RTrim(gb),RTrim(bz) From AST Where KNO=?"));
    select.BindText(1, code);
    if (!select.Step()) return false;
    // The numbers from here on are positions in the Select list above, counted from 0; a column
    // added in its middle shifts those after it.
    uy = select.GetDouble(0);
    nu = select.GetDouble(1);
    mmy = select.GetDouble(2);
    Amy = select.GetDouble(3);
    zy = select.GetDouble(4);
    zt = select.GetDouble(5);
    my = select.GetDouble(6);
    // The method code is kept as text in AST; BindStoredValues writes it back the same way.
    K = TextToInt(select.GetText(7));
    KNO = select.GetText(8);
    ggtz = select.GetText(9);
    cfdd = select.GetText(10);
    sybm = select.GetText(11);
    dw = select.GetText(12);
    MO = select.GetText(13);
    ZO = select.GetText(14);
    BT = select.GetText(15);
    gb = select.GetText(16);
    bz = select.GetText(17);
    // The row is fully read, so the statement is released before LoadDetails runs further queries
    // on the same database.
    select.Reset();
    if (withDetails) LoadDetails(database);
    return true;
}

void AssetCardRecord::LoadDetails(platform::db::Database& database) {
    LoadNamesAndCost(database);
    LoadDepreciation(database);
}

void AssetCardRecord::LoadNamesAndCost(platform::db::Database& database) {
    name = KNO.isEmpty() ? QString() : AccountFullName(KNO, database);
    moName = MO.isEmpty() ? QString() : AccountFullName(MO, database);
    zoName = ZO.isEmpty() ? QString() : AccountFullName(ZO, database);
    cost = KNO.isEmpty() ? 0 : PostedBalance(QStringLiteral("12"), database)(KNO);
}

void AssetCardRecord::LoadDepreciation(platform::db::Database& database) {
    // Works from the fields in memory, so edits not yet saved already affect the result.
    depreciated = OwnAccumulatedDepreciation(AsDepreciationCard(), database);
}

DepreciationCard AssetCardRecord::AsDepreciationCard() const {
    DepreciationCard card;
    card.zy = zy;
    card.uy = uy;
    card.zt = zt;
    card.kno = KNO;
    card.bt = BT;
    card.mo = MO;
    card.zo = ZO;
    card.method = K;
    card.opening = my;
    return card;
}

int AssetCardRecord::ListCodes(const QString& parentCode, CTextArray& codes, CTextArray& names,
                               platform::db::Database& database) const {
    // The subtree below the parent only: "161-*" lists 161-01 and 161-01-02, never 161 itself
    // nor 1610.
    const SqlCondition below =
        parentCode.isEmpty() ? SqlCondition() : DescendantsOf(QStringLiteral("KNO"), parentCode);
    // AST and SUBT both key on KNO, so one condition and one set of bound values serve both
    // queries. An empty condition leaves out the Where and lists every card.
    const QString where = below.sql.isEmpty() ? QString() : " Where " + below.sql;
    codes.RemoveAll();
    QHash<QString, int> firstCard;
    {
        PreparedStatement cards(database, "Select KNO From AST" + where + " Order By KNO");
        BindAll(cards, below.values);
        while (cards.Step()) {
            const QString code = cards.GetText(0);
            const int index = codes.Add(code);
            // Should a code occur twice, its first position is kept and receives the name; the
            // later one stays without.
            if (!firstCard.contains(code)) firstCard.insert(code, index);
        }
    }
    names.RemoveAll();
    // One name slot per code. With cards 161-01 and 161-01-02 at positions 0 and 1, the account
    // 161-01-02 fills slot 1, while an account 161-02 that has no card is passed over.
    names.SetSize(codes.GetSize());
    PreparedStatement accounts(database, "Select KNO,NA From SUBT" + where + " Order By KNO");
    BindAll(accounts, below.values);
    while (accounts.Step()) {
        const auto found = firstCard.constFind(accounts.GetText(0));
        if (found != firstCard.constEnd()) names.SetAt(*found, accounts.GetText(1));
    }
    return codes.GetSize();
}

void AssetCardRecord::Delete(const QString& code, platform::db::Database& database) {
    PreparedStatement remove(database, QStringLiteral("Delete From AST Where KNO=?"));
    remove.BindText(1, code);
    remove.Execute();
}

namespace {

// The stored columns: the seven numbers, the method code, the texts.
const QStringList kStoredColumns = {
    QStringLiteral("uy"),  QStringLiteral("nu"),   QStringLiteral("mmy"),  QStringLiteral("Amy"),
    QStringLiteral("zy"),  QStringLiteral("zt"),   QStringLiteral("my"),   QStringLiteral("K"),
    QStringLiteral("KNO"), QStringLiteral("ggtz"), QStringLiteral("cfdd"), QStringLiteral("sybm"),
    QStringLiteral("dw"),  QStringLiteral("MO"),   QStringLiteral("ZO"),   QStringLiteral("BT"),
    QStringLiteral("gb"),  QStringLiteral("bz")};

// Binds the card's values to the parameters 1 to 18, in the order of kStoredColumns.
void BindStoredValues(const AssetCardRecord& card, PreparedStatement& statement) {
    // Parameters count from 1: the seven numbers take 1 to 7, the method code 8, the ten texts 9
    // to 18.
    int index = 0;
    for (double value : {card.uy, card.nu, card.mmy, card.Amy, card.zy, card.zt, card.my})
        statement.BindDouble(++index, value);
    statement.BindText(++index, QString::number(card.K));
    for (const QString* text : {&card.KNO, &card.ggtz, &card.cfdd, &card.sybm, &card.dw, &card.MO,
                                &card.ZO, &card.BT, &card.gb, &card.bz})
        statement.BindText(++index, *text);
}

}  // namespace

void AssetCardRecord::Insert(platform::db::Database& database) const {
    // The placeholders follow the size of kStoredColumns, but the bound values do not: a new
    // column also needs its place in BindStoredValues and in Load.
    PreparedStatement insert(
        database, "Insert Into AST(" + kStoredColumns.join(u',') + ") Values(" +
                      QStringList(kStoredColumns.size(), QStringLiteral("?")).join(u',') + ")");
    BindStoredValues(*this, insert);
    insert.Execute();
}

bool AssetCardRecord::IsStoredIn(platform::db::Database& database) const {
    // Each value compared with the one Insert bound: the column's type converts both alike.
    QStringList equal;
    for (const QString& column : kStoredColumns) equal << column + QStringLiteral("=?");
    // The Sum counts the rows in which every comparison holds. One matching row gives 1 and 1; a
    // row with another remark gives 1 and 0; two rows of the code give a count of 2, which fails.
    PreparedStatement select(
        database,
        "Select Count(*),Sum(" + equal.join(QStringLiteral(" And ")) + ") From AST Where KNO=?");
    BindStoredValues(*this, select);
    // The code is bound a second time, as parameter 19, for the Where clause.
    select.BindText(int(kStoredColumns.size()) + 1, KNO);
    return select.Step() && select.GetLong(0) == 1 && select.GetLong(1) == 1;
}

namespace {

// The card's row replaced by the record; the caller holds the transaction.
void ReplaceCardRow(const AssetCardRecord& card, platform::db::Database& database) {
    // The delete must come first, as it removes every row of the code and would take a newly
    // inserted one with it. A row stored under an earlier code of the card is not touched.
    AssetCardRecord::Delete(card.KNO, database);
    card.Insert(database);
}

}  // namespace

// Writes without checking the accounts; CheckAccountsAndSave is the way that does.
void AssetCardRecord::Save(platform::db::Database& database) const {
    platform::db::Transaction transaction(database);
    ReplaceCardRow(*this, database);
    transaction.Commit();
}

AssetCardRecord::AccountFault AssetCardRecord::CheckAccountsAndSave(
    platform::db::Database& database, bool write) const {
    // Checks alone need no lock: a card left as it was writes nothing.
    std::optional<platform::db::ImmediateTransaction> transaction;
    if (write) transaction.emplace(database);
    // The first fault ends the check: with both MO and ZO wrong, Accumulated is returned. An empty
    // code is a fault as well.
    if (!IsLowestLevelAccount(KNO, database)) return AccountFault::Asset;
    if (!IsLowestLevelAccount(MO, database)) return AccountFault::Accumulated;
    if (!IsLowestLevelAccount(ZO, database)) return AccountFault::Expense;
    if (write) {
        // Not Save, which would open a second transaction inside this one.
        ReplaceCardRow(*this, database);
        transaction->Commit();
    }
    return AccountFault::None;
}

QString AccountFullName(const QString& code, platform::db::Database& database) {
    CZwSubt account(1);
    account.SetCode(code);
    QString fullName;
    CTextArray codes, names;
    // The two arrays are only there because GetFullName needs them; their contents are dropped.
    return account.GetFullName(database, fullName, codes, names) > 0 ? fullName : QString();
}

bool IsLowestLevelAccount(const QString& code, platform::db::Database& database) {
    if (code.isEmpty()) return false;
    CZwSubt account(1);
    account.SetCode(code);
    // The subtree holds the account and everything below it, so exactly one match means no
    // sub-accounts: 1601 with a child 1601-01 gives two and fails, while 1601-01 alone passes.
    return account.LoadFirst(database, CQvData::kWhereSubtree, false) == 1;
}

bool IsLedgerAccount(const QString& code, platform::db::Database& database) {
    if (code.isEmpty()) return false;
    CZwSubt account(1);
    account.SetCode(code);
    return account.LoadFirst(database, CQvData::kWhereKey, false) == 1;
}

QString FixedAssetGroupAccount(platform::db::Database& database) {
    // A code without "-" is a top-level one: 1601 qualifies, 1601-01 does not. The whole name must
    // match, so 固定资产清理 is not taken.
    PreparedStatement select(database,
                             QStringLiteral("Select RTrim(KNO) From SUBT Where RTrim(NA)=? And "
                                            "Instr(KNO,'-')=0 Order By KNO"));
    select.BindText(1, QStringLiteral("固定资产"));
    return select.Step() ? select.GetText(0) : QString();
}
