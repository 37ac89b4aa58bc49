/*
 * Builds the list and tree context menus from tables of command ids and captions, and edits such
 * menus afterwards. The id stored as an action's data links the two halves: lookup, removal by id
 * and enabling read it through MenuCommandOf. Id 0 is reserved, standing for a separator on the
 * way in and for no command on the way out. The create functions hand ownership to the caller
 * through unique_ptr while also giving the menu a parent widget, so the menu must be released
 * before that parent is destroyed.
 */
#include "ui/lists/ListMenus.h"

#include <QMenu>
#include <utility>

#include "ui/frames/CommandIds.h"

namespace ui {
namespace {

using MenuItem = std::pair<int, const char*>;  // id 0: a separator

std::unique_ptr<QMenu> BuildMenu(QWidget* parent, const char* title, int menuId,
                                 std::initializer_list<MenuItem> items) {
    auto menu = std::make_unique<QMenu>(QString::fromUtf8(title), parent);
    menu->setObjectName(QString::number(menuId));
    for (const auto& [id, text] : items) {
        if (id == 0) {
            menu->addSeparator();
        } else {
            // QMenu shows what follows a tab in the text in its shortcut column, so parts such as
            // "Ctrl+N" are only labels here; no shortcut is set on the action.
            menu->addAction(QString::fromUtf8(text))->setData(id);
        }
    }
    return menu;
}

}  // namespace

std::unique_ptr<QMenu> CreateListContextMenu(QWidget* parent) {
    return BuildMenu(parent, "列表框右键菜单", kListMenuId,
                     {
                         {ID_LIST_NEW, "新增(&N)...\tCtrl+N"},
                         {ID_LIST_OPEN, "打开(&O)...\tCtrl+O"},
                         {ID_LIST_MODIFY, "修改(&S)...\tCtrl+M"},
                         {ID_LIST_DELETE, "删除(&R)\tDelete"},
                         {0, nullptr},
                         {ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
                         {ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
                         {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
                         {ID_EDIT_SELECT_ALL, "全选(&A)\tCtrl+A"},
                         {ID_LIST_INVERT_SELECTION, "反向选择(&F)\tCtrl+R"},
                         {ID_EDIT_FIND, "查找(&F)\tCtrl+F"},
                         {ID_EDIT_REPEAT, "查找下一个(&E)\tF3"},
                         {0, nullptr},
                         {ID_HELP_TOPICS, "帮助(&H)\tF1"},
                         {ID_CALCULATOR, "计算器(&B)\tF12"},
                         {0, nullptr},
                         {ID_FILE_PRINT, "打印 ...\tCtrl+P"},
                         {ID_FILE_PAGE_SETUP, "打印页面设置 ..."},
                         {ID_FILE_PRINT_SETUP, "打印机设置 ..."},
                         {0, nullptr},
                         {ID_VIEW_LARGE_ICONS, "大图标(&G)"},
                         {ID_VIEW_SMALL_ICONS, "小图标(&M)"},
                         {ID_VIEW_LIST, "列表(&L)"},
                         {ID_VIEW_DETAILS, "详细资料(&D)"},
                     });
}

std::unique_ptr<QMenu> CreateTreeContextMenu(QWidget* parent) {
    return BuildMenu(parent, "树视右键菜单", kTreeMenuId,
                     {
                         {ID_LIST_NEW, "新增(&N)...\tCtrl+N"},
                         {ID_LIST_OPEN, "打开(&O)...\tCtrl+O"},
                         {ID_LIST_MODIFY, "修改(&S)...\tCtrl+M"},
                         {ID_LIST_DELETE, "删除(&R)\tDelete"},
                         {0, nullptr},
                         {ID_EDIT_CUT, "剪切(&T)\tCtrl+X"},
                         {ID_EDIT_COPY, "复制(&C)\tCtrl+C"},
                         {ID_EDIT_PASTE, "粘贴(&P)\tCtrl+V"},
                         {0, nullptr},
                         {ID_HELP_TOPICS, "帮助(&H)\tF1"},
                         {ID_CALCULATOR, "计算器(&B)\tF12"},
                     });
}

// An action without data also gives 0, because an empty QVariant converts to 0.
int MenuCommandOf(const QAction* action) {
    return action && !action->isSeparator() ? action->data().toInt() : 0;
}

QAction* FindMenuCommand(const QMenu& menu, int id) {
    for (QAction* action : menu.actions()) {
        // Id 0 matches nothing, since separators and items without data all read as 0. Of several
        // items sharing an id, the first is returned.
        if (id != 0 && MenuCommandOf(action) == id) return action;
    }
    return nullptr;
}

QAction* InsertMenuCommand(QMenu& menu, int beforeId, int id, const QString& text) {
    // A null `before` makes QMenu append, which is how an unknown beforeId, or 0, puts the item
    // last.
    QAction* before = FindMenuCommand(menu, beforeId);
    if (id == 0) return menu.insertSeparator(before);
    // Parenting the action to the menu lets the menu delete it, and lets the remove functions
    // recognise it as theirs to delete.
    auto* action = new QAction(text, &menu);
    action->setData(id);
    menu.insertAction(before, action);
    return action;
}

bool RemoveMenuCommand(QMenu& menu, int id) {
    QAction* action = FindMenuCommand(menu, id);
    if (!action) return false;
    menu.removeAction(action);
    // removeAction only detaches the action. One parented elsewhere may still be in use there, so
    // it is left alive.
    if (action->parent() == &menu) delete action;
    return true;
}

bool RemoveMenuItemAt(QMenu& menu, int position) {
    const QList<QAction*> actions = menu.actions();
    if (position < 0 || position >= actions.size()) return false;
    QAction* action = actions[position];
    menu.removeAction(action);
    if (action->parent() == &menu) delete action;
    return true;
}

void EnableMenuCommands(QMenu& menu, const std::function<bool(int)>& isEnabled) {
    for (QAction* action : menu.actions()) {
        if (!action->isSeparator()) action->setEnabled(isEnabled(MenuCommandOf(action)));
    }
}

}  // namespace ui
