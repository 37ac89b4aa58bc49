#pragma once
// The monthly cost sheets of issued stock in the business data file: one SysCsTab row per month
// (Cs 6, CsN the month, CsVal the operator who made it). CsNa records the cost vouchers made from
// the sheet: four slotText of 7 characters, slot k (the cost voucher kind 1 to 4) at position
// 7 x (k - 1), each the voucher's month, "_" and number ("03_0012") or blanks; a shorter text
// holds only the first slotText, and a slot beyond its end is empty.

#include <QString>

namespace platform::db {
class Database;
}

inline constexpr int kCostSheetGroup = 6;
inline constexpr int kCostSlotWidth = 7;

// The highest month that has a cost sheet; 0 when there is none.
int LastCostSheetMonth(platform::db::Database& database);

// The slot of cost kind 1 to 4, trailing blanks removed; empty beyond the end of the text.
QString CostSheetSlot(const QString& slotText, int kind);
// The text with the slot of the kind replaced by `slot` (padded to 7 characters), blank slotText
// added before it where the text is shorter.
QString WithCostSheetSlot(const QString& slotText, int kind, const QString& slot);
// The slot text of a voucher: month, "_", number.
QString CostSlotOf(const QString& month, const QString& number);

// Reads the sheet of the month: false when there is none.
bool ReadCostSheet(platform::db::Database& database, int month, QString& slotText);
// Rewrites the sheet's slotText in place.
void WriteCostSheetSlots(platform::db::Database& database, int month, const QString& slotText);
