/*
 * Wraps event delivery so that a standard exception leaving a handler ends in a message box and
 * the event loop goes on.
 */
#include "platform/app/GuardedApplication.h"

#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "platform/io/DescribedError.h"

namespace platform::app {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString UnhandledErrorText(const std::exception& error) {
    // The cast gives null for other exception types; their what() is then read in the system's
    // 8-bit encoding.
    const auto* described = dynamic_cast<const platform::io::DescribedError*>(&error);
    return QStringLiteral("操作没有完成：\n") +
           (described ? described->UserText() : QString::fromLocal8Bit(error.what()));
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Unhandled(error, receiver, event);
    }
    // Reached after a caught exception; the event counts as not handled.
    return false;
}

void GuardedApplication::Unhandled(const std::exception& error, QObject*, QEvent*) {
    Message(UnhandledErrorText(error), QString(), MB_OK, MB_ICONSTOP);
}

}  // namespace platform::app
