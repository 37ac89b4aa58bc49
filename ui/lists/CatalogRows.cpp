/*
 * Runs the delete, move and paste steps on stored catalogue rows and reports each outcome as a
 * bool. The two delete steps load the row first; the steps that write turn a DbException into a
 * message and false.
 */
#include "ui/lists/CatalogRows.h"

#include "core/catalog/QvData.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"

namespace ui {

bool CanDeleteCatalogRow(platform::db::Database& database, CQvData& row) {
    if (row.LoadFirst(database, CQvData::kWhereKey, false) == 0) return false;
    QString message;
    // Any answer but kDeleteRefused lets the delete go on; a refusal without text gives false
    // silently.
    if (row.CheckDelete(database, message) != CQvData::kDeleteRefused) return true;
    if (!message.isEmpty()) platform::app::Message(message);
    return false;
}

bool DeleteCatalogRow(platform::db::Database& database, CQvData& row) {
    if (row.LoadFirst(database, CQvData::kWhereKey, false) == 0) return false;
    try {
        return row.Delete(database, true);
    } catch (const platform::db::DbException& error) {
        platform::app::Message(EngineErrorText(error));
        return false;
    }
}

bool MoveOrPasteCatalogRow(platform::db::Database& database, platform::db::Database& source,
                           CQvData& target, const CQvData& old, bool cut) {
    try {
        // A cut does not use `source`; only a paste reads from it.
        return cut ? target.Modify(database, old, true)
                   : target.PasteSubtree(database, source, old, true);
    } catch (const platform::db::DbException& error) {
        platform::app::Message(EngineErrorText(error));
        return false;
    }
}

}  // namespace ui
