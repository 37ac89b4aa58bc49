/*
 * Opens the card form through the ledger and answers the account browser that comes up meanwhile,
 * clicking the row of the wanted group and then the open button.
 */
#include "tests/assets/support/CardsOpening.h"

#include <gtest/gtest.h>

#include "assets/cards/AstCardDoc.h"
#include "ledger/ZwDataType.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/lists/CCatalogListCtrl.h"

CAstCardDoc* OpenCardsOfGroup(CZwDataType& ledger, const QString& group) {
    CQvDoc* opened = nullptr;
    WithModalDialog([&] { opened = ledger.OpenForm(CAstCardDoc::kTemplateNo, 0, {}); },
                    [&](QWidget* window) {
                        auto* browser = dynamic_cast<CAccountDlg*>(window);
                        ASSERT_NE(browser, nullptr);
                        // The code in column 0 must match exactly, so asking for 161 does not
                        // click 1610.
                        auto& accounts = browser->GetList();
                        for (int row = 0; row < accounts.GetItemCount(); ++row)
                            if (accounts.GetItemText(row, 0) == group) ClickRow(accounts, row);
                        ClickButton(window, CAccountDlg::kOpen);
                    });
    // Null both when OpenForm gave nothing and when it gave another kind of document.
    return dynamic_cast<CAstCardDoc*>(opened);
}
