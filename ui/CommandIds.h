#pragma once
// Command ids of the toolkit's dialog and combo-box menus. Every menu item carries its id (as a
// QAction's data), so that hooks and update handlers decide by id.

namespace ui {

constexpr int ID_HELP_FINDER = 57670;        // "帮助(&H)\tF1"
constexpr int ID_CALCULATOR = 43002;         // "计算器\tF12"
constexpr int ID_CHANGE_BACKGROUND = 43022;  // "改变背景图案..."
constexpr int ID_SAVE_WORD = 43023;          // "保存词语"
constexpr int ID_DELETE_WORD = 43024;        // "删除词条"

// The Enter key of a dialog whose default button is the focus-moving Enter command.
constexpr int ID_ENTER = 3;

}  // namespace ui
