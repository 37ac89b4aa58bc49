#pragma once
// The year-end carry of the single-entry accounts' open items (single/carried/CarriedItems.h),
// run with the opening balances as the group "单式账账簿余额". The source, the old year's data
// file, is only read; the target is the open new year's.
//
// An account's items are carried when the old year reconciled it: it has a row marked "1" or "2"
// or items carried into it from the year before. An account kept without reconciliation (cash,
// every row "0") carries nothing, or it would take its whole year along. What goes are the
// account's entry rows still marked "0" or "1" and its carried items still open, each with its
// own date, memo, side, amounts and mark. As with the balances, only into an account the new chart
// holds without sub-accounts, and as often as the group is run: each run replaces the account's
// carried items in the target by the old year's open ones, and an item the new year has ticked
// off already keeps its "2" (found by its key, CarriedItemKey, so that the time grows with the
// items, not with their square). An account the target carries items for that the old year no
// longer leaves open loses them.
//
// One transaction on the target; an engine error throws platform::db::DbException and leaves
// the target as it was.

#include "ledger/carryforward/CarryForward.h"

void CarryForwardOpenItems(platform::db::Database& source, platform::db::Database& target,
                           const CarryForwardProgress& progress);
