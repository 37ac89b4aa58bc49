#pragma once
// The currencies in the standard interface: the file "货币.txt" written on export and read on
// import as the description's section "[货币]" lays it out. The rows go through the currency
// store (ledger/currencies), which keeps the rules of the tables.
//
//   ExportCurrencies(db, folder);
//   ImportCurrencies(indexText, db, folder);   // throws StdInterfaceFault on a bad line

#include <QString>

namespace platform::db {
class Database;
}
class StdInterfaceLayout;

inline constexpr const char16_t* kCurrencyFileName = u"货币.txt";

// The section "[货币]": code, name and home-currency flag.
const StdInterfaceLayout& CurrencyLayout();

// Writes "货币.txt" (GBK, CR LF) into the folder: one line "code\tname\t0" per currency. FALSE
// when the file cannot be written.
bool ExportCurrencies(platform::db::Database& database, const QString& folder);
// Reads the currency file that the section "[货币]" of the standard-interface description names
// from the folder and inserts its currencies: home-currency lines (flag 1) and codes already
// present are skipped; codes are written with four digits, names cut to 10 GBK bytes. Ends
// quietly when the section or its file name is missing; refuses the section's columns as the check
// below does. The whole file is checked first: a line with another number of fields than the
// description's, a code that is not 1 to 9999 or that an earlier line has, or a flag that is not
// 0 or 1 throws StdInterfaceFault naming the file, the line and the field, with nothing written.
void ImportCurrencies(const QString& description, platform::db::Database& database,
                      const QString& folder);
// Refuses (StdInterfaceFault) a section "[货币]" that the import above would pass over or read
// amiss: its field count, its code field or its data file missing or unreadable, a column named
// by two fields, or its data file in the folder without the section.
void CheckCurrencySection(const QString& description, const QString& folder);
