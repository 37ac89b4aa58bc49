/*
 * Reads and rewrites the slot text of a month's cost sheet. A caller takes the text with
 * ReadCostSheet, looks up or replaces one slot in memory, and stores the whole text with
 * WriteCostSheetSlots; the slot functions themselves touch no database.
 */
#include "business/documents/CostSheets.h"

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

int LastCostSheetMonth(platform::db::Database& database) {
    // The maximum over no rows is NULL, so the count decides first and an empty group gives 0.
    if (QuerySingleLong(database, QStringLiteral("SELECT Count(*) FROM SysCsTab Where Cs=6")) < 1)
        return 0;
    return QuerySingleLong(database, QStringLiteral("SELECT max(CsN) FROM SysCsTab Where Cs=6"));
}

QString CostSheetSlot(const QString& slotText, int kind) {
    if (kind < 1) return {};
    QString slot = slotText.mid((kind - 1) * kCostSlotWidth, kCostSlotWidth);
    while (slot.endsWith(QLatin1Char(' '))) slot.chop(1);
    return slot;
}

QString WithCostSheetSlot(const QString& slotText, int kind, const QString& slot) {
    if (kind < 1) return slotText;
    // Whole blank slots are added until the kind's slot exists: with "03_0012" and kind 3 the text
    // grows from 7 to 21 characters and the slot lands at 14.
    QString text = slotText;
    while (text.size() / kCostSlotWidth < kind) text += QString(kCostSlotWidth, QLatin1Char(' '));
    const int position = (kind - 1) * kCostSlotWidth;
    // A longer slot is cut to 7 characters, so the slots after it keep their positions.
    return text.left(position) + slot.leftJustified(kCostSlotWidth, QLatin1Char(' '), true) +
           text.mid(position + kCostSlotWidth);
}

QString CostSlotOf(const QString& month, const QString& number) {
    return month + QLatin1Char('_') + number;
}

bool ReadCostSheet(platform::db::Database& database, int month, QString& slotText) {
    platform::db::PreparedStatement read(
        database, QStringLiteral("Select CsNa From SysCsTab Where Cs=6 And CsN=?"));
    read.BindLong(1, month);
    if (!read.Step()) return false;
    slotText = read.IsNull(0) ? QString() : read.GetText(0);
    return true;
}

void WriteCostSheetSlots(platform::db::Database& database, int month, const QString& slotText) {
    platform::db::PreparedStatement update(
        database, QStringLiteral("Update SysCsTab Set CsNa=? Where Cs=6 And CsN=?"));
    update.BindText(1, slotText);
    update.BindLong(2, month);
    update.Execute();
}
