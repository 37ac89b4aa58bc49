/*
 * Fixes one combination of buttons and icon per function and passes it with the text and caption
 * to platform::app::Message. The two questions reduce the answer to a bool.
 */
#include "ui/dialogs/Messages.h"

#include "platform/app/Message.h"

using namespace platform::app;

namespace ui {

void Stop(const QString& text, const QString& caption) {
    Message(text, caption, MB_OK, MB_ICONSTOP);
}

void Warn(const QString& text, const QString& caption) {
    Message(text, caption, MB_OK, MB_ICONEXCLAMATION);
}

void Tell(const QString& text, const QString& caption) {
    Message(text, caption, MB_OK);
}

void Inform(const QString& text, const QString& caption) {
    Message(text, caption, MB_OK, MB_ICONINFORMATION);
}

bool Ask(const QString& text, const QString& caption) {
    // An answer other than IDYES counts as No.
    return Message(text, caption, MB_YESNO, MB_ICONQUESTION) == IDYES;
}

bool AskDefaultNo(const QString& text, const QString& caption) {
    return Message(text, caption, MB_YESNO | MB_DEFBUTTON2, MB_ICONQUESTION) == IDYES;
}

}  // namespace ui
