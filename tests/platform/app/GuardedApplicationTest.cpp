// The program's last resort: an exception that leaves an event handler is reported in a message
// box and the program goes on, with the engine's errors in the user's words.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <stdexcept>

#include "platform/app/GuardedApplication.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/DbException.h"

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

}  // namespace
