#pragma once
// The information bar's account box, as the voucher window and the voucher summary fill it for the
// account of the cell entered: "代码：" and the code, "名称：" and the full name (the names from
// the top level down, joined by "/"), and one line "%-3d级：" per level with that level's own name.
// A code without an account gives "科目：<code> 不存在！" alone; an account with sub-accounts first
// says "科目：<code> 非最低级！".
//
//   FillAccountInfoBox(*box, "1002", &database, AccountInfoSound::kBeepUnlessLowest);

#include <QString>

class QListWidget;

namespace platform::db {
class Database;
}

enum class AccountInfoSound {
    kSilent,
    // A beep when the code names no account or one with sub-accounts.
    kBeepUnlessLowest,
};

// Empties the box; then, for a code and a year data file, describes the general ledger's account.
void FillAccountInfoBox(QListWidget& box, const QString& code, platform::db::Database* database,
                        AccountInfoSound sound);
