/*
 * Shows the operators and carries out the new, modify and delete commands on them. Reload fills
 * m_operators and the visible rows in the same order, so a row index is valid for both. Each
 * stored change is followed by a Reload and a fresh selection, because the old rows are gone by
 * then. GetOperator returns a pointer into m_operators that a reload invalidates, which is why the
 * commands copy the record before they work with it.
 */
#include "shell/operators/OperatorListCtrl.h"

#include "platform/app/Message.h"
#include "shell/app/SystemApp.h"
#include "shell/operators/OperatorChanges.h"
#include "shell/operators/OperatorEditDlg.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

using platform::app::IDOK;

COperatorListCtrl::COperatorListCtrl(platform::db::Database& database, QWidget* parent)
    : CQvListCtrl(parent), m_database(database) {}

void COperatorListCtrl::Reload() {
    // LoadOperators appends, so without this the operators would be listed twice after a second
    // load.
    m_operators.RemoveAll();
    LoadOperators(m_operators, m_database, true);
    DeleteAllItems();
    for (int i = 0; i < m_operators.GetSize(); ++i)
        AppendRow({m_operators[i].number, m_operators[i].name}, 0);
}

const OperatorRecord* COperatorListCtrl::GetOperator(int row) const {
    return row >= 0 && row < m_operators.GetSize() ? &m_operators[row] : nullptr;
}

// Clears the old selection first, because modify and delete require exactly one selected row.
void COperatorListCtrl::SelectOperator(const QString& number) {
    ClearSelection();
    SelectItemByText(number);
}

void COperatorListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
}

bool COperatorListCtrl::IsCommandSupported(int id) {
    switch (id) {
        case ui::ID_LIST_OPEN:
        case ui::ID_LIST_MODIFY:
            return GetSelectedCount() == 1;
        case ui::ID_LIST_DELETE:
            // The pointer needs no null check here: the count is tested first, and a selected row
            // has its entry in m_operators.
            return GetSelectedCount() == 1 &&
                   GetOperator(GetFirstSelected())->number != kAdministratorNo;
        default:
            return true;
    }
}

void COperatorListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds.append(614);
}

void COperatorListCtrl::OnNew() {
    // The selected operator, or the last one when none is selected, supplies the name the dialog
    // starts with. In an empty list GetOperator gets -1 and returns null, and the name stays
    // empty.
    const int selected = GetFirstSelected();
    OperatorRecord pattern;
    if (const OperatorRecord* row = GetOperator(selected >= 0 ? selected : GetItemCount() - 1))
        pattern = *row;
    // The dialog comes back for the next operator until it is cancelled.
    for (;;) {
        // The number is proposed anew in each round from the reloaded array: once 105 is stored as
        // the highest number, the next round offers 106.
        COperatorEditDlg dialog(m_database, ProposeOperatorNumber(m_operators), pattern.name, true,
                                window());
        if (dialog.DoModal() != IDOK) return;
        Reload();
        SelectOperator(dialog.GetNumber());
        pattern.number = dialog.GetNumber();
        pattern.name = dialog.GetName();
    }
}

void COperatorListCtrl::OnOpen() {
    OnModify();
}

void COperatorListCtrl::OnModify() {
    if (GetSelectedCount() != 1) return;
    const OperatorRecord current = *GetOperator(GetFirstSelected());
    COperatorEditDlg dialog(m_database, current.number, current.name, false, window());
    if (dialog.DoModal() != IDOK) return;
    // Nothing was written in this case, so the session and the list are already up to date.
    if (dialog.GetNumber() == current.number && dialog.GetName() == current.name) return;
    // The logged-in operator's name shows in the log and the window titles.
    CSystemApp* app = AfxGetApp();
    if (app && current.number == app->GetSession().GetOperatorNo())
        app->GetSession().SetOperatorName(dialog.GetName());
    Reload();
    SelectOperator(dialog.GetNumber());
}

void COperatorListCtrl::OnDelete() {
    const int row = GetFirstSelected();
    // Stops when nothing is selected (-1) and also for the first row, the administrator's place in
    // a list sorted by number. The number itself is tested below as well.
    if (row <= 0 || GetSelectedCount() != 1) return;
    const OperatorRecord removed = *GetOperator(row);
    if (removed.number == kAdministratorNo) return;
    CSystemApp* app = AfxGetApp();
    bool referenced = false;
    // The references are checked before anything is deleted, and an engine error during the check
    // ends the command with the operator still in place.
    if (!ui::StopOnEngineError([&] {
            referenced = app && !app->IsKeyUnreferenced(m_database, QStringLiteral("OPR"),
                                                        removed.number, nullptr);
        }))
        return;
    if (referenced)
        return void(platform::app::Message(QStringLiteral("该操作员已有操作记录，不能删除！"),
                                           QString(), platform::app::MB_OK,
                                           platform::app::MB_ICONSTOP));
    const ui::ChangeOutcome deleted = ui::ChangeOrTellWhatIsStored(
        [&] { DeleteOperator(m_database, removed.number, removed.name); },
        [&] {
            OperatorRecord still;
            // The deletion counts as done once the number can no longer be loaded.
            return !LoadOperator(removed.number, still, m_database);
        });
    if (!ui::IsStored(deleted)) return;
    Reload();
    // Selects the row that moved into the gap, or the new last row: after deleting row 4 of rows 0
    // to 4, the minimum of 4 and 3 selects row 3.
    SetItemSelected(std::min(row, GetItemCount() - 1), true);
    SetItemFocused(std::min(row, GetItemCount() - 1), true);
}
