#pragma once
// The fixed-asset cards and their depreciation run install themselves into the general ledger at
// start-up: the Settings opener of the depreciation run (command 43714) and the cards' openings
// the year-end carry-forward writes.

void InstallFixedAssets();
