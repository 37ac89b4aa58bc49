/*
 * Builds the shared menu entries and nothing more: the view that owns the menu must register
 * handlers for these four command ids, as the balances view does in its constructor.
 */
#include "books/common/AccountLevelItems.h"

#include "books/BooksCommands.h"
#include "forms/view/ContextMenuItems.h"
#include "ui/frames/CommandIds.h"

namespace account_levels {

void AddItems(ContextMenuItems& items, const QString& subAccountsCaption) {
    items.Add(ui::ID_LIST_DOWN, subAccountsCaption);
    items.Add(ui::ID_LIST_UP, QStringLiteral("后退"));
    items.AddSeparator();
    items.AddOption(books::ID_NEXT_LEVEL, QStringLiteral("下级同级账户"));
    items.AddOption(books::ID_ALL_LEVELS, QStringLiteral("所有下级账户"));
    items.AddSeparator();
}

}  // namespace account_levels
