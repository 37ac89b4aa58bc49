#pragma once
// Windows that only say "please wait" (the wait popup of long operations). A message box that
// interrupts the work hides them first: the user answers a question with nothing over or behind
// it that says the program is busy. Message() calls HideWaitWindows; the popup marks itself.
//
//   auto* popup = new QDialog(nullptr, Qt::ToolTip);
//   platform::app::MarkAsWaitWindow(popup);
//   ... Message(...) hides it before the box shows ...

class QWidget;

namespace platform::app {

void MarkAsWaitWindow(QWidget* window);
bool IsWaitWindow(const QWidget* window);

// Hides every shown wait window, repainting at once what lay under it.
void HideWaitWindows();

// Hides the window and repaints at once the other shown windows it covered, so that the next
// thing the user sees (a question, say) stands on a clean picture.
void HideAndRepaintBelow(QWidget* window);

}  // namespace platform::app
