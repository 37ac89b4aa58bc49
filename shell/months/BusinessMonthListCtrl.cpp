/*
 * Shows the calendar of the year file and passes date changes on to SetBusinessMonthValue. Reload
 * fills the item array and the visible rows in the same order, so one row index serves both.
 * Modify and open both end in the handler that the owner installs; without a handler they do
 * nothing.
 */
#include "shell/months/BusinessMonthListCtrl.h"

#include <QMenu>

#include "core/months/BusinessMonths.h"
#include "shell/months/BusinessMonthChange.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

namespace {

// Twelve month starts and the year end.

}  // namespace

CBusinessMonthListCtrl::CBusinessMonthListCtrl(platform::db::Database& database, int year,
                                               QWidget* parent)
    : CQvListCtrl(parent), m_database(database), m_year(year) {}

void CBusinessMonthListCtrl::Reload() {
    LoadBusinessMonths(m_items, m_database);
    // Surplus rows are dropped here, which also keeps them out of the comparison with neighbouring
    // dates.
    if (m_items.GetSize() > kCalendarRows) m_items.SetSize(kCalendarRows);
    DeleteAllItems();
    for (int i = 0; i < m_items.GetSize(); ++i) AppendRow({m_items[i].CsNa, m_items[i].CsVal});
}

bool CBusinessMonthListCtrl::SetValue(int row, const QString& value) {
    if (!SetBusinessMonthValue(m_database, m_year, m_items, row, value)) return false;
    // The item in m_items already holds the new date at this point; only the visible cell is left
    // to update.
    SetItemText(row, 1, value);
    return true;
}

void CBusinessMonthListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : {ui::ID_LIST_OPEN, ui::ID_LIST_NEW, ui::ID_LIST_DELETE, ui::ID_EDIT_COPY,
                   ui::ID_EDIT_CUT, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
    // Removed by position, so this has to follow the removals above, which shift the items.
    ui::RemoveMenuItemAt(menu, 1);
}

bool CBusinessMonthListCtrl::IsCommandSupported(int id) {
    if (id == ui::ID_LIST_MODIFY || id == ui::ID_LIST_OPEN) return GetSelectedCount() == 1;
    return true;
}

void CBusinessMonthListCtrl::OnOpen() {
    OnModify();
}

void CBusinessMonthListCtrl::OnModify() {
    if (GetSelectedCount() == 1 && m_onModify) m_onModify();
}
