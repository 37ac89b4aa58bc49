/*
 * Sends every message through ShowMessage, which calls the one installed handler or, without one,
 * prints the text and answers by itself. StopMessage, WarnMessage and AskMessage only choose the
 * buttons and icon for it. The handler is a function static, so it exists from its first use, even
 * during the initialisation of other statics.
 */
#include "core/system/MessageSink.h"

#include <cstdio>

namespace {

MessageHandler& InstalledHandler() {
    static MessageHandler handler;
    return handler;
}

// The answer of the default button, as a user pressing Enter would give it.
int DefaultAnswer(int buttons) {
    using namespace platform::io;
    const bool second = (buttons & MB_DEFBUTTON2) != 0;
    const bool third = (buttons & MB_DEFBUTTON3) != 0;
    // The low four bits name the button set; the default-button flags tested above must be masked
    // off before the switch.
    switch (buttons & 0xF) {
        case MB_OKCANCEL:
            return second ? IDCANCEL : IDOK;
        case MB_YESNO:
            return second ? IDNO : IDYES;
        case MB_YESNOCANCEL:
            return third ? IDCANCEL : (second ? IDNO : IDYES);
        default:
            return IDOK;
    }
}

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(InstalledHandler());
    InstalledHandler() = std::move(handler);
    return previous;
}

int ShowMessage(const QString& text, const QString& caption, int buttons, int icon) {
    if (const MessageHandler& handler = InstalledHandler()) {
        return handler(text, caption, buttons, icon);
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    return DefaultAnswer(buttons);
}

void StopMessage(const QString& text) {
    ShowMessage(text, QString(), platform::io::MB_OK, platform::io::MB_ICONSTOP);
}

void WarnMessage(const QString& text) {
    ShowMessage(text, QString(), platform::io::MB_OK, platform::io::MB_ICONEXCLAMATION);
}

// Without a handler this returns true: no default-button flag is passed, so DefaultAnswer gives
// IDYES.
bool AskMessage(const QString& text) {
    return ShowMessage(text, QString(), platform::io::MB_YESNO, platform::io::MB_ICONQUESTION) ==
           platform::io::IDYES;
}
