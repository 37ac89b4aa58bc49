#include "platform/app/GuardedApplication.h"

#include "platform/app/Message.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/EngineErrorText.h"

namespace platform::app {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString UnhandledErrorText(const std::exception& error) {
    const auto* engine = dynamic_cast<const platform::db::DbException*>(&error);
    return QStringLiteral("操作没有完成：\n") +
           (engine ? platform::db::EngineErrorText(*engine) : QString::fromLocal8Bit(error.what()));
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Message(UnhandledErrorText(error), QString(), MB_OK, MB_ICONSTOP);
    }
    return false;
}

}  // namespace platform::app
