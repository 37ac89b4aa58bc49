/*
 * Reckons all cards in memory from the old year's file, then updates the new year's rows one by
 * one.
 */
#include "assets/depreciation/CardOpenings.h"

#include "assets/depreciation/OwnDepreciation.h"
#include "core/data/DataFileYear.h"
#include "core/text/NumberFormat.h"
#include "platform/db/PreparedStatement.h"

void CarryCardOpenings(platform::db::Database& source, platform::db::Database& target) {
    std::vector<DepreciationCard> cards = ReadDepreciationCards(source);
    // The source's own year dates the months a shared account's rest is split by.
    ReckonOwnDepreciation(cards, QStringLiteral("12"), DataFileYear(source), source);
    platform::db::PreparedStatement update(target,
                                           QStringLiteral("Update AST Set my=? Where KNO=?"));
    for (const DepreciationCard& card : cards) {
        // `own` is a bare sum of doubles until here.
        update.BindDouble(1, RoundTo(card.own, 2));
        update.BindText(2, card.kno);
        // A card the target lacks matches no row; none is inserted.
        update.Execute();
    }
}
