#pragma once
// The moves of the README's roads in the account dialog 会计科目: an account clicked, its
// sub-accounts entered (进子目), accounts added one after another, and the dialog left.

#include <QString>
#include <functional>
#include <utility>
#include <vector>

class CAccountDlg;
class CQvMainFrm;

namespace scenario {

// 设置 → 会计科目 chosen from the menu; the moves are made in the dialog, which they close.
void InTheChart(CQvMainFrm* main, const std::function<void(CAccountDlg*)>& moves);

// A click on the account's row at the level shown.
void ClickAccount(CAccountDlg* dialog, const QString& code);

// The account clicked, Alt+I: its sub-accounts are shown.
void GoInto(CAccountDlg* dialog, const QString& code);

// Alt+A at the level shown; each account (code, name) typed into the edit dialog, which opens
// again after every Alt+S; Alt+X leaves the last, blank one.
void AddAccounts(CAccountDlg* dialog, const std::vector<std::pair<QString, QString>>& accounts);

// Alt+X until the dialog is closed: 后退 from a sub-level, then 关闭.
void CloseAccountDialog(CAccountDlg* dialog);

}  // namespace scenario
