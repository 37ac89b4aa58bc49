/*
 * Queries the file on each call and keeps no copy, so a close by another program is noticed.
 */
#include "core/months/ClosedMonths.h"

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"

int ReadClosedMonths(platform::db::Database& database) {
    platform::db::PreparedStatement query(database, QStringLiteral("Select MM From SysTab"));
    return query.Step() ? int(query.GetLong(0)) : 0;
}
