/*
 * Keeps one process-wide title, created on first use; setting an empty one brings back the
 * application name.
 */
#include "platform/app/ProgramTitle.h"

#include <QCoreApplication>

namespace platform::app {
namespace {
QString& Title() {
    static QString title;
    return title;
}
}  // namespace

QString ProgramTitle() {
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

void SetProgramTitle(const QString& title) {
    Title() = title;
}

}  // namespace platform::app
