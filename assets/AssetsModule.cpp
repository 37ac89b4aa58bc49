#include "assets/AssetsModule.h"

#include "assets/cards/AstCardDoc.h"
#include "assets/depreciation/dialogs/DepreciationDlg.h"

void InstallFixedAssets() {
    InstallAssetCards();
    InstallDepreciation();
}
