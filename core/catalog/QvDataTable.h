#pragma once
// What a catalogue's column definitions say about its table. A definition is the column name,
// optionally preceded by a marker:
//   "#KNO"    a key column (the key columns identify a row);
//   "#-#KNO"  the code column with its separator ("-"), also a key;
//   "?NA"     the name column (a text column);
//   "|CLAS"   the level column (a long column): the number of segments of the code.
// Columns are numbered in one sequence: the long columns, then the double columns, then the
// text columns.

#include <QString>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"

// Column counts and the places of the special columns (-1 when absent). The code and name
// indexes count among the text columns, the level index among the long columns.
struct TableLayoutInfo {
    int m_longCount = 0;
    int m_doubleCount = 0;
    int m_textCount = 0;
    int m_codeIndex = -1;
    int m_nameIndex = -1;
    int m_levelIndex = -1;

    int ColumnCount() const { return m_longCount + m_doubleCount + m_textCount; }
    int FirstTextColumn() const { return m_longCount + m_doubleCount; }
    bool IsLongColumn(int column) const { return column < m_longCount; }
    bool IsDoubleColumn(int column) const {
        return column >= m_longCount && column < FirstTextColumn();
    }
    bool HasCode() const { return m_codeIndex >= 0; }
    bool HasName() const { return m_nameIndex >= 0; }
    bool HasLevel() const { return m_levelIndex >= 0; }
};

// The decoded table: its name, layout, code separator, plain column names and key flags (one
// 0 or 1 per column).
struct TableDescription {
    QString m_table;
    TableLayoutInfo m_layout;
    QString m_separator;
    CTextArray m_names;
    CIntArray m_keyFlags;

    // The number of segments of a code: one more than its separators.
    int LevelOf(const QString& code) const;
    // The code without its last segment; empty for a top-level code.
    QString ParentOf(const QString& code) const;
    // The name of a column in the one sequence of columns.
    QString NameOf(int column) const { return m_names.GetAt(column); }
    QString CodeName() const { return NameOf(m_layout.FirstTextColumn() + m_layout.m_codeIndex); }
    QString LevelName() const { return NameOf(m_layout.m_levelIndex); }
};

// Decodes the definitions (one per column, in column order) of a table with the given counts.
TableDescription DecodeTableDefinition(const QString& table, const CTextArray& definitions,
                                       int longCount, int doubleCount, int textCount);
