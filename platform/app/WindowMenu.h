#pragma once
// The 窗口(&W) menu of the document windows, as an MDI program has it: 层叠(&C), 平铺(&T) and
// 排列图标(&A) (57650, 57651, 57649, handled by the main frame), then the open document windows,
// "&1 title" to "&9 title" in the order they were opened, the active one checked. The list is
// built again each time the menu is about to show (MainFrame::UpdateMenuItems); choosing an
// entry activates its window.

#include "platform/app/FrameworkCommands.h"

class QMenu;
class QWidget;

namespace platform::app {

class MainFrame;

// A new 窗口(&W) menu owned by the parent.
QMenu* CreateWindowMenu(QWidget* parent);

// Whether the menu lists the open windows (made by CreateWindowMenu).
bool IsWindowMenu(const QMenu* menu);

// Replaces the menu's list of windows by the frame's document windows now open.
void FillWindowList(QMenu* menu, const MainFrame& frame);

}  // namespace platform::app
