#pragma once
// The one message box of the program. Buttons, icons and answers carry the values the system's
// code was written against, so that its calls read as they always did:
//   if (Message(text, caption, MB_YESNO, MB_ICONQUESTION) != IDYES) return FALSE;
// The icon may also be or-ed into the buttons argument. Tests replace the box with a script of
// answers (ScriptedMessages); nothing then waits for a user.

#include <QString>

namespace platform::app {

constexpr int MB_OK = 0x0;
constexpr int MB_OKCANCEL = 0x1;
constexpr int MB_YESNOCANCEL = 0x3;
constexpr int MB_YESNO = 0x4;
constexpr int MB_DEFBUTTON2 = 0x100;  // the second button is the default (Enter) button
constexpr int MB_DEFBUTTON3 = 0x200;

constexpr int MB_ICONSTOP = 0x10;
constexpr int MB_ICONQUESTION = 0x20;
constexpr int MB_ICONEXCLAMATION = 0x30;
constexpr int MB_ICONINFORMATION = 0x40;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the text modally over the active window with Chinese button texts and returns the answer.
// An empty caption becomes the program's title. "\r" and "\r\n" break lines; the text is shown as
// plain text, never as markup. Esc answers Cancel where there is one, No in a Yes/No box, and OK
// in an OK box.
int Message(const QString& text, const QString& caption = {}, int buttons = MB_OK, int icon = 0);

}  // namespace platform::app
