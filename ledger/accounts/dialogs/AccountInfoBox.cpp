/*
 * Looks an account code up through CZwSubt and turns the subtree count into list lines: below 1
 * there is no such account, 1 is a lowest-level account, and above 1 has sub-accounts.
 */
#include "ledger/accounts/dialogs/AccountInfoBox.h"

#include <QApplication>
#include <QListWidget>

#include "ledger/accounts/ZwSubt.h"

void FillAccountInfoBox(QListWidget& box, const QString& code, platform::db::Database* database,
                        AccountInfoSound sound) {
    box.clear();
    if (code.isEmpty() || !database) return;
    CZwSubt account(1);
    account.SetCode(code);
    QString fullName;
    CTextArray codes;
    CTextArray names;
    const int subtree = account.GetFullName(*database, fullName, codes, names);
    if (subtree != 1 && sound == AccountInfoSound::kBeepUnlessLowest) QApplication::beep();
    if (subtree < 1) {
        box.addItem(QStringLiteral("科目：%1 不存在！").arg(code));
        return;
    }
    if (subtree > 1) box.addItem(QStringLiteral("科目：%1 非最低级！").arg(code));
    box.addItem(QStringLiteral("代码：") + code);
    box.addItem(QStringLiteral("名称：") + fullName);
    // The level is padded to three places on the right, so index 0 gives "1  级：" and the names
    // line up.
    for (int i = 0; i < names.GetSize(); ++i)
        box.addItem(QStringLiteral("%1级：%2").arg(i + 1, -3).arg(names[i]));
}
