/*
 * Sends the beep to the active ScriptedMessages recorder, or to QApplication when none is active.
 */
#include "platform/app/Beep.h"

#include <QApplication>

#include "platform/app/ScriptedMessages.h"

namespace platform::app {

void Beep() {
    if (ScriptedMessages* script = ScriptedMessages::Active()) return script->RecordBeep();
    QApplication::beep();
}

}  // namespace platform::app
