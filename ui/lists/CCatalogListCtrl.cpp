/*
 * Passes the virtual calls of the base list on to the dialog, which holds the level and the rules.
 * Row transfer goes out and back: the override calls the dialog's hook, whose default calls
 * CopySelectedRows or ReadRows, and these name the base class explicitly to end the round. The
 * dialog pointer is used without a null check, so it must be given and must stay valid as long as
 * the list is used.
 */
#include "ui/lists/CCatalogListCtrl.h"

#include <QMenu>

#include "platform/db/Database.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/CCatalogDlg.h"
#include "ui/lists/ListMenus.h"

using namespace ui;

// Only stores its arguments: CCatalogDlg creates the list in its own initializer list, when the
// hooks of its subclasses cannot be reached yet.
CCatalogListCtrl::CCatalogListCtrl(CCatalogDlg* dialog, platform::db::Database* database,
                                   QWidget* parent)
    : CQvListCtrl(parent), m_dialog(dialog), m_pDatabase(database) {}

QString CCatalogListCtrl::GetSettingsDatabase() {
    return m_pDatabase ? m_pDatabase->Name() : QString();
}

unsigned CCatalogListCtrl::GetClipboardFormat() {
    return m_dialog->GetClipboardFormat();
}

int CCatalogListCtrl::GetColumnFormat(int column) {
    return m_dialog->GetColumnFormat(column);
}

void CCatalogListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    m_dialog->GetItemIcons(iconIds);
}

void CCatalogListCtrl::CustomizeContextMenu(QMenu& menu) {
    // Each insertion goes directly before the cut item, so the order of these calls is the order
    // in the menu.
    InsertMenuCommand(menu, ID_EDIT_CUT, ID_LIST_UP, QStringLiteral("后退(&X)\t←"));
    InsertMenuCommand(menu, ID_EDIT_CUT, ID_LIST_DOWN, QStringLiteral("前进(&I)\t→"));
    InsertMenuCommand(menu, ID_EDIT_CUT, 0);
    m_dialog->CustomizeListMenu(menu);
}

// A case that fails its row or level condition returns before the hook, so a subclass can refuse
// more commands but cannot allow one refused here.
bool CCatalogListCtrl::IsCommandSupported(int id) {
    const int selected = GetSelectedCount();
    switch (id) {
        case ID_LIST_OPEN:
        case ID_LIST_DELETE:
            if (selected < 1) return false;
            break;
        case ID_LIST_MODIFY:
            if (selected != 1) return false;
            break;
        case ID_LIST_UP:
            if (m_dialog->GetCurrentCode().isEmpty()) return false;
            break;
        case ID_LIST_DOWN:
            // The count is tested first, so the row text is read only when there is one selected
            // row. Column 0 must hold the code.
            if (selected != 1 || !m_dialog->HasLowerLevel(GetItemText(GetFirstSelected(), 0))) {
                return false;
            }
            break;
        default:
            break;
    }
    return m_dialog->IsCommandSupported(id);
}

void CCatalogListCtrl::CopyRowsToClipboard(bool cut) {
    m_dialog->CopyRowsToClipboard(cut);
}

int CCatalogListCtrl::ReadClipboardRows(QStringList& rows, bool& cut) {
    return m_dialog->ReadClipboardRows(rows, cut);
}

void CCatalogListCtrl::OnNew() {
    m_dialog->NewItems();
}

void CCatalogListCtrl::OnOpen() {
    m_dialog->OpenItem();
}

void CCatalogListCtrl::OnModify() {
    m_dialog->ModifyItem();
}

void CCatalogListCtrl::OnDelete() {
    m_dialog->DeleteItems();
}

void CCatalogListCtrl::OnCut() {
    if (m_dialog->IsCommandAllowed(ID_EDIT_CUT)) CQvListCtrl::OnCut();
}

void CCatalogListCtrl::OnCopy() {
    if (m_dialog->IsCommandAllowed(ID_EDIT_COPY)) CQvListCtrl::OnCopy();
}

// Unlike cut and copy, this bypasses the base list, because placing rows under the current code is
// the dialog's work.
void CCatalogListCtrl::OnPaste() {
    if (m_dialog->IsCommandAllowed(ID_EDIT_PASTE)) m_dialog->PasteRows();
}

void CCatalogListCtrl::OnUp() {
    m_dialog->GoUp();
}

void CCatalogListCtrl::OnDown() {
    m_dialog->GoDown();
}

bool CCatalogListCtrl::OnListCommand(int id) {
    if (!m_dialog->IsCommandAllowed(id)) return true;  // dropped
    return CQvListCtrl::OnListCommand(id);
}

// The row number is not used; OpenItem works on the selection and does nothing unless exactly one
// row is selected.
void CCatalogListCtrl::OnListDoubleClick(int) {
    if (m_dialog->IsCommandAllowed(ID_LIST_OPEN)) OnOpen();
}
