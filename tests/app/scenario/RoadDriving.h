#pragma once
// The moves a newcomer makes on the README's roads, as a person makes them: a tab of the module
// bar clicked, a form's row clicked in its list, a login through 文件 → 操作环境注册, a folder
// typed into the folder browser, a right click in a form window's grid whose popup item opens
// a modal dialog, and the administrator's year end: the new year's file made, logged into and
// filled from the old year through 系统 → 年末转账.

#include <QString>
#include <Qt>
#include <functional>

class Scenario;
class QWidget;
namespace ui {
class ListControl;
}

namespace scenario {

// Clicks the module bar's tab of the module, then the row of the form (as its list names it):
// the module's form list with that row selected; null (with a test failure) when there is none.
ui::ListControl* ClickFormRow(Scenario& scenario, int moduleNo, const QString& form);

// 文件 → 操作环境注册, the operator chosen in the login dialog and its OK; the year file stays the
// open one. False (with a test failure) when the session did not change to him.
bool LogInByMenu(Scenario& scenario, const QString& operatorNo);

// The folder browser (浏览) answered by keys: the folder typed over the text of its path field
// (Ctrl+A, the text), then Enter.
void TypeFolderAndEnter(QWidget* browser, const QString& folder);

// Alt and the letter pressed in the window, made active first: the button whose text carries
// the letter.
void PressAlt(QWidget* window, Qt::Key letter);

// A right click at the centre of the widget; the popup item with the command id is chosen and the
// modal dialog it opens (when `drive` is given) is handed to `drive`.
void ChooseFromContextMenu(QWidget* widget, int command,
                           const std::function<void(QWidget*)>& drive = {});

// A right click at the centre of the widget: whether the popup's item with the command id is
// enabled; the popup is closed again. False (with a test failure) when the popup has no such item.
bool IsContextMenuItemEnabled(QWidget* widget, int command);

// 系统 → 建立新年度数据文件: the folder, the year, Alt+N, 是 and 确定 to its two messages, Alt+X.
void MakeYearFileByMenu(Scenario& scenario, const QString& folder, int year);

// 文件 → 操作环境注册 into the year file of the account set, as 101.
void LogIntoYearByMenu(Scenario& scenario, int year, const QString& folder);

// 系统 → 年末转账 in the open year: the dialog names `previousYear`, the list is clicked, Ctrl+A
// selects every item, Alt+S carries them, "结转完毕！" is answered, Alt+X closes the dialog.
void CarryEveryItemForwardByMenu(Scenario& scenario, const QString& previousYear);

}  // namespace scenario
