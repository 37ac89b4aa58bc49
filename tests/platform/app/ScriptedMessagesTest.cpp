// Scripted answers to message boxes in tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <stdexcept>

#include "platform/app/Message.h"
#include "platform/app/ProgramTitle.h"
#include "platform/app/ScriptedMessages.h"

using namespace platform::app;

// Queued answers are used up in the order they were given, and a box after the last one takes its
// default button.
TEST(ScriptedMessages, PlaysTheScriptThenTheDefaultButtonsAndShowsNoWindow) {
    ScriptedMessages messages;
    messages.Answer(IDNO).Answer(IDCANCEL);
    EXPECT_EQ(messages.Pending(), 2);

    // Both scripted answers differ from the defaults (IDYES and IDOK), so a box that ignored the
    // script would fail here.
    EXPECT_EQ(Message(QStringLiteral("a"), {}, MB_YESNO, MB_ICONQUESTION), IDNO);
    EXPECT_EQ(Message(QStringLiteral("b"), {}, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(messages.Pending(), 0);
    struct Case {
        int buttons;
        int answer;
    };
    // With the script used up, the flag alone decides: MB_DEFBUTTON3 picks the third of Yes, No
    // and Cancel, hence IDCANCEL.
    const Case defaults[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first one
    };
    for (const Case& c : defaults)
        EXPECT_EQ(Message(QStringLiteral("d"), {}, c.buttons), c.answer) << c.buttons;
    // The list includes hidden windows too, so a box created but never shown would also count.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), 0);
}

TEST(ScriptedMessages, RecordsWhatWouldHaveBeenShown) {
    // The title belongs to the whole process, not to the recorder, so the test empties it again at
    // its end.
    SetProgramTitle(QStringLiteral("Qelmar财务软件(A4.2标准)"));
    ScriptedMessages messages;
    // The icon comes inside the buttons argument here and the caption is empty; the record must
    // split the flags and fill in the program title.
    Message(QStringLiteral("删除当前数据文件失败！"), {}, MB_OK | MB_ICONSTOP);
    Message(QStringLiteral("还要恢复吗？"), QStringLiteral("恢复"), MB_YESNO, MB_ICONQUESTION);

    ASSERT_EQ(messages.Shown().size(), 2u);
    const ShownMessage& first = messages.Shown()[0];
    EXPECT_EQ(first.caption, QStringLiteral("Qelmar财务软件(A4.2标准)"));
    EXPECT_EQ(first.buttons, MB_OK);
    EXPECT_EQ(first.icon, MB_ICONSTOP);
    const ShownMessage& second = messages.Shown()[1];
    EXPECT_EQ(second.caption, QStringLiteral("恢复"));
    EXPECT_EQ(second.buttons, MB_YESNO);
    EXPECT_EQ(second.icon, MB_ICONQUESTION);
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("删除当前数据文件失败！"),
                                             QStringLiteral("还要恢复吗？")}));

    messages.Clear();
    EXPECT_TRUE(messages.Shown().empty());
    SetProgramTitle({});
}

TEST(ScriptedMessages, AnAnswerTheBoxDoesNotOfferIsAFault) {
    ScriptedMessages messages;
    messages.Answer(IDYES);
    EXPECT_THROW(Message(QStringLiteral("x"), {}, MB_OKCANCEL), std::logic_error);
}

TEST(ScriptedMessages, TheInnermostScriptAnswersAndTheOuterOneResumes) {
    ScriptedMessages outer;
    outer.Answer(IDNO);
    {
        ScriptedMessages inner;
        inner.Answer(IDCANCEL);
        // The outer IDNO would also fit this box, so IDCANCEL proves that the inner script
        // answered.
        EXPECT_EQ(Message(QStringLiteral("inner"), {}, MB_YESNOCANCEL), IDCANCEL);
        EXPECT_EQ(inner.Texts(), QStringList{QStringLiteral("inner")});
    }
    // The outer answer is still queued after the inner script is gone; without it the default
    // would be IDYES.
    EXPECT_EQ(Message(QStringLiteral("outer"), {}, MB_YESNO), IDNO);
    EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("outer")});
    EXPECT_EQ(ScriptedMessages::Active(), &outer);
}
