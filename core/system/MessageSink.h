#pragma once
// Core shows its messages (refusals of the catalogue, engine errors while loading rows) through
// one replaceable function, so that core needs no window system. The application installs a
// handler that shows the real message box; tests install a recorder. Without a handler a message
// is written to stderr and answered with the default button.
//
// Buttons, icons and answers carry the values of the program's message box (MB_OK, MB_ICONSTOP,
// IDOK ...) from the lowest layer's header of constants, which needs no window system.

#include <QString>
#include <functional>

#include "platform/io/MessageCodes.h"

using MessageHandler =
    std::function<int(const QString& text, const QString& caption, int buttons, int icon)>;

// Installs the handler (an empty one restores the stderr default) and returns the previous one.
MessageHandler SetMessageHandler(MessageHandler handler);

// Shows the message through the installed handler and returns the answer.
int ShowMessage(const QString& text, const QString& caption = {}, int buttons = platform::io::MB_OK,
                int icon = 0);

// A refusal or failure the user acknowledges: OK with the stop icon.
void StopMessage(const QString& text);
// A warning the user acknowledges: OK with the exclamation icon.
void WarnMessage(const QString& text);
// A Yes/No question with the question icon; true for Yes.
bool AskMessage(const QString& text);
