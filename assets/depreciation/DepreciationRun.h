#pragma once
// The monthly depreciation run over the fixed-asset cards of AST: for each card the month's (or
// the card's period's) depreciation by its method (Depreciation.h) is a debit on its expense
// account ZO, with the memo of the month's run, and a credit on its accumulated-depreciation
// account MO whose memo also names the card (CardMemo.h), so that the ledger keeps what each card
// was charged. A card is never charged past its cost less residual value less its own
// accumulated depreciation (OwnDepreciation.h). Each card charged nothing or less than its method
// gives says why, and each whose accumulated depreciation rests on a share of what its account's
// records do not tell says so, so that the user knows what to put right. A month is charged once:
// its voucher is known by its memos.
//
//   if (DepreciationCharged("03", db)) ... ask before a second run
//   CollectDepreciationLines("03", 2007, db, lines, reasons);

#include <QString>
#include <QStringList>

#include "core/data/VoucherRecords.h"

namespace platform::db {
class Database;
}

// TRUE when the voucher month ("03") already has lines of its depreciation voucher, entered or
// posted.
bool DepreciationCharged(const QString& month, platform::db::Database& database);

// Appends the lines of the depreciation of `month` of `year` from every card: the cost is the
// posted balance of the card's account KNO up to the month; the last charge takes exactly what is
// left of the cost less residual value less the card's own accumulated depreciation. Appends one
// reason ("卡片1601：...") for each card that gives no line or less than its method gives, one for
// each card whose accumulated depreciation rests on a share, and one when there is no card.
// Engine errors reach the caller as platform::db::DbException.
void CollectDepreciationLines(const QString& month, int year, platform::db::Database& database,
                              CVoucherLineArray& lines, QStringList& reasons);
