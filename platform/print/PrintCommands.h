#pragma once
// The print commands the print loop tells apart; the menus of lists and views carry the same ids.

namespace platform::print {

constexpr int ID_FILE_PRINT = 57607;         // print with the print dialog
constexpr int ID_FILE_PRINT_DIRECT = 57608;  // print on the current printer without asking

}  // namespace platform::print
