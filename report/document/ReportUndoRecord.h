#pragma once
// One undo or redo record of a report document, and one row or column edit since the last save.
//
// A record's text holds the values before the change, in the form of its kind:
//   0, 1  one cell's whole stored text (1 while typing in the cell goes on)
//   2     a block text (TAB between cells, a line feed after each row, 0x03 for unchanged cells)
//   3     "0 <column> <width>\n" and "1 <row> <height>\n" lines
//   4     "0 <cell> <h> <v>\n" alignment, "1 <cell> <col> <row>\n" first and "2 ..." last bounds
//   5     "0 <point> <down> <right>\n" styles, "1 ..." colours, "2 <cell> <background> 0\n"
//   6     "<column> <row> <minimum> <maximum>\n" number formats
//   10    "<column> <row> <column change> <row change> "; the data block before the change waits
//         on the document's snapshot stack
//   102   calculation results, 103 audit results: block texts at the changed area
// Cells are indexed column + row × columns, grid points column + row × (columns + 1).

#include <QString>
#include <cstdint>

struct ReportUndoRecord {
    static constexpr int kCell = 0;
    static constexpr int kTyping = 1;
    static constexpr int kBlock = 2;
    static constexpr int kSizes = 3;
    static constexpr int kFormats = 4;
    static constexpr int kLines = 5;
    static constexpr int kNumberFormats = 6;
    static constexpr int kStructure = 10;
    static constexpr int kCalculation = 102;
    static constexpr int kAudit = 103;

    int32_t caret = 0;
    int32_t column = 0;
    int32_t row = 0;
    int32_t layer = 0;
    int32_t kind = 0;
    QString text;
};

// Columns and rows inserted (positive counts) or deleted (negative) from (nCol, nRow) on.
struct StructureEdit {
    int32_t nCol = 0;
    int32_t nRow = 0;
    int32_t nCols = 0;
    int32_t nRows = 0;
    bool operator==(const StructureEdit&) const = default;
};
