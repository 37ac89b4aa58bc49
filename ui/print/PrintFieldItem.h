#pragma once
// PrintFieldItem: one text placed on a pre-printed form: a name, the text printed (a system
// field's value, or a user field's own name), a position in tenths of a millimetre from the
// top-left corner of the printable area, a font and a print width in single-byte characters
// (0: one line however long). The fields of a form are stored as parameter rows of SysCsTab in
// the database the caller passes (Cs = form number, CsN = field number, CsNa = name, CsVal =
// "x y height weight italic underline+10*printwidth face").

#include <QList>
#include <QString>

#include "core/text/TextArray.h"

class CParamRow;

namespace platform::db {
class Database;
}

struct PrintFieldItem {
    // Field numbers from here on are the user's: they print their name.
    static constexpr int kFirstUserField = 1000;

    PrintFieldItem() { Reset(); }

    // Empty texts, number, position and print width 0, the default font's height, weight, italic,
    // underline and face.
    void Reset();

    // Reads the field's row: 1 found, 0 missing (the item then reset with the numbers 0), -1
    // without a database.
    int Read(int formNo, int fieldNo, platform::db::Database* database);
    // Appends one item per field row of the form (CsN above 0) in field-number order; the
    // number of items in the target afterwards.
    static int ReadAll(int formNo, QList<PrintFieldItem>& target, platform::db::Database* database);
    // Inserts the item's row; an engine refusal (a text too long) raises DbException.
    void Write(int formNo, platform::db::Database* database) const;

    void FromParamRow(const CParamRow& row);
    void ToParamRow(CParamRow& row) const;

    // The text to print cut into printed lines of at most the print width in GBK bytes, a
    // double-byte character never cut; an empty text still gives one line. The line count.
    int SplitLines(CTextArray& lines) const;

    QString name;
    QString valueText;
    int number = 0;
    int x = 0;
    int y = 0;
    int fontHeight = 0;  // one unit is 2.5394735772853 tenths of a millimetre
    int weight = 0;
    int italic = 0;
    int underline = 0;
    int printWidth = 0;
    QString faceName;
};

using PrintFieldArray = QList<PrintFieldItem>;
