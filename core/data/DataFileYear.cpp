/*
 * Reads the year from the first SysTab row, giving 0 when the table is missing or empty.
 */
#include "core/data/DataFileYear.h"

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

int DataFileYear(platform::db::Database& database) {
    if (!database.HasTable(QStringLiteral("SysTab"))) return 0;
    platform::db::PreparedStatement query(database, QStringLiteral("Select PY From SysTab"));
    return query.Step() ? query.GetLong(0) : 0;
}
