#pragma once
// The command ids of the main frame's menus and bars: the File and System menus the application
// handles, the accounts modules' settings menu (its items run the dialogs the modules install),
// the bars of the main frame and the template box's commands. The main frame builds its menus
// from them, the application and the modules register their handlers for them; the ids shared
// by every module are in ui/frames/CommandIds.h.

namespace shell {

// The File and System menus.
constexpr int ID_RELOGIN = 43100;
constexpr int ID_OPERATORS = 43104;
constexpr int ID_PASSWORD = 43105;
constexpr int ID_NEW_YEAR_FILE = 43107;
constexpr int ID_YEAR_FILE_INFO = 43108;
constexpr int ID_CARRY_FORWARD = 43109;
constexpr int ID_BUSINESS_MONTHS = 43110;
constexpr int ID_REORGANIZE_DATA_FILE = 43113;
constexpr int ID_REORGANIZE_LOG_FILE = 43114;
constexpr int ID_VIEW_LOG = 43115;
constexpr int ID_BACKUP = 43117;
constexpr int ID_RESTORE = 43118;
constexpr int ID_RELATION_CHECK = 43123;
constexpr int ID_SPECIAL_PRINT = 43124;
constexpr int ID_SQL_MAINTENANCE = 43130;
constexpr int ID_IMPORT_STD_INTERFACE = 43131;
constexpr int ID_EXPORT_STD_INTERFACE = 43132;

// The operator rights list: tick or untick the selected right.
constexpr int ID_TOGGLE_RIGHTS = 43116;

// The main frame's bars; each bar's id is also the command that shows and hides it.
constexpr int ID_TEMPLATE_BOX = 43101;  // the document template box
constexpr int ID_OUT_BOX = 43102;
constexpr int ID_MAIN_TOOLBAR = 43120;
constexpr int ID_MAIN_STATUS_BAR = 43121;
constexpr int ID_RENAME_TAB = 43122;  // renames the template box's module tab

// The accounts modules' settings menu.
constexpr int ID_CHOOSE_GENERATOR = 40010;    // "选择当前在使用凭证生成器"
constexpr int ID_VARIABLES = 43119;           // "分录模板变量表..."; the report's variables
constexpr int ID_CURRENCIES = 43501;          // "外币科目设置..."
constexpr int ID_ACCOUNTS = 43502;            // "会计科目(&S)..."
constexpr int ID_OPENING_BALANCES = 43503;    // "年初科目余额..."
constexpr int ID_VOUCHER_CATEGORIES = 43504;  // "凭证分类设置..."
constexpr int ID_ENTRY_TEMPLATES = 43505;     // "分录模板..."
constexpr int ID_MONTH_CLOSE = 43506;         // "结账..."
constexpr int ID_SINGLE_ENTRY_ACCOUNTS = 43507;          // "设置账户..."
constexpr int ID_SINGLE_ENTRY_OPENING_BALANCES = 43508;  // "年初账户余额..."
constexpr int ID_GENERATOR_SOURCE = 43708;               // "凭证生成器的数据源文件"
constexpr int ID_GENERATOR_RELATION = 43709;             // "凭证生成器的数据关联"
constexpr int ID_DEPRECIATION = 43714;                   // "计提固定资产折旧..."
constexpr int ID_ENTRY_TYPES = 43715;                    // "分录类型 ..."

}  // namespace shell
