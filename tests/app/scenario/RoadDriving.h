#pragma once
// The moves a newcomer makes on the README's roads, as a person makes them: a tab of the module
// bar clicked, a form's row clicked in its list, a login through 文件 → 操作环境注册, a folder
// typed into the folder browser, and a right click in a form window's grid whose popup item opens
// a modal dialog.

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

}  // namespace scenario
