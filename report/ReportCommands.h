#pragma once
// The report module's command ids: the report tree's commands, the report window's format,
// layer, calculation and printing commands, and its file commands. The ids shared with other
// modules (file, edit, print, calculator, refresh) are in ui/frames/CommandIds.h, the template
// box and the variables in shell/app/SystemCommands.h.

namespace report {

// The report tree.
constexpr int ID_MONTH_SUB_TABLES = 33355;
constexpr int ID_QUARTER_SUB_TABLES = 33356;
constexpr int ID_UNIT_SUB_TABLES = 33357;
constexpr int ID_REPORT_GROUPS = 43345;
constexpr int ID_GROUP_FORMATS = 43346;
constexpr int ID_OPEN_THROUGH_GROUP = 43347;
constexpr int ID_OPEN_FILES = 43350;
constexpr int ID_PASTE_STRUCTURE = 43351;
constexpr int ID_EXPORT = 43352;
constexpr int ID_LOAD = 43353;

// The report window's files.
constexpr int ID_SAVE_AS_TEXT = 33358;   // "保存成文本文档 ..."
constexpr int ID_FILE_FORM = 43349;      // the report's file format
constexpr int ID_DATABASE_FORM = 32850;  // the report's database format

// Formats and layers.
constexpr int ID_BOLD = 32787;
constexpr int ID_FONT = 43301;
constexpr int ID_INSERT_ROWS_COLUMNS = 43302;
constexpr int ID_LINES = 43303;
constexpr int ID_CELL_LAYOUT = 43304;
constexpr int ID_SIZES = 43305;
constexpr int ID_FORMAT_BAR = 43306;  // "对话栏(&D)", the format toolbar
constexpr int ID_ITALIC = 43308;
constexpr int ID_UNDERLINE = 43309;
constexpr int ID_MOTHER_LAYER = 43313;     // "母表状态"
constexpr int ID_SUB_TABLE_LAYER = 43314;  // "子表状态"
constexpr int ID_AUDIT_LAYER = 43315;      // "审核公式状态"
constexpr int ID_FETCH_LAYER = 43316;      // "取数公式状态"
constexpr int ID_DELETE_ROWS_COLUMNS = 43317;
constexpr int ID_NUMBER_FORMAT = 43318;

// Alignment within the cell and across columns and rows.
constexpr int ID_ALIGN_LEFT = 43310;           // "居左"
constexpr int ID_ALIGN_CENTER = 43311;         // "居中"
constexpr int ID_ALIGN_RIGHT = 43312;          // "居右"
constexpr int ID_ALIGN_SPREAD = 43327;         // "分散居中"
constexpr int ID_ALIGN_ACROSS_LEFT = 43328;    // "跨栏居左"
constexpr int ID_ALIGN_ACROSS_CENTER = 43329;  // "跨栏居中"
constexpr int ID_ALIGN_ACROSS_RIGHT = 43330;   // "跨栏居右"
constexpr int ID_ALIGN_ACROSS_SPREAD = 43331;  // "跨栏分散居中"
constexpr int ID_ALIGN_ROWS_TOP = 43332;       // "跨行靠上"
constexpr int ID_ALIGN_ROWS_BOTTOM = 43333;    // "跨行靠下"
constexpr int ID_ALIGN_MIDDLE = 43334;         // "垂直居中"
constexpr int ID_ALIGN_ROWS_MIDDLE = 43335;    // "跨行居中"

// Border and grid presets.
constexpr int ID_BORDER_THICK_GRID_THIN = 43336;  // "框粗网细"
constexpr int ID_BORDER_THICK_NO_GRID = 43337;    // "框粗网无"
constexpr int ID_BORDER_GRID_THIN = 43338;        // "框网皆细"
constexpr int ID_BORDER_THICK = 43339;            // "框粗"
constexpr int ID_BORDER_THIN = 43340;             // "框细"
constexpr int ID_GRID_THICK = 43341;              // "网粗"
constexpr int ID_GRID_THIN = 43342;               // "网细"
constexpr int ID_NO_GRID = 43343;                 // "去掉网格线"
constexpr int ID_NO_BORDER = 33354;               // "去掉边框线"

// Calculation and printing.
constexpr int ID_CALCULATE = 43319;  // "报表计算"
constexpr int ID_AUDIT = 43320;
constexpr int ID_SUM = 43323;
constexpr int ID_PASSWORDS = 43324;
constexpr int ID_PRINT_BY_ROWS = 43325;     // "逐行打印"
constexpr int ID_PRINT_BY_COLUMNS = 43326;  // "逐栏打印"

// The variables list: back to the default variables.
constexpr int ID_DEFAULT_VARIABLES = 43204;

}  // namespace report
