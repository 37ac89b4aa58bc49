#pragma once
// The steps the modules write their tables' creation and upgrades in: statements run one after
// another, a column added to a table, and the tests whether a table or a column is there yet.
// Every step raises platform::db::DbException on an engine error, so that an upgrade run in a
// transaction stops at the first failing step and leaves the file as it was.
//
//   if (!HasSchemaColumn(database, "PX", "LY")) {
//       AddTextColumn(database, "PX", "LY", 1);
//       RunSchemaStatements(database, {u"Update PX Set LY='0'"});
//   }

#include <initializer_list>

namespace platform::db {
class Database;
}

void RunSchemaStatements(platform::db::Database& database,
                         std::initializer_list<const char16_t*> statements);
// A text column of the width, or a double column, added to the table (empty or NULL in the rows
// already there).
void AddTextColumn(platform::db::Database& database, const char* table, const char* column,
                   int width);
void AddDoubleColumn(platform::db::Database& database, const char* table, const char* column);
// Whether the table, or the table's column, exists (names without regard to case; the table of a
// column must exist).
bool HasSchemaTable(platform::db::Database& database, const char* table);
bool HasSchemaColumn(platform::db::Database& database, const char* table, const char* column);
