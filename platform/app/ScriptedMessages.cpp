/*
 * Keeps the live scripts as a stack through one global pointer, each object remembering the one it
 * replaced. Playing a message records it, takes the next queued answer, runs its callback and
 * checks the answer against the buttons offered. An empty queue gives the default button's answer.
 */
#include "platform/app/ScriptedMessages.h"

#include <algorithm>
#include <stdexcept>

#include "platform/app/MessageButtons.h"

namespace platform::app {
namespace {
ScriptedMessages* active = nullptr;
}

ScriptedMessages::ScriptedMessages() : outer_(active) {
    active = this;
}

ScriptedMessages::~ScriptedMessages() {
    // Nested objects must be destroyed in reverse order of creation, or this would make the wrong
    // one active.
    active = outer_;
}

ScriptedMessages* ScriptedMessages::Active() {
    return active;
}

ScriptedMessages& ScriptedMessages::Answer(int id) {
    return Answer(id, nullptr);
}

ScriptedMessages& ScriptedMessages::Answer(int id, std::function<void()> whileShown) {
    answers_.push_back({id, std::move(whileShown)});
    return *this;
}

QStringList ScriptedMessages::Texts() const {
    QStringList texts;
    for (const ShownMessage& m : shown_) texts << m.text;
    return texts;
}

int ScriptedMessages::Play(const ShownMessage& message) {
    shown_.push_back(message);
    if (answers_.empty()) return DefaultMessageAnswer(message.buttons);
    // Copied and removed before the callback runs, so that a message shown from inside it takes
    // the following answer, not this one again.
    const Scripted scripted = answers_.front();
    answers_.pop_front();
    if (scripted.whileShown) scripted.whileShown();
    const int answer = scripted.id;
    const std::vector<int> offered = MessageAnswers(message.buttons);
    if (std::find(offered.begin(), offered.end(), answer) == offered.end())
        throw std::logic_error("scripted answer " + std::to_string(answer) +
                               " is not offered by the message \"" + message.text.toStdString() +
                               "\"");
    return answer;
}

}  // namespace platform::app
