#pragma once
// A session end (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP) closes the window the
// way a user would, through the event loop, instead of killing the process between two writes:
// the window's close handling and everything after the event loop run as usual.

#include <QWidget>

namespace platform::app {

// Installs the handlers once per process; later calls only change the window. A signal that
// arrives before the event loop runs is handled as soon as it does. Signals that were ignored
// when the program started (nohup) stay ignored.
void CloseOnTerminationSignals(QWidget* window);

}  // namespace platform::app
