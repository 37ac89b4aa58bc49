#pragma once
// The fixed-asset cards carried into a new year (the table group "固定资产") open it with what
// each had accumulated by the old year's end. How that figure is reckoned belongs to the
// fixed-asset module, which is built above the ledger and installs it at start-up; until then the
// cards are carried without it.
//
//   InstallAssetCardOpenings([](Database& source, Database& target) { ... });
//   if (const AssetCardOpenings& write = GetAssetCardOpenings()) write(previous, open);
//
// The writer runs inside the carry-forward's transaction on the target; its engine errors end
// the carry-forward with platform::db::DbException.

#include <functional>

namespace platform::db {
class Database;
}

// Writes into each card of the target that the source holds too its accumulated depreciation at
// the source year's end.
using AssetCardOpenings =
    std::function<void(platform::db::Database& source, platform::db::Database& target)>;

void InstallAssetCardOpenings(AssetCardOpenings write);
const AssetCardOpenings& GetAssetCardOpenings();
