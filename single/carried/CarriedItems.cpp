#include "single/carried/CarriedItems.h"

#include <cmath>

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

using platform::db::Database;
using platform::db::PreparedStatement;

CarriedItemKey KeyOf(const CarriedItem& item) {
    return {item.T,   item.MRY, item.F, std::llround(item.MY * 100), std::llround(item.NU * 1e6),
            item.YCER};
}

std::vector<CarriedItem> LoadCarriedItems(Database& database, const QString& account) {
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

QString CarriedMarkFor(const QString& typed, const QString& carriedWith) {
    return typed.trimmed() == u"2" ? QStringLiteral("2") : carriedWith;
}

void WriteCarriedMarks(Database& database, const QString& account,
                       const std::vector<CarriedMark>& marks) {
    if (marks.empty()) return;
    PreparedStatement update(database,
                             QStringLiteral("Update PXWD Set CER=? Where KNO=? And RN=?"));
    for (const CarriedMark& mark : marks) {
        update.BindText(1, mark.mark);
        update.BindText(2, account);
        update.BindLong(3, mark.number);
        update.Execute();
    }
}

bool HoldsCarriedMarks(Database& database, const QString& account,
                       const std::vector<CarriedMark>& marks) {
    if (marks.empty()) return true;
    PreparedStatement query(database,
                            QStringLiteral("Select Trim(CER) From PXWD Where KNO=? And RN=?"));
    for (const CarriedMark& mark : marks) {
        query.BindText(1, account);
        query.BindLong(2, mark.number);
        const bool holds = query.Step() && query.GetText(0) == mark.mark;
        query.Reset();
        if (!holds) return false;
    }
    return true;
}
