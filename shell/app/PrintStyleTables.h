#pragma once
// The print styles of a year data file: the tables (QVPAGESET, FIELDWIDTH, QVFONT) are made by
// CreatePrintPageTables and CreatePrintFontTable of CPrintStyle; the ledgers write their default
// styles with CreateDefaultPrintStyles when a new year data file gets its default rows.

#include <vector>

#include "ui/print/CPrintStyle.h"

// For every template number the default style (the general defaults as the modules adjust them
// through the application's print-style broadcast), stored under the form text "0". Each style is
// saved in one transaction.
void CreateDefaultPrintStyles(platform::db::Database& database,
                              const std::vector<int>& templateNumbers);

// The default page of an account book in both ledgers: landscape A4, 22 rows, and either the
// narrow layout (eight columns) or the wide one with quantity or foreign-currency columns
// (fourteen columns, smaller fonts).
void SetAccountBookPrintStyle(CPrintStyle& style, bool narrow);
