#pragma once
// The year-end carry-forward of the fixed-asset cards: each card the new year holds opens it with
// what it had accumulated by the old year's end, so that the new year's records tell each card's
// own from the start (OwnDepreciation.h).
//
//   CarryCardOpenings(previousYear, openYear);
//
// Engine errors reach the caller as platform::db::DbException.

namespace platform::db {
class Database;
}

// Writes into `my` of each card of the target that the source holds too the card's own
// accumulated depreciation from every posted line of the source, to the cent. Cards the source
// lacks keep theirs.
void CarryCardOpenings(platform::db::Database& source, platform::db::Database& target);
