#pragma once
// CVoduData: the complete content of one report, independent of any window: identity texts and
// passwords, a grid of at most 900 rows by 60 columns whose cells carry up to four text layers
// and their formats, grid lines, row heights and column widths, page setup and page breaks, the
// editing position and selection, and the report's own formula variables.
//
// The report document keeps two instances (the current content and a copy taken at the last
// save); fetch functions, exchange, summary and the catalogue load free-standing ones from a
// report file (LoadFile) or from the year data file.
//
//   CVoduData report;
//   if (report.LoadFile(path, false)) ... report.CellText(col, row) ...
//
// Cells are addressed (column, row) from 0; the cell arrays hold nRowNum × nColNum entries at
// column + row × nColNum, the grid-point arrays (nRowNum + 1) × (nColNum + 1) at column + row ×
// (nColNum + 1). Colours are colour references: red in the low byte, then green, then blue.
// Copying copies everything but the variables, which the target keeps.

#include <QList>
#include <QString>
#include <cstdint>

#include "report/variables/VariableSet.h"

class QIODevice;
namespace platform::db {
class Database;
}
namespace platform::io {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform::io

// Two 32-bit values: a (column, row) cell, (left, top) line styles or colours, (horizontal,
// vertical) alignment modes, (minimum, maximum) decimals, (width, length) of the paper.
struct CIntPair {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const CIntPair&) const = default;
};

// Left, top, right, bottom; a block of cells is inclusive on every side.
struct CIntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const CIntRect&) const = default;
};

// Everything of a report but its variables, so that copies can take it in one step.
struct CVoduContent {
    static constexpr int kMaxRows = 900;
    static constexpr int kMaxColumns = 60;
    static constexpr int32_t kGridGrey = 12632256;  // red, green and blue 192
    static constexpr char16_t kLayerSeparator = 0x01;
    static constexpr char16_t kUnchangedCell = 0x03;

    QString sTableNa;
    QString srptNo;
    QString sSumProgram;
    QString sNa;
    QString sCopyRight = QStringLiteral("Vodu-> 1.0");
    QString sWritePsd;
    QString sReadPsd;
    int32_t nRowNum = 0;
    int32_t nColNum = 0;
    QList<int32_t> nRowHeight;
    QList<int32_t> nColWidth;
    // Per grid point: (line down to the next row, line right to the next column): 0 none, 1 thin,
    // 2 thick, 3 dotted; and their colours in the same order.
    QList<CIntPair> gridStyle = QList<CIntPair>(1, CIntPair{1, 1});
    QList<CIntPair> gridColor = QList<CIntPair>(1, CIntPair{kGridGrey, kGridGrey});
    QList<int32_t> cellBkColor;
    // (horizontal, vertical) mode; a mode of 4 or more belongs to a merged block whose first and
    // last column or row are in cellMergeFrom and cellMergeTo.
    QList<CIntPair> cellAlign;
    QList<CIntPair> cellMergeFrom;
    QList<CIntPair> cellMergeTo;
    // (minimum, maximum) decimals of a number; a negative minimum marks a text cell.
    QList<CIntPair> cellNumFmt;
    // Layers joined by 0x01: mother text, fetch formula, audit formula, sub-table text.
    QList<QString> cellText;
    CIntRect rectBound{200, 250, 200, 200};
    CIntRect rectStatic{1, 2, 1, 1};
    // In the printing orientation: exchanged while landscape.
    CIntPair sizePaper{2100, 2970};
    QList<int32_t> colBreaks;
    QList<int32_t> rowBreaks;
    // Value mod 2: pages run across the columns first; value / 2 not 0: landscape.
    int32_t bIsRowFirst = 0;
    int32_t nScrFact = 100;
    int32_t nLpFact = 100;
    int32_t nCurCol = 0;
    int32_t nCurRow = 0;
    int32_t nEditFirstChar = 0;
    int32_t nCaretPos = 0;
    // 0 a current cell, 1 the current cell edited with a caret, 2 a block selected.
    int32_t nSelMode = 0;
    QList<CIntRect> extraSelRects;
    int32_t nSelFromCol = 0;
    int32_t nSelFromRow = 0;
    int32_t nSelToCol = 0;
    int32_t nSelToRow = 0;
    int32_t nSelTextStart = 0;
    int32_t nSelTextEnd = 0;
};

