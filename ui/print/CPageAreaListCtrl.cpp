/*
 * Strips the stock list's commands that make no sense for fixed page areas and routes opening and
 * modifying to the one callback given at construction, which edits the selected area.
 */
#include "ui/print/CPageAreaListCtrl.h"

#include <QMenu>

#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

namespace {

// The commands the page areas have no use for.
constexpr int kRefused[] = {ui::ID_LIST_NEW,  ui::ID_LIST_DELETE, ui::ID_EDIT_CUT,
                            ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE,  ui::ID_EDIT_SELECT_ALL};

}  // namespace

CPageAreaListCtrl::CPageAreaListCtrl(std::function<void()> editArea, QWidget* parent)
    : CQvListCtrl(parent), m_editArea(std::move(editArea)) {}

// Menu and command check share kRefused, so an id added there leaves both.
void CPageAreaListCtrl::CustomizeContextMenu(QMenu& menu) {
    for (int id : kRefused) ui::RemoveMenuCommand(menu, id);
}

bool CPageAreaListCtrl::IsCommandSupported(int id) {
    for (int refused : kRefused)
        if (id == refused) return false;
    return true;
}

void CPageAreaListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    iconIds.append(kAreaIconId);
}

void CPageAreaListCtrl::OnOpen() {
    OnModify();
}

void CPageAreaListCtrl::OnModify() {
    // An empty callback makes opening a row do nothing.
    if (m_editArea) m_editArea();
}
