/*
 * Enters sample texts into a field by keys, input method and paste, and compares what the field
 * then shows, the beeps and the refusal note with what is expected. The field is reached through
 * the callbacks of a NumberEntryTarget, so line edits and grid cells go through the same checks.
 * Both checks need a live ScriptedMessages, whose counts they clear themselves, and both dismiss a
 * refusal note before the next entry, which would otherwise find it still shown.
 */
#include "tests/support/NumberEntry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include "platform/app/ScriptedMessages.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/RefusalNotes.h"

namespace {

using platform::app::ScriptedMessages;

// The order is that of the words in the `shows` strings: in "× × × 123 × ×" the fourth word
// belongs to the fourth text here. A text added here needs a word in each of those strings.
const char* const kGiven[] = {"12。5", "１２．５", "－３", "１２３", "12.5", "银行"};

// "1001" as an input method gives it in full width: "１００１".
QString WithFullWidthDigits(const QString& text) {
    QString wide = text;
    // The digits must be ASCII for the offset to hold: '7' lies 7 after '0' and becomes U+FF17.
    // Other characters stay as they are.
    for (QChar& ch : wide)
        if (ch.isDigit()) ch = QChar(char16_t(u'０' + (ch.unicode() - u'0')));
    return wide;
}

// The values index kPathNames, so both keep the same order.
enum Path { Typed, Committed, Pasted };
const char* const kPathNames[] = {"typed", "committed", "pasted"};

// Enters the text on that path; typing stops at the first beep. The text the field held just
// before the entry that sounded (the whole text's when nothing did).
QString Enter(const NumberEntryTarget& target, Path path, const QString& given,
              ScriptedMessages& messages) {
    QString before = target.text();
    switch (path) {
        case Typed:
            for (QChar character : given) {
                // Read again before each key, since earlier characters may have gone in: where
                // "12.5" is refused at the point, this is "12", the text the field must still
                // show. Typing on after the beep could turn it into "125".
                before = target.text();
                PressKeys(target.receiver, QString(character));
                if (messages.Beeps() > 0) return before;
            }
            break;
        case Committed:
            EnterByRoad(target.receiver, EntryRoad::Committed, given);
            break;
        case Pasted:
            // A grid cell brings its own paste, which acts on the clipboard directly; a target
            // without one gets Ctrl+V.
            if (target.paste) {
                QApplication::clipboard()->setText(given);
                target.paste();
            } else {
                EnterByRoad(target.receiver, EntryRoad::Pasted, given);
            }
            break;
    }
    return before;
}

}  // namespace

void EnterByRoad(QWidget* receiver, EntryRoad road, const QString& text) {
    switch (road) {
        case EntryRoad::Typed:
            PressKeys(receiver, text);
            break;
        case EntryRoad::Committed: {
            QInputMethodEvent event;
            event.setCommitString(text);
            // sendEvent delivers at once, so the event can live on the stack and the caller can
            // read the field right after.
            QApplication::sendEvent(receiver, &event);
            break;
        }
        case EntryRoad::Pasted:
            QApplication::clipboard()->setText(text);
            QTest::keyClick(receiver, Qt::Key_V, Qt::ControlModifier);
            break;
    }
}

NumberEntryTarget LineTarget(QLineEdit* line) {
    // The line is held by plain pointer and must outlive the target. No paste is given, so pasting
    // goes through Ctrl+V.
    return {line,
            [line] {
                line->clear();
                line->setFocus();
            },
            [line] { return line->text(); }};
}