class CVoduData : public CVoduContent {
public:
    CVoduData() { variables.nSoft = 3; }
    virtual ~CVoduData() = default;
    // A copy has no variables; an assignment leaves the target's variables as they were.
    CVoduData(const CVoduData& other) : CVoduContent(other) { variables.nSoft = 3; }
    CVoduData& operator=(const CVoduData& other) {
        CVoduContent::operator=(other);
        return *this;
    }

    int CellIndex(int column, int row) const { return column + row * nColNum; }
    int GridIndex(int column, int row) const { return column + row * (nColNum + 1); }
    bool IsCellInside(int column, int row) const {
        return column >= 0 && row >= 0 && column < nColNum && row < nRowNum;
    }
    const QString& CellText(int column, int row) const { return cellText[CellIndex(column, row)]; }
    bool IsLandscape() const { return bIsRowFirst / 2 != 0; }

    // Sizes every cell and grid array, the widths and the heights to nRowNum and nColNum; new
    // entries take the values of a new cell (no text, white, left and centred, two decimals,
    // thin grey lines, 7 mm high and 30 mm wide).
    void SizeArrays();

    // A number text holding a digit: what a cell with a number format shows formatted and its
    // sums count ("", "-" and "." pass the number test but hold no value).
    static bool IsNumberValue(const QString& text);
    // What a cell keeps of a text entered into it (visible characters, no style codes): in a
    // cell with a number format, a text that is a number once the full-width digits, points and
    // minus of an input method are ASCII ("１２．５", "12。5", "－３") is kept as that number;
    // any other text ("第１期", "１月") as it was entered. The number form has one character for
    // each entered one.
    QString EnteredText(int column, int row, const QString& text) const;

    // Layer 0 to 3 of a cell text; a missing layer is empty.
    static QString GetLayer(const QString& cellText, int layer);
    // The cell text with one layer replaced, separators added for missing layers before it.
    static QString SetLayer(const QString& cellText, int layer, const QString& value);

    // Puts a block text (TAB between cells, a line feed after every row, 0x03 for an unchanged
    // cell) into the cells from (column, row) on, skipping what lies outside the report, and
    // returns the replaced block: the old texts, 0x03 where a cell did not change. Pasting the
    // returned block at the same place restores the cells.
    QString PasteBlockText(const QString& block, int column, int row);
    // The cells whose texts differ from the other instance (over the rows and columns both have),
    // as a block of the other's texts with 0x03 for equal cells, and their bounding box in
    // `rect`; empty (and `rect` untouched) when none differ.
    QString GetChangedBlockText(const CVoduData& other, CIntRect& rect) const;

    // --- Report files (".QXR" whole report, ".BSJ" sizes and cell texts of a sub-table) ------

    // Writes the file beside the path and renames it over the path when complete. 1 when
    // written; 0 after a reported failure (an extension other than QXR or BSJ is refused with
    // "无效的文件名。" before anything is touched; the old file stays on any failure).
    int SaveFile(const QString& path) const;
    // 1 when read. A damaged file gives "非预期的文件格式。", an empty one 0 without a message;
    // fields read before a failure keep the values read. With headerOnly only the marker and the
    // passwords are read.
    int LoadFile(const QString& path, bool headerOnly);
    // LoadFile on an open device, the extension ("QXR" or "BSJ") telling the form.
    int LoadFrom(QIODevice& device, const QString& extension, bool headerOnly);

    // The pieces, on an open archive; writers throw platform::io::ArchiveException, readers too
    // and return 0 after a message of their own ("非Qelmar报表软件！", "空文件！").
    void WriteHeader(platform::io::ArchiveWriter& archive) const;
    void WriteCells(platform::io::ArchiveWriter& archive) const;
    void WriteReport(platform::io::ArchiveWriter& archive) const;
    int ReadHeader(platform::io::ArchiveReader& archive);
    int ReadCells(platform::io::ArchiveReader& archive, QIODevice& device);
    int ReadReport(platform::io::ArchiveReader& archive, QIODevice& device);

