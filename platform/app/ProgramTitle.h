#pragma once
// The program's title: the caption of the main window and of message boxes that name no caption
// of their own. Until set it is the application name.

#include <QString>

namespace platform::app {

QString ProgramTitle();
void SetProgramTitle(const QString& title);

}  // namespace platform::app
