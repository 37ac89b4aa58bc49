#pragma once
// Command ids the framework itself defines and handles (files, windows, recent files, help); the
// system's own commands carry the ids of its menus. The toolkit's table (ui/frames/CommandIds.h)
// names them again for the layers above.

namespace platform::app {

constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_MRU_FILE1 = 57616;  // the first of the recent-file items 57616 to 57619
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE = 57651;
constexpr int ID_APP_EXIT = 57665;
// The help commands (57670 is the help-topics item of the menus).
constexpr int ID_HELP_CONTENTS = 57667;
constexpr int ID_CONTEXT_HELP = 57669;
constexpr int ID_HELP_TOPICS = 57670;
constexpr int ID_DEFAULT_HELP = 57671;

}  // namespace platform::app
