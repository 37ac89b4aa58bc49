/*
 * Thin steps over the database for creating and upgrading tables. None of them opens a
 * transaction, so a caller that wants several steps undone together must hold one around them.
 */
#include "core/data/SchemaSteps.h"

#include <QString>

#include "core/data/TableCopy.h"
#include "platform/db/Database.h"

using platform::db::ColumnDef;
using platform::db::ColumnKind;
using platform::db::Database;

void RunSchemaStatements(Database& database, std::initializer_list<const char16_t*> statements) {
    // An exception ends the loop, so later statements may rely on the earlier ones having
    // succeeded.
    for (const char16_t* statement : statements)
        database.Execute(QString::fromUtf16(statement), Database::FailOnError);
}

void AddTextColumn(Database& database, const char* table, const char* column, int width) {
    database.AddColumn(QString::fromLatin1(table),
                       ColumnDef{QString::fromLatin1(column), ColumnKind::Text, width}, QString());
}

void AddDoubleColumn(Database& database, const char* table, const char* column) {
    database.AddColumn(QString::fromLatin1(table),
                       ColumnDef{QString::fromLatin1(column), ColumnKind::Double, 8}, QString());
}

bool HasSchemaTable(Database& database, const char* table) {
    return FindTableDef(database, QString::fromLatin1(table));
}

bool HasSchemaColumn(Database& database, const char* table, const char* column) {
    // The column lookup reads the table's definition; test HasSchemaTable first where the table
    // may be absent.
    return FindTableField(database, QString::fromLatin1(table), QString::fromLatin1(column));
}
