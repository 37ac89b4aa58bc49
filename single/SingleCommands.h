#pragma once
// The single-entry ledger's command ids. The entries by date step through the days with the
// list's up and down commands; the settings menu's items are the main frame's
// (shell/app/SystemCommands.h).

#include "ui/frames/CommandIds.h"

namespace single {

constexpr int ID_PREVIOUS_DAY = ui::ID_LIST_UP;  // "上一个"
constexpr int ID_NEXT_DAY = ui::ID_LIST_DOWN;    // "下一个"

}  // namespace single
