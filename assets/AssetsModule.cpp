#include "assets/AssetsModule.h"

#include "assets/depreciation/DepreciationDlg.h"

void InstallFixedAssets() {
    InstallDepreciation();
}
