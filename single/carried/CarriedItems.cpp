/*
 * Reads an account's carried items and gives them new marks, even if they were renumbered after
 * the page read them. WriteCarriedMarks loads the stored items, lets Place match each mark with
 * one of them and checks every match before its first update, so a refusal leaves the table
 * unchanged. KeyOf decides whether two items are the same, and AtNumber relies on LoadCarriedItems
 * returning them in order of number. HoldsCarriedMarks looks by number alone, so it needs the
 * numbers that WriteCarriedMarks puts into the marks.
 */
#include "single/carried/CarriedItems.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

// Amounts are compared as whole numbers because two doubles for one sum can differ in their last
// bits: 0.1 + 0.2 and 0.3 both give 300000 millionths. Number and current mark are left out, since
// both can change while the item stays the same.
CarriedItemKey KeyOf(const CarriedItem& item) {
    return {item.T,   item.MRY, item.F, std::llround(item.MY * 100), std::llround(item.NU * 1e6),
            item.YCER};
}

QString CarriedItemText(const CarriedItem& item) {
    return item.T.left(4) + u'.' + item.T.mid(4, 2) + u'.' + item.T.mid(6, 2) + u' ' + item.MRY;
}

std::vector<CarriedItem> LoadCarriedItems(Database& database, const QString& account) {
    // The order by RN is required, not cosmetic: AtNumber searches the result by halving.
    // Parameters are bound from 1, while the columns below are read from 0.
    PreparedStatement query(database,
                            QStringLiteral("Select RN,RTrim(T),RTrim(MRY),F,MY,NU,Trim(CER),"
                                           "Trim(YCER) From PXWD Where KNO=? Order By RN"));
    query.BindText(1, account);
    std::vector<CarriedItem> items;
    while (query.Step()) {
        CarriedItem item;
        item.number = query.GetLong(0);
        item.T = query.GetText(1);
        item.MRY = query.GetText(2);
        item.F = query.GetLong(3);
        item.MY = query.GetDouble(4);
        item.NU = query.GetDouble(5);
        item.CER = query.GetText(6);
        item.YCER = query.GetText(7);
        items.push_back(item);
    }
    return items;
}

// For an item carried with "0", typing "2" gives "2", while "1" or an empty text gives "0" again.
QString CarriedMarkFor(const QString& typed, const QString& carriedWith) {
    return typed.trimmed() == u"2" ? QStringLiteral("2") : carriedWith;
}

namespace {

// The stored item at `number` (the items by number), if any.
std::optional<size_t> AtNumber(const std::vector<CarriedItem>& stored, qint32 number) {
    const auto at =
        std::lower_bound(stored.begin(), stored.end(), number,
                         [](const CarriedItem& item, qint32 n) { return item.number < n; });
    // The search stops at the first number not below the one wanted: with 1, 2 and 4 stored,
    // looking for 3 lands on 4. Equality therefore has to be tested as well.
    if (at == stored.end() || at->number != number) return std::nullopt;
    return size_t(at - stored.begin());
}

// The stored items of one key and mark not yet taken, by number, handed out in turn.
struct Untaken {
    std::vector<size_t> items;
    size_t next = 0;

