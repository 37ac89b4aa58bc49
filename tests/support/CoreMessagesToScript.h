#pragma once
// Core's messages (core/system/MessageSink.h) routed to platform::app::Message while the object
// lives, so that ScriptedMessages records them in a test without an application.

#include "core/system/MessageSink.h"
#include "platform/app/Message.h"

class CoreMessagesToScript {
public:
    CoreMessagesToScript() {
        m_previous = SetMessageHandler(
            [](const QString& text, const QString& caption, int buttons, int icon) {
                return platform::app::Message(text, caption, buttons, icon);
            });
    }
    ~CoreMessagesToScript() { SetMessageHandler(m_previous); }

private:
    MessageHandler m_previous;
};
