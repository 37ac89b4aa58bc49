/*
 * Reduces the list's context menu to what suits carrying items forward and supplies the row icons.
 */
#include "shell/yearfiles/CarryForwardListCtrl.h"

#include <QAction>
#include <QMenu>

#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

void CCarryForwardListCtrl::CustomizeContextMenu(QMenu& menu) {
    if (QAction* open = ui::FindMenuCommand(menu, ui::ID_LIST_OPEN))
        open->setText(QStringLiteral("结转"));
    for (int id : {ui::ID_LIST_NEW, ui::ID_LIST_MODIFY, ui::ID_LIST_DELETE, ui::ID_EDIT_CUT,
                   ui::ID_EDIT_COPY, ui::ID_EDIT_PASTE})
        ui::RemoveMenuCommand(menu, id);
}

void CCarryForwardListCtrl::GetItemIcons(QList<unsigned>& iconIds) {
    // The order matches the image numbers kEmptyImage (0) and kFilledImage (1) that the rows are
    // given.
    iconIds.append({kEmptyIconId, kFilledIconId});
}
