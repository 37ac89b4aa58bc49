#include "app/ProductModules.h"

#include <memory>

#include "assets/AssetsModule.h"
#include "books/BooksModule.h"
#include "business/module/BusinessModule.h"
#include "forms/log/QvLogDoc.h"
#include "forms/savetext/SaveAsTextSheet.h"
#include "ledger/ZwDataType.h"
#include "ledger/module/LedgerDialogs.h"
#include "ledger/summary/QvzwpzAllDoc.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "report/BbDataType.h"
#include "single/XmDataType.h"

void InstallProductModules() {
    // The operation-log viewer (system menu "查看日志 ...") and the forms' save as text.
    InstallLogViewer();
    InstallSaveAsText();
    InstallLedgerDialogs();
    // The ledger's voucher entry and voucher summary.
    InstallVoucherEntry();
    InstallVoucherSummary();
    // The account books and ledger reports the general ledger's templates show.
    InstallBooks();
    // The fixed-asset cards (template 111) and the depreciation run.
    InstallFixedAssets();
    // The voucher generator, behind the links of generated vouchers.
    InstallVoucherGenerator();
}

std::vector<DataTypeFactory> ProductModuleFactories() {
    return {[] { return std::make_unique<CZwDataType>(); },
            [] { return std::make_unique<CXmDataType>(); },
            [] { return std::make_unique<CBbDataType>(); }};
}
