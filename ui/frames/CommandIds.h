#pragma once
// Command ids of the toolkit's menus. Every menu item carries its id (as a QAction's data), so
// that hooks and update handlers decide by id. The list commands are shared by every list, tree
// and list view of the system. The ids the framework and the print loop define stand here under
// their own names, so that the toolkit reads one table.

#include "platform/app/FrameworkCommands.h"
#include "platform/print/PrintCommands.h"

namespace ui {

using platform::app::ID_FILE_PRINT_SETUP;  // "打印机设置 ..."
using platform::app::ID_HELP_TOPICS;       // "帮助(&H)\tF1"
using platform::print::ID_FILE_PRINT;      // "打印 ...\tCtrl+P"

constexpr int ID_CALCULATOR = 43002;         // "计算器\tF12"
constexpr int ID_CHANGE_BACKGROUND = 43022;  // "改变背景图案..."
constexpr int ID_SAVE_WORD = 43023;          // "保存词语"
constexpr int ID_DELETE_WORD = 43024;        // "删除词条"

// The Enter key of a dialog whose default button is the focus-moving Enter command.
constexpr int ID_ENTER = 3;

// The shared list commands.
constexpr int ID_LIST_NEW = 43004;          // "新增(&N)...\tCtrl+N"
constexpr int ID_LIST_OPEN = 43005;         // "打开(&O)...\tCtrl+O"
constexpr int ID_LIST_MODIFY = 43006;       // "修改(&S)...\tCtrl+M"
constexpr int ID_LIST_DELETE = 43007;       // "删除(&R)\tDelete"
constexpr int ID_VIEW_LARGE_ICONS = 43008;  // "大图标(&G)"
constexpr int ID_VIEW_SMALL_ICONS = 43009;  // "小图标(&M)"
constexpr int ID_VIEW_LIST = 43010;         // "列表(&L)"
constexpr int ID_VIEW_DETAILS = 43011;      // "详细资料(&D)"
constexpr int ID_LIST_UP = 43012;           // up a level, "后退(&X)\t←" where a list offers it
constexpr int ID_LIST_DOWN = 43013;         // down a level, "前进(&I)\t→"
constexpr int ID_LIST_INVERT_SELECTION = 43025;  // "反向选择(&F)\tCtrl+R"
constexpr int ID_FILE_PAGE_SETUP = 57605;        // "打印页面设置 ..."
constexpr int ID_EDIT_COPY = 57634;              // "复制(&C)\tCtrl+C"
constexpr int ID_EDIT_CUT = 57635;               // "剪切(&T)\tCtrl+X"
constexpr int ID_EDIT_FIND = 57636;              // "查找(&F)\tCtrl+F"
constexpr int ID_EDIT_PASTE = 57637;             // "粘贴(&P)\tCtrl+V"
constexpr int ID_EDIT_REPEAT = 57640;            // find next, "查找下一个(&E)\tF3"
constexpr int ID_EDIT_SELECT_ALL = 57642;        // "全选(&A)\tCtrl+A"

}  // namespace ui
