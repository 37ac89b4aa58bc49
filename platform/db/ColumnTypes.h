#pragma once
// Column types of the system's table definitions and what they become in SQLite:
// LONG/INTEGER -> integer, SHORT -> smallint, DOUBLE -> double, CHAR(n)/TEXT(n) -> char(n),
// MEMO -> longtext, DATETIME -> datetime. The SQLite names read back as the same kinds, so the
// table definitions report what the system declared.

#include <QString>
#include <QStringList>

#include "platform/db/ColumnDef.h"

namespace platform::db {

struct ColumnType {
    QString declared;  // the type as SQLite gets it
    ColumnKind kind;
    int width;
};

// The type written as `words` (one or more type words, any case) with an optional size
// (-1 when none was given). Unknown types are kept as written, of kind Other.
ColumnType MapColumnType(const QString& words, int size);

// The kind and width of a type as SQLite reports it ("char(40)", "integer").
ColumnType ParseDeclaredType(const QString& declared);

// The name of the check that refuses a text wider than its column; SQLite's message for a refused
// row ends with it.
inline constexpr char kWidthCheckName[] = "text too long for its column";

// What follows the type of a text column: the text collation.
QString CollationSuffix(const ColumnType& type);

// The table constraint that checks the GBK widths of the text columns, from "name,width" items.
QString WidthCheck(const QStringList& widths);

// The type text the system writes for a column definition ("LONG", "CHAR(20)").
QString TypeTextOf(const ColumnDef& column);

}  // namespace platform::db
