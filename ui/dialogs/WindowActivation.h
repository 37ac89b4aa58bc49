#pragma once
// The keyboard goes back to the window under one that closes. A window manager does this; with
// none (a bare X server, the offscreen platform) nobody does, and keys, Alt+letters among them,
// reach no window until a click. Installed once on the application, the guard activates, when a
// window or dialog that held the activation (or with none active) is hidden: its parent's window,
// else the modal dialog still open, else the main window.
//
//   ui::GiveActivationBackOnClose();   // once, after the QApplication exists

namespace ui {

void GiveActivationBackOnClose();

}  // namespace ui
