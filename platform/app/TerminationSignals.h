#pragma once
// A session end (SIGTERM), Ctrl+C (SIGINT) or a closed terminal (SIGHUP) closes the program the
// way a user would, through the event loop, instead of killing the process between two writes:
// open modal windows are closed first, one after the other (a dialog's close is its Cancel),
// then the window, whose close handling and everything after the event loop run as usual.

#include <QWidget>

namespace platform::app {

// Installs the handlers once per process; later calls only change the window. A signal that
// arrives before the event loop runs is handled as soon as it does; one that arrives while no
// window is set (start-up) closes the modal windows and waits for the window to be set. Signals
// that were ignored when the program started (nohup) stay ignored.
void CloseOnTerminationSignals(QWidget* window);

}  // namespace platform::app