void CheckCodeEntry(const NumberEntryTarget& target, const QString& code) {
    ScriptedMessages* messages = ScriptedMessages::Active();
    ASSERT_NE(messages, nullptr) << "what the cell says is read by a live ScriptedMessages";
    messages->Clear();
    const auto enter = [&](EntryRoad road, const QString& text) {
        if (road == EntryRoad::Pasted && target.paste) {
            QApplication::clipboard()->setText(text);
            target.paste();
        } else {
            EnterByRoad(target.receiver, road, text);
        }
    };
    target.clear();
    // A typed point yields the note that the refused cases below are compared with, so its wording
    // is not fixed here.
    PressKeys(target.receiver, QStringLiteral("."));
    const QString note = ShownRefusalNote(target.receiver);
    ASSERT_NE(note, QString()) << "a typed \".\" is refused where it can be seen";
    DismissRefusalNote(target.receiver);
    EXPECT_EQ(target.text(), QString());

    const char* const roadNames[] = {"typed", "committed", "pasted"};
    const struct {
        EntryRoad road;
        QString given;
        QString shows;  // empty: refused
    } cases[] = {
        {EntryRoad::Typed, code, code},
        {EntryRoad::Committed, code, code},
        {EntryRoad::Pasted, code, code},
        {EntryRoad::Committed, WithFullWidthDigits(code), code},
        {EntryRoad::Committed, QStringLiteral("12.5"), {}},
        {EntryRoad::Committed, QStringLiteral("12。5"), {}},
        {EntryRoad::Committed, QStringLiteral("10a1"), {}},
        {EntryRoad::Committed, QStringLiteral("-3"), {}},
        {EntryRoad::Pasted, QStringLiteral("12.5"), {}},
    };
    // Every case runs on an empty cell and again over a selected code, where a refusal must leave
    // that code and an accepted one must replace it.
    for (bool replacing : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(roadNames[int(c.road)]) + " \"" + c.given.toStdString() +
                         (replacing ? "\" over the selected code" : "\""));
            target.clear();
            if (replacing) {
                PressKeys(target.receiver, code);
                // The caret stands after the typed code, so Shift+Home selects all of it. Were it
                // not selected, entering 1001 again would give 10011001.
                QTest::keyClick(target.receiver, Qt::Key_Home, Qt::ShiftModifier);
            }
            enter(c.road, c.given);
            if (c.shows.isEmpty()) {
                EXPECT_EQ(target.text(), replacing ? code : QString());
                EXPECT_EQ(ShownRefusalNote(target.receiver), note);
                DismissRefusalNote(target.receiver);
            } else {
                EXPECT_EQ(target.text(), c.shows);
                EXPECT_EQ(ShownRefusalNote(target.receiver), QString());
            }
        }
    }
    // The messages were cleared once at the start, so this covers all the cases: a refusal may
    // show a note but no message.
    EXPECT_EQ(messages->Texts(), QStringList());
    target.clear();
}

void CheckNumberEntry(const NumberEntryTarget& target, const char* shows) {
    ScriptedMessages* messages = ScriptedMessages::Active();
    ASSERT_NE(messages, nullptr) << "the beeps are counted by a live ScriptedMessages";
    // Split at spaces, so an expected text cannot contain one; the count is checked before the
    // words are used as indexes into kGiven.
    const QStringList expected = QString::fromUtf8(shows).split(u' ');
    ASSERT_EQ(expected.size(), int(std::size(kGiven))) << shows;
    for (int i = 0; i < expected.size(); ++i) {
        for (Path path : {Typed, Committed, Pasted}) {
            SCOPED_TRACE(std::string(kPathNames[path]) + ": " + kGiven[i]);
            // Emptied before the messages are cleared, so that a beep from the emptying does not
            // count for the entry.
            target.clear();
            messages->Clear();
            const QString before = Enter(target, path, QString::fromUtf8(kGiven[i]), *messages);
            if (expected[i] == QStringLiteral("×")) {
                EXPECT_EQ(messages->Beeps(), 1);
                EXPECT_EQ(target.text(), before);  // what the field had stays
                // Seen as well as heard: the note of what the field takes, at the field.
                EXPECT_NE(ShownRefusalNote(target.receiver), QString());
                DismissRefusalNote(target.receiver);
            } else {
                EXPECT_EQ(messages->Beeps(), 0);
                EXPECT_EQ(target.text(), expected[i]);
                EXPECT_EQ(ShownRefusalNote(target.receiver), QString());
            }
            EXPECT_EQ(messages->Texts(), QStringList());
        }
    }
    target.clear();
}
