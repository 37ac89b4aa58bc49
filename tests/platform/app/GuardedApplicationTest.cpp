// The program's last resort: an exception that leaves an event handler is reported in a message
// box and the program goes on, with the engine's errors in the user's words. In the test programs
// it fails the running test instead.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "platform/app/GuardedApplication.h"
#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/DbException.h"
#include "tests/support/LastResort.h"

namespace {

// A window whose click handler throws what it is given.
class ThrowingWindow : public QWidget {
public:
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent*) override { onClick(); }
};

TEST(GuardedApplication, AnExceptionLeavingAnEventHandlerIsReportedAndTheProgramGoesOn) {
    ASSERT_NE(dynamic_cast<platform::app::GuardedApplication*>(QCoreApplication::instance()),
              nullptr);
    const struct {
        const char* name;
        std::function<void()> thrower;
        QString shown;
    } cases[] = {
        {"busy file",
         [] { throw platform::db::DbException(QStringLiteral("database is locked"), {}, 5); },
         QStringLiteral(
             "操作没有完成：\n数据文件正被其他程序使用，请稍后再试。\ndatabase is locked")},
        {"full disk",
         [] {
             throw platform::db::DbException(QStringLiteral("database or disk is full"), {}, 13);
         },
         QStringLiteral("操作没有完成：\n磁盘空间不够！\ndatabase or disk is full")},
        {"other", [] { throw std::runtime_error("bad state"); },
         QStringLiteral("操作没有完成：\nbad state")},
    };
    ThrowingWindow window;
    window.resize(100, 100);
    window.show();
    ProgramLastResort program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::app::ScriptedMessages messages;
        int clicks = 0;
        window.onClick = [&] {
            ++clicks;
            c.thrower();
        };
        QTest::mouseClick(&window, Qt::LeftButton);
        QTest::mouseClick(&window, Qt::LeftButton);  // the window still takes events
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(messages.Texts(), (QStringList{c.shown, c.shown}));
    }
}

// What the test program's last resort adds to the failures of the running test, without the traces
// of the test.
QStringList FailuresOfClick(QWidget& window) {
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        QTest::mouseClick(&window, Qt::LeftButton);
    }
    QStringList texts;
    for (int i = 0; i < failures.size(); ++i)
        texts << QString::fromUtf8(failures.GetTestPartResult(i).message())
                     .section(QStringLiteral("\nGoogle Test trace:"), 0, 0);
    return texts;
}

TEST(GuardedApplication, InTheTestsAnExceptionLeavingAnEventHandlerFailsTheRunningTest) {
    using namespace platform::app;
    const struct {
        const char* name;
        std::function<void()> thrower;
        QString failure;
    } cases[] = {
        // The scripted messages' own error: a test that answers Yes to an OK box.
        {"answer not offered",
         [] {
             ScriptedMessages messages;
             messages.Answer(IDYES);
             Message(QStringLiteral("凭证已保存。"), QString(), MB_OK, MB_ICONINFORMATION);
         },
         QStringLiteral(
             "Failed\nAn exception left the handler of MouseButtonPress to QWidget \"throwing\" "
             "\"窗口\": scripted answer 6 is not offered by the message \"凭证已保存。\"")},
        {"engine error",
         [] {
             throw platform::db::DbException(QStringLiteral("database is locked"),
                                             QStringLiteral("Delete From OPR"), 5);
         },
         QStringLiteral(
             "Failed\nAn exception left the handler of MouseButtonPress to QWidget \"throwing\" "
             "\"窗口\": database is locked\nDelete From OPR")},
    };
    ThrowingWindow window;
    window.setObjectName(QStringLiteral("throwing"));
    window.setWindowTitle(QStringLiteral("窗口"));
    window.resize(100, 100);
    window.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        int clicks = 0;
        window.onClick = [&] {
            ++clicks;
            c.thrower();
        };
        EXPECT_EQ(FailuresOfClick(window), QStringList{c.failure});
        EXPECT_EQ(FailuresOfClick(window), QStringList{c.failure});  // and it goes on
        EXPECT_EQ(clicks, 2);
        EXPECT_EQ(messages.Texts(), QStringList{});  // no box for the last resort
    }
}

}  // namespace
