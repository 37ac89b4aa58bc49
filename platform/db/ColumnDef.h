#pragma once
// A column of a table definition as the system sees it: a kind and a declared width.

#include <QString>

namespace platform::db {

// Integer is a 16-bit SHORT, Long a 32-bit LONG/INTEGER; both read as 32-bit longs.
enum class ColumnKind { Integer, Long, Double, Text, Memo, Date, Other };

struct ColumnDef {
    QString name;
    ColumnKind kind = ColumnKind::Long;
    // Text: the declared width in GBK bytes (255 when none was declared); Integer 2, Long 4,
    // Double 8, Date 8; Memo and Other 0.
    int width = 0;
};

}  // namespace platform::db