    // --- The year data file (report tables bbInfo to bbInfo7, the variables in QVVAR) -------
    // Defined in report/storage. Readers return the number of rows read; every engine error
    // reaches the caller as platform::db::DbException. The savers each run in one transaction,
    // so a failure leaves every table as it was. Texts reach the SQL with their quotes doubled.

    int LoadInfo(int32_t nNo, platform::db::Database& database);
    int LoadPageSetup(int32_t nNo, platform::db::Database& database);
    int LoadPageBreaks(int32_t nNo, platform::db::Database& database);
    int LoadSizes(int32_t nNo, platform::db::Database& database);
    int LoadFormats(int32_t nNo, platform::db::Database& database);
    int LoadTexts(int32_t nNo, platform::db::Database& database);
    // Puts the sub-table's values into the cells: as the whole text with valuesOnly, otherwise
    // behind a further 0x01 (so that after a full load they stand in layer 3).
    int LoadSubTable(int32_t nNo, const QString& sSubNo, bool valuesOnly,
                     platform::db::Database& database);
    int LoadSubTableInfo(int32_t nNo, const QString& sSubNo, platform::db::Database& database);
    // Header, then (unless headerOnly) the layout, texts and variables; then the sub-table's
    // values when sSubNo is not empty. Returns 1 even without a header row.
    int LoadFromDatabase(int32_t nNo, const QString& sSubNo, bool headerOnly,
                         platform::db::Database& database);
    // The header and the values of the sub-table a reference names: "<year file>\nNo\sub" or,
    // without a year file, "nNo\sub" read from `database`. 0 when the reference names no year
    // file report, no database is at hand, the file cannot be opened or has no such report.
    int LoadSubTableValues(const QString& reference, platform::db::Database* database);

    void SaveInfo(int32_t nNo, platform::db::Database& database) const;
    void SavePageSetup(int32_t nNo, platform::db::Database& database) const;
    void SavePageBreaks(int32_t nNo, platform::db::Database& database) const;
    void SaveSizes(int32_t nNo, platform::db::Database& database) const;
    void SaveFormats(int32_t nNo, platform::db::Database& database) const;
    void SaveTexts(int32_t nNo, platform::db::Database& database) const;
    // The values (the whole cell texts with wholeText, else layer 3) and the catalogue entry.
    void SaveSubTable(int32_t nNo, const QString& sSubNo, bool wholeText,
                      platform::db::Database& database) const;
    void SaveSubTableInfo(int32_t nNo, const QString& sSubNo,
                          platform::db::Database& database) const;
    void SaveAll(int32_t nNo, const QString& sSubNo, bool wholeText,
                 platform::db::Database& database);
    // With compare, writes only the parts that differ from the saved copy; the sub-table values
    // are always written when sSubNo is not empty.
    void SaveChanged(const CVoduData& saved, bool compare, int32_t nNo, const QString& sSubNo,
                     platform::db::Database& database);

    // Whether the database holds this report under nNo (and sSubNo) as loading it gives it
    // back: read after a save whose commit reported an error, which the disk may have raised
    // after the commit went through.
    bool IsStoredIn(int32_t nNo, const QString& sSubNo, platform::db::Database& database) const;

    // The part comparisons of SaveChanged.
    bool IsInfoEqual(const CVoduData& other) const;
    bool IsPageSetupEqual(const CVoduData& other) const;
    bool IsPageBreaksEqual(const CVoduData& other) const;
    bool IsSizesEqual(const CVoduData& other) const;
    bool IsFormatsEqual(const CVoduData& other) const;
    bool IsTextsEqual(const CVoduData& other) const;

    // A summary program cut into the pieces stored in bbInfo4: 27 GBK bytes each, 28 when a
    // double-byte character straddles the limit, the remainder last.
    static QList<QString> SplitSummaryProgram(const QString& program);

    CVariableSet variables;
};
