#pragma once
// In the GUI test programs an exception that leaves an event handler fails the running test, with
// its text and the event and object it came from. The program's own last resort would turn it
// into a message box that a test need not read, and so hide every fault that ends in one: the
// scripted messages' own "answer not offered" error among them. The tests of that last resort
// hand such exceptions to it while a ProgramLastResort lives.
//
//   ProgramLastResort program;
//   platform::app::ScriptedMessages messages;
//   QTest::mouseClick(&throwingWindow, Qt::LeftButton);
//   EXPECT_EQ(messages.Texts(), QStringList{"操作没有完成：\nbad state"});

class ProgramLastResort {
public:
    ProgramLastResort();
    ~ProgramLastResort();
    ProgramLastResort(const ProgramLastResort&) = delete;
    ProgramLastResort& operator=(const ProgramLastResort&) = delete;

    // Whether one lives.
    static bool Active();
};
