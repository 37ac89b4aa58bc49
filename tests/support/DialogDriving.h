#pragma once
// Driving dialogs in tests under the offscreen platform: showing a window ready for keys,
// typing into and clicking controls found by their ids, and answering a modal dialog that the
// code under test runs, from a timer, so that no test waits for a user.

#include <QString>
#include <Qt>
#include <functional>
#include <vector>

class QLineEdit;
class QWidget;

// Shows the window and waits until it is active as WaitUntilActive says (keys then reach its
// focus widget).
void ShowActive(QWidget* window);

// Waits until the widget's window is the application's active window and holds the input focus,
// as the window system's activation reaches it. QTest::qWaitForWindowActive already answers for a
// dialog while its parent still has the focus, or for a window while a dialog of its own that just
// closed still has it; keys sent then miss the window's shortcuts, and focus moved inside it sends
// no focus events, so nothing a field computes on leaving is computed. A loaded machine delivers
// the activation late. False when it did not become active.
bool WaitUntilActive(QWidget* window);

// The control with that id in the window; fails the test when there is none.
QWidget* Control(const QWidget* window, int id);

// Gives the control the focus and types the text as a user would: ASCII key by key (a line feed
// as Enter), other characters through the input method.
void TypeInto(const QWidget* window, int id, const QString& text);

// Empties the line edit, editable combo box or plain text edit with that id, then types the text
// into it as TypeInto does.
void Retype(const QWidget* window, int id, const QString& text);

// Sends the text to the widget as key presses, one a character (a surrogate pair as one), each
// carrying its character as a keyboard layout does that types it directly, without an input
// method; a "\b" is the Backspace key, a "\x7f" the Delete key.
void PressKeys(QWidget* widget, const QString& text);

// Posts the key presses and releases of the text (keys as PressKeys takes them) to the widget at
// once, as keys typed ahead while the program is busy wait in its queue and are then handled one
// after the other without a turn of the event loop between them; returns once all are handled.
void PostKeys(QWidget* widget, const QString& text);

// The keys as a keyboard sends them: to the widget that holds the keyboard focus, whichever it
// is. The test fails when no widget holds it.
void PressKeysAtFocus(const QString& text);
void PressKeyAtFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Sends the text as PressKeys does, at a person's pace: a key, then the pause on the program's
// ticks (platform/io/Clock.h), then the next key; the program handles its events meanwhile.
void PressKeysAtPace(QWidget* widget, const QString& text, int pauseMs);

// The line edit with that id.
QLineEdit* LineEdit(const QWidget* window, int id);

// Clicks a radio button or check box on its box, as a user does.
void ClickRadio(const QWidget* window, int id);

// Chooses the entry with that text in the combo box with that id with the keyboard, as a user
// ends a selection (the box's change signals fire as they do for a user).
void ChooseEntry(const QWidget* window, int id, const QString& text);

// Clicks the button with that id.
void ClickButton(const QWidget* window, int id);

// Clicks the shown button of the window that shows the text (a button box's "确定", which has
// no id); fails the test when there is none.
void ClickButtonText(const QWidget* window, const QString& text);

// Clicks the Open button of a file dialog's button box once the dialog has taken the chosen file
// and enabled it; fails the test when it has no such button or the button stays disabled.
void ClickFileDialogOpen(const QWidget* fileDialog);

// Sends Enter to the window's focus widget.
void PressEnter(QWidget* window);

// Runs `drive` on the next modal dialog that appears while `run` executes; the driver must close
// it. Fails the test when no modal dialog appeared. A modal window the run opens after that one
// (a fault of the code under test) fails the test and is closed, as in WithModalDialogs. A dialog
// already open when the run starts (the one whose button or key the run presses) is not taken for
// one the run opened, here and in WithModalDialogs. A window opened while a driver runs (a
// question its OK asks) is the driver's to answer, here and in WithModalDialogs.
void WithModalDialog(const std::function<void()>& run, const std::function<void(QWidget*)>& drive);

// Drives the modal dialogs that one call opens one after the other (a dialog that reopens after
// every OK, a question box inside a dialog): the i-th driver receives the i-th modal run. A driver
// that leaves its dialog open leaves it to the code under test. A modal window beyond the drivers
// fails the test, named by its class, title, object name and a message box's text, and is closed
// without the window's own handling of Cancel, so that the run ends; fewer dialogs than drivers
// fail the test too. Returns the number of drivers used.
int WithModalDialogs(const std::function<void()>& run,
                     const std::vector<std::function<void(QWidget*)>>& drivers);
