/*
 * Recodes a subtree in one update, putting the new code before the tail of each old value.
 */
#include "core/catalog/SubtreeMove.h"

#include "core/catalog/CatalogSql.h"
#include "platform/db/PreparedStatement.h"

void MoveSubtreeCodes(platform::db::Database& database, const QString& table, const QString& column,
                      const QString& to, const QString& from, const SqlCondition& also) {
    const SqlCondition subtree = CodeAndDescendants(column, from);
    // Mid counts from 1: under "1001" the tail "-2" starts at position 5.
    platform::db::PreparedStatement move(database, "Update " + table + " Set " + column +
                                                       "=?+Mid(" + column + "," +
                                                       QString::number(SqlCharCount(from) + 1) +
                                                       ") Where " + subtree.sql + also.sql);
    move.BindText(1, to);
    // The inner call runs first and returns the next free parameter index.
    BindAll(move, also.values, BindAll(move, subtree.values, 2));
    move.Execute();
}