    // Each index is handed out once, so two marks with the same key cannot end up on one stored
    // item.
    std::optional<size_t> Take() {
        if (next == items.size()) return std::nullopt;
        return items[next++];
    }
};

// Where each mark's item stands among the stored ones (see WriteCarriedMarks); none for an item
// no longer carried.
std::vector<std::optional<size_t>> Place(const std::vector<CarriedItem>& stored,
                                         const std::vector<CarriedMark>& marks) {
    std::vector<std::optional<size_t>> placed(marks.size());
    std::vector<bool> taken(stored.size());
    // All marks still standing at their own number are settled first. Otherwise a mark that lost
    // its place could take an alike item that a later mark still holds by number.
    for (size_t m = 0; m < marks.size(); ++m) {
        const std::optional<size_t> at = AtNumber(stored, marks[m].item.number);
        if (at && !taken[*at] && KeyOf(stored[*at]) == KeyOf(marks[m].item)) {
            placed[m] = at;
            taken[*at] = true;
        }
    }
    // When every mark was found at its number, the grouping below is not needed.
    if (std::all_of(placed.begin(), placed.end(), [](const auto& p) { return p.has_value(); }))
        return placed;
    std::map<std::pair<CarriedItemKey, QString>, Untaken> untaken;
    // Going through the items in order keeps each group sorted by number, so Take gives the lowest
    // one first.
    for (size_t i = 0; i < stored.size(); ++i)
        if (!taken[i]) untaken[{KeyOf(stored[i]), stored[i].CER}].items.push_back(i);
    for (size_t m = 0; m < marks.size(); ++m) {
        if (placed[m]) continue;
        const CarriedItemKey key = KeyOf(marks[m].item);
        // Suppose two alike items hold "0" and "2", and the page wants to turn "0" into "2". The
        // item with "0" is taken first, and the one already at "2" only if no "0" is left.
        for (const QString& mark : {marks[m].item.CER, marks[m].mark}) {
            const auto found = untaken.find({key, mark});
            if (found != untaken.end()) placed[m] = found->second.Take();
            if (placed[m]) break;
        }
    }
    return placed;
}

}  // namespace

QString WriteCarriedMarks(Database& database, const QString& account,
                          std::vector<CarriedMark>& marks) {
    if (marks.empty()) return QString();
    const std::vector<CarriedItem> stored = LoadCarriedItems(database, account);
    const std::vector<std::optional<size_t>> placed = Place(stored, marks);
    // This loop only checks. Updating inside it could leave some marks written when a later one is
    // refused.
    for (size_t m = 0; m < marks.size(); ++m) {
        const QString item = CarriedItemText(marks[m].item);
        if (!placed[m])
            return QStringLiteral(
                       "未达账项“%1”已不再结转，不能存盘！\n"
                       "请恢复它的对账标记，或关闭本页后重新打开。")
                .arg(item);
        const QString now = stored[*placed[m]].CER;
        // If the page read "0" and wants "2", a stored "0" or "2" is accepted, while "1" means
        // that the mark was changed to something else in the meantime.
        if (now != marks[m].item.CER && now != marks[m].mark)
            return QStringLiteral(
                       "未达账项“%1”的对账标记已被其他程序修改，不能存盘！\n"
                       "请关闭本页后重新打开。")
                .arg(item);
    }
    // Every placed entry has a value here, since the loop above returns at the first one without.
    // The new numbers serve the update below and a later HoldsCarriedMarks.
    for (size_t m = 0; m < marks.size(); ++m) marks[m].item.number = stored[*placed[m]].number;
    PreparedStatement update(database,
                             QStringLiteral("Update PXWD Set CER=? Where KNO=? And RN=?"));
    for (size_t m = 0; m < marks.size(); ++m) {
        if (stored[*placed[m]].CER == marks[m].mark) continue;
        update.BindText(1, marks[m].mark);
        update.BindText(2, account);
        update.BindLong(3, marks[m].item.number);
        update.Execute();
    }
    return QString();
}

// Unlike the writing, this does not search for an item that has moved: another item at the number,
// or none, gives false. An empty list of marks holds trivially.
bool HoldsCarriedMarks(Database& database, const QString& account,
                       const std::vector<CarriedMark>& marks) {
    if (marks.empty()) return true;
    const std::vector<CarriedItem> stored = LoadCarriedItems(database, account);
    for (const CarriedMark& mark : marks) {
        const std::optional<size_t> at = AtNumber(stored, mark.item.number);
        if (!at || KeyOf(stored[*at]) != KeyOf(mark.item) || stored[*at].CER != mark.mark)
            return false;
    }
    return true;
}
