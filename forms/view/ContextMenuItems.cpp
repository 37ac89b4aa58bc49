#include "forms/view/ContextMenuItems.h"

#include <QMenu>

#include "forms/view/CSecondView.h"
#include "ui/frames/CommandIds.h"
#include "ui/lists/ListMenus.h"

void ContextMenuItems::Add(int id, const QString& text) {
    ui::InsertMenuCommand(m_menu, ui::ID_EDIT_CUT, id, text);
}

void ContextMenuItems::AddOption(int id, const QString& text) {
    ui::InsertMenuCommand(m_menu, ui::ID_EDIT_CUT, id, text)->setCheckable(true);
}

void ContextMenuItems::AddSeparator() {
    ui::InsertMenuCommand(m_menu, ui::ID_EDIT_CUT, 0);
}

void ContextMenuItems::AddBeforeSelectAll(int id, const QString& text) {
    ui::InsertMenuCommand(m_menu, ui::ID_EDIT_SELECT_ALL, id, text);
}
