/*
 * Shows one operator's rights in one module as rows with ticks and writes a changed tick to the
 * database before accepting it. The setters only keep their values; nothing on screen changes
 * until Fill is called. Fill also records the code and name of each row, and OnListCheckChanging
 * uses them to find the right a row stands for.
 */
#include "shell/operators/RightListCtrl.h"

#include <QMenu>

#include "shell/app/SystemCommands.h"
#include "shell/operators/OperatorChanges.h"
#include "shell/operators/OperatorRecord.h"
#include "ui/dialogs/EngineErrorStop.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

CRightListCtrl::CRightListCtrl(platform::db::Database& database, QWidget* parent)
    : CQvListCtrl(parent), m_database(database) {
    ListCommands().On(shell::ID_TOGGLE_RIGHTS, [this] { ToggleRights(); });
}

void CRightListCtrl::SetModules(const QStringList& moduleCodes) {
    m_moduleCodes = moduleCodes;
}

void CRightListCtrl::SetRights(const CTextArray& codes, const CTextArray& names) {
    m_codes = codes;
    m_names = names;
}

void CRightListCtrl::Fill() {
    // While this is set, OnListCheckChanging accepts a tick without writing it, so showing a right
    // does not grant it again.
    m_filling = true;
    DeleteAllItems();
    m_shownCodes.clear();
    m_shownNames.clear();
    // Code, name and row are appended together, which keeps the row number equal to the index in
    // m_shownCodes.
    const auto show = [this](int index, bool ticked) {
        m_shownCodes.append(m_codes.GetAt(index));
        m_shownNames.append(m_names.GetAt(index));
        ListControl::SetItemCheck(AppendRow({m_names.GetAt(index)}), ticked);
    };
    if (m_operatorNo == kAdministratorNo) {
        // The administrator's one row is entry 0 of the right list, ticked without looking into
        // PWR.
        if (m_codes.GetSize() > 0) show(0, true);
    } else {
        const QString module = m_moduleCodes.value(m_tab);
        // Starts at 1 because entry 0 is the administrator's. With module "03", only codes
        // beginning with "03" are shown, at the cost of one count query each.
        for (int i = 1; i < m_codes.GetSize(); ++i)
            if (m_codes.GetAt(i).startsWith(module))
                show(i, CountOperatorRight(m_operatorNo, m_codes.GetAt(i), m_database) > 0);
    }
    m_filling = false;
}

void CRightListCtrl::CustomizeContextMenu(QMenu& menu) {
    // Inserted while the Cut command is still in the menu, as its place is given by that command;
    // the loop below then removes Cut.
    ui::InsertMenuCommand(menu, ui::ID_EDIT_CUT, shell::ID_TOGGLE_RIGHTS,
                          QStringLiteral("收授操作权"));
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_OPEN, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE,
                   ui::ID_EDIT_CUT, ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
    for (int i = 0; i < menu.actions().size(); ++i)
        if (menu.actions()[i]->isSeparator()) {
            // Only the first separator goes; the loop ends at once because the later indexes have
            // shifted.
            ui::RemoveMenuItemAt(menu, i);
            break;
        }
}

bool CRightListCtrl::IsCommandSupported(int id) {
    return id != shell::ID_TOGGLE_RIGHTS || GetFirstSelected() >= 0;
}

void CRightListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds.append(615);
}

void CRightListCtrl::ToggleRights() {
    QList<int> rows;
    GetSelectedIndices(rows);
    // Each row is inverted by itself: of two selected rows, one ticked and one not, the ticks
    // change places if both changes are accepted.
    for (int row : rows) ListControl::SetItemCheck(row, !ListControl::GetItemCheck(row));
}

bool CRightListCtrl::OnListCheckChanging(int row, bool ticked) {
    if (m_filling) return true;
    // The administrator's tick and rows without a recorded code are refused before any write.
    if (m_operatorNo == kAdministratorNo || row < 0 || row >= m_shownCodes.size()) return false;
    return ui::IsStored(ui::ChangeOrTellWhatIsStored(
        [&] {
            SetOperatorRight(m_database, m_operatorNo, m_shownCodes[row], m_shownNames[row],
                             ticked);
        },
        [&] {
            // Any number of rows above 0 means the right is held. After a revoke, ticked is false
            // and a count of 0 gives false == false, so the change counts as stored.
            return (CountOperatorRight(m_operatorNo, m_shownCodes[row], m_database) > 0) == ticked;
        }));
}
