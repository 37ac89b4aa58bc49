/*
 * Registers the card document and the depreciation run, then hands CarryCardOpenings to the
 * year-end carry-forward as a callback.
 */
#include "assets/AssetsModule.h"

#include "assets/cards/AstCardDoc.h"
#include "assets/depreciation/CardOpenings.h"
#include "assets/depreciation/dialogs/DepreciationDlg.h"
#include "ledger/carryforward/AssetCardOpenings.h"

void InstallFixedAssets() {
    InstallAssetCards();
    InstallDepreciation();
    InstallAssetCardOpenings(CarryCardOpenings);
}
