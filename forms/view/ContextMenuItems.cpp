#include "forms/view/ContextMenuItems.h"

#include <QMenu>

#include "forms/view/CSecondView.h"
#include "ui/lists/ListMenus.h"

void ContextMenuItems::Add(int id, const QString& text) {
    ui::InsertMenuCommand(m_menu, CQvFormView::kCutCommand, id, text);
}

void ContextMenuItems::AddOption(int id, const QString& text) {
    ui::InsertMenuCommand(m_menu, CQvFormView::kCutCommand, id, text)->setCheckable(true);
}

void ContextMenuItems::AddSeparator() {
    ui::InsertMenuCommand(m_menu, CQvFormView::kCutCommand, 0);
}

void ContextMenuItems::AddBeforeSelectAll(int id, const QString& text) {
    ui::InsertMenuCommand(m_menu, CSecondView::kSelectAllCommand, id, text);
}
