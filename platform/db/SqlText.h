#pragma once
// Helpers for values written into SQL texts.

#include <QString>

namespace platform::db {

// The text with every single quote doubled, for use between single quotes in an SQL text.
// Every text that comes from a user, a file or the clipboard goes through here.
QString QuoteText(const QString& text);

// A table, column or index name between backquotes, its own backquotes doubled, for names the
// system's SQL texts take from the database or a file. Not between double quotes: in the
// system's dialect those enclose texts.
QString QuoteName(const QString& name);

// The shortest text that reads back as exactly the same double, independent of the locale
// ("0.1", "-2.5", "1e+300"); never loses digits the way "%lf" does.
QString FormatDouble(double value);

}  // namespace platform::db
