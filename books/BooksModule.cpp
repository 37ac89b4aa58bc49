#include "books/BooksModule.h"

#include "books/accountbook/ZwSanLDoc.h"
#include "books/accountlist/ZwSubtPrnDoc.h"
#include "books/balances/ZwFaShengEDoc.h"
#include "books/common/AccountChooser.h"
#include "books/interest/QvxmDoc3.h"
#include "books/search/MarkyDoc.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "platform/app/MessageCodes.h"

void InstallBooks() {
    // "浏览..." of the query dialogs picks any account of the chart from the account dialog.
    SetAccountChooser(
        [](int moduleFlag, platform::db::Database& database, QString& code, QWidget* parent) {
            CAccountDlg dialog(moduleFlag, &database, 3, code, false, false, 0, 1, 0, 0, parent);
            if (dialog.DoModal() != platform::app::IDOK) return false;
            code = dialog.GetChosenCode();
            return true;
        });
    InstallAccountBook();
    InstallBalancesTable();
    InstallRecordSearch();
    InstallAccountList();
    InstallInterestTable();
}
