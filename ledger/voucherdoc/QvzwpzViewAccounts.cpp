// The account dialog from the voucher: F2 or Enter in an account cell chooses the account of the
// row; anywhere else the dialog maintains the chart.

#include "forms/view/FormRegions.h"
#include "ledger/accounts/ZwSubt.h"
#include "ledger/accounts/dialogs/AccountDlg.h"
#include "ledger/voucherdoc/QvzwpzDoc.h"
#include "ledger/voucherdoc/QvzwpzView.h"
#include "platform/app/MessageCodes.h"

namespace {}  // namespace

// One dialog serves two purposes. On an account cell of an editable voucher it opens with the
// row's present code and returns a choice; anywhere else it opens with no starting code and its
// result is dropped.
void CQvzwpzView::OnAccounts() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase) return;
    // A copy, so the chosen code goes back to the cell the dialog was opened for.
    const CellPos cell = m_current;
    const bool choosing = cell.region == kText && !doc->UpdateReadOnly() &&
                          FieldOf(cell.column) == CQvzwpzDoc::kAccountField &&
                          cell.row < doc->GetRowCount();
    const QString start = choosing ? doc->Cell(cell.row, CQvzwpzDoc::kAccountField) : QString();
    CAccountDlg dialog(AccountChart::kGeneralLedger, doc->m_pDatabase, choosing ? 1 : 0, start,
                       false, false, 0, 1, 0, 0, this);
    if (dialog.DoModal() != platform::app::IDOK || !choosing) return;
    const QString code = dialog.GetChosenCode();
    SetCellText(cell.row, cell.column, kText, code);
    // Storing the text does not run the reactions to a new account, so the code is also passed on
    // as an edit.
    OnCellEdited(code, cell.row, cell.column, kText);
    SetCurrentCell(cell.row, cell.column, 0, kText);
    ReloadCurrentCell();
    SetEdited(true);
    update();
}

// Returns 1 once the dialog has been shown and 0 when no lookup was needed. A code that loads an
// account needs none; an empty or unknown one opens the dialog.
int CQvzwpzView::LookupCurrentCell() {
    CQvzwpzDoc* doc = VoucherDocument();
    if (!doc || !doc->m_pDatabase || m_current.region != kText ||
        FieldOf(m_current.column) != CQvzwpzDoc::kAccountField)
        return 0;
    const QString code = doc->Cell(m_current.row, CQvzwpzDoc::kAccountField);
    if (!code.isEmpty()) {
        CZwSubt account(1);
        account.SetCode(code);
        if (account.LoadFirst(*doc->m_pDatabase, CQvData::kWhereSubtree, false) == 1) return 0;
    }
    OnAccounts();
    return 1;
}
