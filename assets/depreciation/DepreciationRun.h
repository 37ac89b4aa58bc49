#pragma once
// The monthly depreciation run over the fixed-asset cards of AST: for each card the month's (or
// the card's period's) depreciation by its method (Depreciation.h) is a debit on its expense
// account ZO and a credit on its accumulated-depreciation account MO, both with the memo that
// tells the month's run. A card is never charged past its cost less residual value less its own
// accumulated depreciation (OwnDepreciation.h). Each card charged nothing or less than its method
// gives says why, so that the user knows what to put right. A month is charged once: its voucher
// is known by that memo.
//
//   if (DepreciationCharged("03", db)) ... ask before a second run
//   CollectDepreciationLines("03", 2007, db, lines, reasons);

#include <QString>
#include <QStringList>

#include "core/data/VoucherRecords.h"

namespace platform::db {
class Database;
}

// The memo of the lines of a month's depreciation voucher: "计提03月折旧".
QString DepreciationMemo(const QString& month);

// TRUE when the voucher month ("03") already has lines of its depreciation voucher, entered or
// posted.
bool DepreciationCharged(const QString& month, platform::db::Database& database);

// Appends the lines of the depreciation of `month` of `year` from every card: the cost is the
// posted balance of the card's account KNO up to the month; the last charge takes exactly what is
// left of the cost less residual value less the card's own accumulated depreciation. Appends one
// reason ("卡片1601：...") for each card that gives no line or less than its method gives, one for
// each units-of-work card on a shared account telling what it owns, and one when there is no
// card. Engine errors reach the caller as platform::db::DbException.
void CollectDepreciationLines(const QString& month, int year, platform::db::Database& database,
                              CVoucherLineArray& lines, QStringList& reasons);
