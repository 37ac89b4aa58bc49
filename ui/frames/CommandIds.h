#pragma once
// The toolkit's table of command ids. Every menu item carries its id (as a QAction's data), so
// that hooks and update handlers decide by id. This table holds the ids shared by every module:
// the framework's standard file, edit, window, help, print and pane commands, the list commands
// of every list, tree and list view, and the few commands several modules give a meaning of
// their own (查账, refresh). The framework and the print loop declare theirs below this layer;
// they stand here under the same names, so that the system reads one table. Each module keeps
// its own commands in one header (shell/app/SystemCommands.h, report/ReportCommands.h,
// forms/FormsCommands.h, ledger/LedgerCommands.h, books/BooksCommands.h,
// single/SingleCommands.h, business/BusinessCommands.h).
//
// A number is declared once; a second name for it is an alias written with the first name
// (`constexpr int ID_NEXT_VOUCHER = ui::ID_LIST_DOWN;`). The test checks.commands fails on a
// number declared twice.

#include "platform/app/FrameworkCommands.h"
#include "platform/print/PrintCommands.h"

namespace ui {

using platform::app::ID_APP_EXIT;
using platform::app::ID_CONTEXT_HELP;
using platform::app::ID_DEFAULT_HELP;
using platform::app::ID_FILE_CLOSE;
using platform::app::ID_FILE_MRU_FILE1;
using platform::app::ID_FILE_NEW;
using platform::app::ID_FILE_OPEN;
using platform::app::ID_FILE_PRINT_SETUP;  // "打印机设置 ..."
using platform::app::ID_FILE_SAVE;
using platform::app::ID_HELP_CONTENTS;
using platform::app::ID_HELP_TOPICS;  // "帮助(&H)\tF1"
using platform::app::ID_WINDOW_ARRANGE;
using platform::app::ID_WINDOW_CASCADE;
using platform::app::ID_WINDOW_TILE;
using platform::print::ID_FILE_PRINT;  // "打印 ...\tCtrl+P"
using platform::print::ID_FILE_PRINT_DIRECT;

constexpr int ID_CALCULATOR = 43002;         // "计算器\tF12"
constexpr int ID_PRINT_COORD_MAP = 43019;    // the print-field list's "打印坐标图"
constexpr int ID_CHANGE_BACKGROUND = 43022;  // "改变背景图案..."
constexpr int ID_SAVE_WORD = 43023;          // "保存词语"
constexpr int ID_DELETE_WORD = 43024;        // "删除词条"
constexpr int ID_RESTORE_DEFAULTS = 43203;   // the print-field list's "恢复默认值"

// The docking bars (CQvBar): their caption buttons, and the frame's dock bars a bar docks at (the
// module bar's row in the parameter database keeps the number of its dock bar).
constexpr int ID_HIDE_BAR = 43020;            // "Hide Docked Window"
constexpr int ID_TOGGLE_BAR_DOCKING = 43021;  // "Minimize Docked Window"
constexpr int ID_DOCKBAR_TOP = 59419;
constexpr int ID_DOCKBAR_LEFT = 59420;
constexpr int ID_DOCKBAR_RIGHT = 59421;
constexpr int ID_DOCKBAR_BOTTOM = 59422;
constexpr int ID_DOCKBAR_FLOAT = 59423;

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
// Up and down a level, "后退(&X)\t←" and "前进(&I)\t→" where a list offers them; views that
// step through vouchers, days or sub-accounts give them their own names in their module's table.
constexpr int ID_LIST_UP = 43012;
constexpr int ID_LIST_DOWN = 43013;
constexpr int ID_LIST_INVERT_SELECTION = 43025;  // "反向选择(&F)\tCtrl+R"
// From a row to what it stands for: a voucher's ledger book, a book row's voucher ("查账").
constexpr int ID_LOOK_UP = 43111;
constexpr int ID_REFRESH = 43112;  // rebuild a view from the data file ("刷新")

// The framework's standard commands the toolkit and the modules' views handle.
constexpr int ID_FILE_SAVE_AS = 57604;        // "另存为(&A)..."
constexpr int ID_FILE_PAGE_SETUP = 57605;     // "打印页面设置 ..."
constexpr int ID_FILE_PRINT_PREVIEW = 57609;  // "打印预览(&V)"
constexpr int ID_EDIT_COPY = 57634;           // "复制(&C)\tCtrl+C"
constexpr int ID_EDIT_CUT = 57635;            // "剪切(&T)\tCtrl+X"
constexpr int ID_EDIT_FIND = 57636;           // "查找(&F)\tCtrl+F"
constexpr int ID_EDIT_PASTE = 57637;          // "粘贴(&P)\tCtrl+V"
constexpr int ID_EDIT_REPEAT = 57640;         // find next, "查找下一个(&E)\tF3"
constexpr int ID_EDIT_REPLACE = 57641;        // "替换(&E)\tCtrl+H"
constexpr int ID_EDIT_SELECT_ALL = 57642;     // "全选(&A)\tCtrl+A"
constexpr int ID_EDIT_UNDO = 57643;           // "撤消(&U)\tCtrl+Z"
constexpr int ID_EDIT_REDO = 57644;           // "恢复撤消(&R)\tCtrl+Y"
constexpr int ID_APP_ABOUT = 57664;           // "关于"
constexpr int ID_NEXT_PANE = 57680;           // F6
constexpr int ID_PREV_PANE = 57681;           // Shift+F6
constexpr int ID_VIEW_TOOLBAR = 59392;        // "工具栏(&T)"
constexpr int ID_VIEW_STATUS_BAR = 59393;     // "状态栏(&S)"

}  // namespace ui
