/*
 * Fills three shared tables, and the account picker of the entry type editor, with lambdas that
 * open the ledger's dialogs or call its voucher functions. The tables come by reference and are
 * changed in place, so the entries work only after InstallLedgerDialogs has run. The lambdas
 * capture nothing and build their dialog on the stack for one modal call. The pickers return false
 * unless the dialog ends with IDOK, and touch the caller's variables only after that.
 */
#include "ledger/module/LedgerDialogs.h"

#include <QApplication>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/categories/dialogs/VoucherCategoryDlg.h"
#include "ledger/currencies/dialogs/CurrencyDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeDlg.h"
#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "ledger/monthclose/dialogs/MonthCloseDlg.h"
#include "ledger/templates/EntryTemplateDlg.h"
#include "ledger/vouchers/VoucherSave.h"
#include "ledger/vouchers/VoucherStore.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SettingsDialogs.h"
#include "shell/makevoucher/VoucherMaking.h"

void InstallLedgerDialogs() {
    SettingsDialogs& dialogs = GetSettingsDialogs();
    // Opens the chart in choose mode 0 with no starting code. Nothing is handed back, so the
    // result of DoModal is dropped.
    dialogs.accounts = [](int ledgerKind, platform::db::Database& database, bool openingBalances) {
        CAccountDlg dialog(ChartOfLedgerFlag(ledgerKind), &database, 0, {}, false, openingBalances,
                           0, 1, 0, 0);
        dialog.DoModal();
    };
    dialogs.monthClose = [](platform::db::Database& database) {
        CMonthCloseDlg(database).DoModal();
    };
    dialogs.voucherCategories = [](platform::db::Database& database) {
        CVoucherCategoryDlg(database).DoModal();
    };
    dialogs.currencies = [](platform::db::Database& database) { CCurrencyDlg(database).DoModal(); };
    dialogs.entryTypes = [](platform::db::Database& database) {
        CEntryTypeDlg(database).DoModal();
    };
    // A nonzero chooseFlag of whatever value becomes true. The parent is whichever window is
    // active at the moment of the call, which may be none.
    dialogs.entryTemplates = [](platform::db::Database& database, int chooseFlag) {
        CEntryTemplateDlg(database, chooseFlag != 0, QApplication::activeWindow()).DoModal();
    };
    // The entry types' "..." picks general-ledger accounts, several at once.
    CEntryTypeEditDlg::SetAccountPicker(
        [](platform::db::Database& database, QWidget* parent, QStringList& codes) {
            CAccountDlg pick(AccountChart::kGeneralLedger, &database, 2, {}, false, false, 0, 1, 0,
                             0, parent);
            // Has to be set before DoModal, which returns only once the user has finished
            // choosing. IDOK with nothing selected empties `codes` and still counts as no choice.
            pick.SetSeveralAccounts(true);
            if (pick.DoModal() != platform::app::IDOK) return false;
            codes = pick.GetSelectedCodes();
            return !codes.isEmpty();
        });
    // The other modules pick accounts and take the books' query conditions through the shell.
    AccountDialogs& accounts = GetAccountDialogs();
    // `code` works both ways: its text is the dialog's starting code, and after IDOK it holds the
    // chosen one. After a cancel the caller still has the text it passed in.
    accounts.choose = [](int ledgerKind, platform::db::Database* database, int chooseMode,
                         QString& code, QWidget* parent, StartCode start) {
        CAccountDlg dialog(ChartOfLedgerFlag(ledgerKind), database, chooseMode, code, false, false,
                           0, 1, 0, 0, parent);
        dialog.SetStartCodeProposed(start == StartCode::kProposed);
        if (dialog.DoModal() != platform::app::IDOK) return false;
        code = dialog.GetChosenCode();
        return true;
    };
    // One query record carries the proposals in and the answers out. The account text, both flags,
    // multiColumn and hideEmpty go both ways; severalAccounts and period are only read;
    // startMonth, endMonth and selectedCodes are only written. A new condition needs its line on
    // each side of DoModal, or the user's answer is lost.
    accounts.queryBook = [](int ledgerKind, platform::db::Database* database,
                            AccountBookQuery& query, QWidget* parent) {
        CAccountDlg dialog(ChartOfLedgerFlag(ledgerKind), database, 3, query.account, true, false,
                           query.flagA, query.flagB, query.multiColumn, query.hideEmpty, parent);
        dialog.SetSeveralAccounts(query.severalAccounts);
        dialog.SetQueryPeriod(query.period);
        if (dialog.DoModal() != platform::app::IDOK) return false;
        query.account = dialog.GetCurrentAccountText();
        query.startMonth = dialog.GetStartMonth();
        query.endMonth = dialog.GetEndMonth();
        query.flagA = dialog.GetFlagA();
        query.flagB = dialog.GetFlagB();
        query.multiColumn = dialog.GetMultiColumn();
        query.hideEmpty = dialog.GetHideEmpty();
        query.selectedCodes = dialog.GetSelectedCodes();
        return true;
    };
    // The make-voucher dialog (the depreciation run) numbers, checks and stores by the ledger.
    VoucherMaking& making = GetVoucherMaking();
    making.nextNumber = NextVoucherNumber;
    making.categoryOf = CategoryOfVoucherNumber;
    making.accountRows = [](const QString& code, platform::db::Database& database) {
        // The condition's SQL text and its bound values belong together: the placeholders in `sql`
        // are filled from `values`, so both must come from the same SqlCondition.
        const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
        return int(QuerySingleLong(database, "Select Count(*) From SUBT Where " + subtree.sql,
                                   subtree.values));
    };
    // Only the header and lines are filled in; the other fields of VoucherSave keep their
    // defaults. The session is looked up from the database given, and just the text of the save's
    // result goes back to the dialog.
    making.save = [](const VoucherHeaderRecord& header, const CVoucherLineArray& lines,
                     platform::db::Database& database) {
        VoucherSave save;
        save.header = header;
        save.lines = lines;
        return SaveVoucher(save, SessionOf(database)).text;
    };
    making.holds = HoldsVoucher;
}
