#pragma once
// The command maps of lists and trees. Lists (CQvListBase and its subclasses) and trees
// (CQvTreeCtrl) run their menu and key commands through a platform::app::CommandMap, as views and
// frames do; the commands both kinds share are registered here once, each calling the control's
// overridable hook:
//
//   AddItemCommands(map, *this);       // 43004 new, 43005 open, 43006 modify, 43007 delete
//   AddClipboardCommands(map, *this);  // 57635 cut, 57634 copy, 57637 paste
//   AddToolCommands(map, [this] { OnCalculator(); });  // 43002 calculator, 57670 help
//
// A subclass adds its own ids to the same map (ListCommands().On(id, ...)).

#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/app/CommandTarget.h"
#include "ui/frames/CommandIds.h"

class QKeyEvent;

namespace ui {

template <class Control>
void AddItemCommands(platform::app::CommandMap& map, Control& control) {
    map.On(ID_LIST_NEW, [&control] { control.OnNew(); });
    map.On(ID_LIST_OPEN, [&control] { control.OnOpen(); });
    map.On(ID_LIST_MODIFY, [&control] { control.OnModify(); });
    map.On(ID_LIST_DELETE, [&control] { control.OnDelete(); });
}

template <class Control>
void AddClipboardCommands(platform::app::CommandMap& map, Control& control) {
    map.On(ID_EDIT_CUT, [&control] { control.OnCut(); });
    map.On(ID_EDIT_COPY, [&control] { control.OnCopy(); });
    map.On(ID_EDIT_PASTE, [&control] { control.OnPaste(); });
}

// The command of a key that lists and trees share, 0 for none: Delete (with Shift: cut),
// Shift+Home paste, Ctrl+Home copy, Ctrl+N new, Ctrl+O open, Ctrl+M modify, Ctrl+C copy, Ctrl+V
// paste, Ctrl+X cut, and the control's own Ctrl keys (key, command). `consumed` tells whether the
// key stops at the control: the Ctrl keys do, since the view's own Ctrl+A and Ctrl+C would act
// besides.
int ItemCommandOfKey(const QKeyEvent& event, bool& consumed,
                     std::initializer_list<std::pair<int, int>> ownCtrlKeys = {});

// The calculator, and help, which does nothing: the program has no help file to open.
inline void AddToolCommands(platform::app::CommandMap& map, std::function<void()> calculator) {
    map.On(ID_CALCULATOR, std::move(calculator));
    map.On(ID_HELP_TOPICS, [] {});
}

}  // namespace ui
