#include "ui/dialogs/EngineErrorStop.h"

#include "platform/db/EngineErrorText.h"
#include "ui/dialogs/Messages.h"

namespace ui {

bool StopOnEngineError(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const platform::db::DbException& error) {
        Stop(platform::db::EngineErrorText(error));
        return false;
    }
}

}  // namespace ui
