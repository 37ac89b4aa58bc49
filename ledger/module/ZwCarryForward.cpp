// The general ledger's share of the year-end carry-forward: the groups of tables it offers and
// the copy of each.

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "ledger/ZwDataType.h"
#include "ledger/carryforward/AssetCardOpenings.h"
#include "ledger/carryforward/CarryForward.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/yearfiles/CarryForward.h"

namespace {

// `number` is the value CopyTableGroup puts together again from its two parts, so each row here
// needs a case there. `tables` may name several tables, parted by a space, as "AutDir AutCer"
// does.
struct LedgerGroup {
    int number;
    const char16_t* name;
    const char16_t* tables;
};

// In the order offered; 100 and 101 are the currency tables both ledgers keep.
constexpr LedgerGroup kGroups[] = {
    {100, u"外币科目", u"Wbt"}, {101, u"外币汇率", u"Wbr"},
    {0, u"会计科目", u"Subt"},  {1, u"会计凭证类别", u"CerCls"},
    {2, u"分录类型", u"Flxz"},  {3, u"会计分录模板", u"AutDir AutCer"},
    {4, u"会计账余额", u"P0"},  {5, u"凭证生成器", u"PzMakerKno"},
    {6, u"固定资产", u"Ast"},
};

}  // namespace

// The three arrays run in parallel: one pass of the loop adds one entry to each, so the same index
// names the same group in all of them.
void CZwDataType::GetTableGroups(CLongArray& numbers, CTextArray& names, CTextArray& tableLists) {
    for (const LedgerGroup& group : kGroups) {
        numbers.Add(group.number);
        names.Add(QString::fromUtf16(group.name));
        tableLists.Add(QString::fromUtf16(group.tables));
    }
}

void CZwDataType::CopyTableGroup(int hundreds, int rest, platform::db::Database& source,
                                 platform::db::Database& target, QWidget* status) {
    const auto progress = CarryForwardStatus(status);
    // Captures by reference, which holds because it is used only within this call. Its result
    // tells whether the table was copied: the groups of one table ignore it, while groups 3 and 6
    // commit on it.
    auto copy = [&](const char* table, const QStringList& keys) {
        return CarryForwardTableRows(source, target, QString::fromLatin1(table), keys, progress);
    };
    // Hundreds 1 and rest 1 give 101, the exchange rates; hundreds 0 and rest 6 give 6, the asset
    // cards. A number without a case falls to default and copies nothing.
    switch (hundreds * 100 + rest) {
        case 100:
            copy("Wbt", {QStringLiteral("WNo")});
            break;
        case 101:
            CarryForwardExchangeRates(source, target, progress);
            break;
        case 0:
            CarryForwardChart(1, source, target, progress);
            break;
        case 1:
            copy("CerCls", {QStringLiteral("CNo")});
            break;
        case 2:
            copy("Flxz", {QStringLiteral("KNO")});
            break;
        case 3: {
            // The templates' lines come with their directory or not at all.
            platform::db::Transaction transaction(target);
            // The && keeps the order: AUTCER is tried only once AUTDIR has been copied. If either
            // fails, Commit is skipped and the transaction ends without it. A directory row is
            // keyed by N alone, a line by N and RN.
            if (copy("AUTDIR", {QStringLiteral("N")}) &&
                copy("AUTCER", {QStringLiteral("N"), QStringLiteral("RN")}))
                transaction.Commit();
            break;
        }
        case 4:
            CarryForwardLedgerBalances(1, source, target, progress);
            break;
        case 5:
            // All seven columns form the key, so two rows that agree in Fn and Rn but differ in
            // FNO3 are different rows.
            copy("PzMakerKno", {QStringLiteral("Fn"), QStringLiteral("Rn"), QStringLiteral("FNO1"),
                                QStringLiteral("FNO2"), QStringLiteral("FNO3"),
                                QStringLiteral("FNO4"), QStringLiteral("FNO5")});
            break;
        case 6: {
            // The cards come with the depreciation they open the year with, or not at all.
            platform::db::Transaction transaction(target);
            if (copy("Ast", {QStringLiteral("KNO")})) {
                // The openings function is optional: when none is set, the cards are committed by
                // themselves. When there is one it runs before Commit, so an exception from it
                // leaves the cards uncommitted too.
                if (const AssetCardOpenings& openings = GetAssetCardOpenings())
                    openings(source, target);
                transaction.Commit();
            }
            break;
        }
        default:
            break;
    }
}
