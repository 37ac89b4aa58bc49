#pragma once
// The forms module's command ids: printing on the form, the grid's paste and insert commands,
// the template list's form commands and the properties sheet's. The file, edit and print ids
// shared with other modules are in ui/frames/CommandIds.h.

namespace forms {

constexpr int ID_PRINT_ON_FORM = 43400;
constexpr int ID_PASTE_SEVERAL = 43401;  // paste one text into every chosen cell
constexpr int ID_FILL_COLUMN = 43402;    // paste into the column from the current row down
constexpr int ID_INSERT_ROW = 43403;
constexpr int ID_INSERT_ROW_AFTER = 43404;
constexpr int ID_PROPERTIES = 43405;
constexpr int ID_TAKE_DEFAULTS = 43406;  // a properties page takes the template's defaults
constexpr int ID_ADD_FORM = 43407;
constexpr int ID_PREVIEW_ON_FORM = 43408;
constexpr int ID_SAVE_AS_TEXT = 43409;
constexpr int ID_EXPORT_STRUCTURE = 43410;
constexpr int ID_IMPORT_STRUCTURE = 43411;
constexpr int ID_PRINT_ODD = 43412;   // odd pages only
constexpr int ID_PRINT_EVEN = 43413;  // even pages only

}  // namespace forms
