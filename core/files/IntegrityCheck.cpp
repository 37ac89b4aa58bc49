/*
 * The verdict is that of Database::IsIntact, passed on unchanged.
 */
#include "core/files/IntegrityCheck.h"

#include "platform/db/Database.h"

bool PassesIntegrityCheck(platform::db::Database& database) {
    return database.IsIntact();
}
