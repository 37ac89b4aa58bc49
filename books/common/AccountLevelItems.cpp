#include "books/common/AccountLevelItems.h"

#include "forms/view/ContextMenuItems.h"

namespace account_levels {

void AddItems(ContextMenuItems& items, const QString& subAccountsCaption) {
    items.Add(kSubAccounts, subAccountsCaption);
    items.Add(kBack, QStringLiteral("后退"));
    items.AddSeparator();
    items.AddOption(kNextLevel, QStringLiteral("下级同级账户"));
    items.AddOption(kAllLevels, QStringLiteral("所有下级账户"));
    items.AddSeparator();
}

}  // namespace account_levels
