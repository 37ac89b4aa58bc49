#pragma once
// The print-style tables of a year data file: QVPAGESET (page settings per template and form
// text), FIELDWIDTH (printed column widths) and QVFONT (the four fonts of a printout).

namespace platform::db {
class Database;
}

void CreatePrintPageTables(platform::db::Database& database);
void CreatePrintFontTable(platform::db::Database& database);
