#pragma once
// The one message box of the program. Buttons, icons and answers carry the values the system's
// code was written against, so that its calls read as they always did:
//   if (Message(text, caption, MB_YESNO, MB_ICONQUESTION) != IDYES) return FALSE;
// The icon may also be or-ed into the buttons argument. Tests replace the box with a script of
// answers (ScriptedMessages); nothing then waits for a user.

#include <QString>

#include "platform/app/MessageCodes.h"

namespace platform::app {

// Shows the text modally over the active window with Chinese button texts and returns the answer.
// An empty caption becomes the program's title. "\r" and "\r\n" break lines; the text is shown as
// plain text, never as markup; a text of more than twenty lines stands in a read-only field that
// scrolls and copies. Esc answers Cancel where there is one, No in a Yes/No box, and OK in an OK
// box.
int Message(const QString& text, const QString& caption = {}, int buttons = MB_OK, int icon = 0);

}  // namespace platform::app
