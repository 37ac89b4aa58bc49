#pragma once
// Test double of Message() and Beep(): while an object lives, Message() shows nothing; it records
// what would have been shown and returns the next scripted answer, or the default button's answer
// when the script is used up; Beep() sounds nothing and is counted. Objects nest; the innermost
// one is in charge.
//
//   ScriptedMessages messages;
//   messages.Answer(IDNO);
//   ... code that asks ...
//   EXPECT_EQ(messages.Texts(),
//   QStringList{"备份集中的表数目与当前数据文件中的表数目不一致，还要恢复吗？"});
//
// A scripted answer that the box does not offer (IDYES for an OK box) is a fault in the test or
// in the code under test: Message() then throws std::logic_error.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace platform::app {

struct ShownMessage {
    QString text;
    QString caption;  // as shown: an empty caption already replaced by the program's title
    int buttons = 0;  // the button set and default-button flags, without the icon
    int icon = 0;     // the icon, also when the caller or-ed it into the buttons
};

class ScriptedMessages {
public:
    ScriptedMessages();
    ~ScriptedMessages();
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    // Appends an answer to the script.
    ScriptedMessages& Answer(int id);
    // Appends an answer given after `whileShown` ran, as if another program worked while the
    // user read the message.
    ScriptedMessages& Answer(int id, std::function<void()> whileShown);
    // Answers not yet used.
    int Pending() const { return int(answers_.size()); }

    const std::vector<ShownMessage>& Shown() const { return shown_; }
    QStringList Texts() const;
    // The refusal sounds made (platform/app/Beep.h).
    int Beeps() const { return beeps_; }
    // Forgets what was shown and sounded; the script stays.
    void Clear() {
        shown_.clear();
        beeps_ = 0;
    }

    // The innermost live object, or null.
    static ScriptedMessages* Active();
    // Records the message and gives its answer.
    int Play(const ShownMessage& message);
    // Counts a refusal sound.
    void RecordBeep() { ++beeps_; }

private:
    ScriptedMessages* outer_;
    struct Scripted {
        int id;
        std::function<void()> whileShown;
    };
    std::deque<Scripted> answers_;
    std::vector<ShownMessage> shown_;
    int beeps_ = 0;
};

}  // namespace platform::app
