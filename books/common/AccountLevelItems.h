#pragma once
// The context-menu items the account lists share that go down into an account's sub-accounts
// and back up, and choose how deep the list goes: the direct sub-accounts of the account shown,
// or every level below it.

#include <QString>

class ContextMenuItems;

namespace account_levels {

// Sub-accounts (its caption differs from list to list) and back, then the two level options,
// each pair closed by a separator.
void AddItems(ContextMenuItems& items, const QString& subAccountsCaption);

}  // namespace account_levels
