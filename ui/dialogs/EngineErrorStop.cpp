/*
 * Runs a callback and turns a DbException into a message and a result the caller can test. Other
 * exception types pass through both functions.
 */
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

ChangeOutcome ChangeOrTellWhatIsStored(const std::function<void()>& change,
                                       const std::function<bool()>& isStored) {
    try {
        change();
        return ChangeOutcome::Made;
    } catch (const platform::db::DbException& error) {
        // The read-back happens only after an error: a change may have reached the file although
        // the engine reported a failure, and repeating it could apply it twice.
        const platform::db::FailedChange failed =
            platform::db::ReadBackFailedChange(error, isStored);
        Stop(failed.text);
        return failed.stored ? ChangeOutcome::StoredDespiteError : ChangeOutcome::NotStored;
    }
}

}  // namespace ui
