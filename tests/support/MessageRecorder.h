#pragma once
// What core would have shown (core/system/MessageSink.h), recorded instead while the object
// lives, in a test without an application: every message is answered with OK.

#include <QStringList>
#include <vector>

#include "core/system/MessageSink.h"

// Records what core would have shown, for as long as it lives.
class MessageRecorder {
public:
    struct Shown {
        QString text;
        int buttons = 0;
        int icon = 0;
    };

    MessageRecorder() {
        m_previous =
            SetMessageHandler([this](const QString& text, const QString&, int buttons, int icon) {
                m_shown.push_back({text, buttons, icon});
                return platform::io::IDOK;
            });
    }
    ~MessageRecorder() { SetMessageHandler(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList Texts() const {
        QStringList texts;
        for (const Shown& shown : m_shown) texts << shown.text;
        return texts;
    }
    const std::vector<Shown>& All() const { return m_shown; }
    void Clear() { m_shown.clear(); }

private:
    MessageHandler m_previous;
    std::vector<Shown> m_shown;
};
