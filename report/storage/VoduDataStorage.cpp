// A report in the year data file: one header row in bbInfo and a catalogue entry in bbInfo7 per
// report, the page setup in bbInfo1, page breaks in bbInfo2, sizes in bbInfo3, the formats that
// differ from a new cell's in bbInfo4, the text layers 0 to 2 in bbInfo5, and per sub-table its
// own values (layer 3) in bbInfo6 with its catalogue entry in bbInfo7. Grid points and cells are
// addressed nx = column + 1, ny = row + 1.
//
// Rows are inserted through prepared statements with bound values; the few texts written into an
// SQL text have their quotes doubled. bbInfo5 values keep their historical form besides: a quote
// is stored as the byte 0x0F, and read back as a quote, so that year files written by older
// versions read alike.

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "core/data/QvDbset.h"
#include "core/files/FileTools.h"
#include "core/text/ScanInt.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "report/model/VoduData.h"

using platform::db::Database;
using platform::db::PreparedStatement;
using platform::db::QuoteText;
using platform::db::Transaction;

namespace {

// Has two uses: in bbInfo5 it stands for a quote, and in bbInfo4 it follows a blank as the end
// mark of a summary program piece.
constexpr char16_t kQuoteMark = 0x0F;
constexpr char16_t kSeparator = CVoduContent::kLayerSeparator;

QString N(int value) {
    return QString::number(value);
}

// Reads up to `count` integers the way "%d%d..." does; missing ones stay as they were.
void ScanInts(const QString& text, int32_t* values[], int count) {
    const QByteArray bytes = text.toLatin1();
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        int value = 0;
        // The first number that cannot be read ends the scan. The text "10 20" read into a
        // rectangle sets left and top, while right and bottom keep what the caller had put there,
        // so earlier values act as defaults.
        if (!ScanInt(view, pos, 0, value)) return;
        *values[i] = value;
    }
}

void ScanPair(const QString& text, CIntPair& pair) {
    int32_t* values[] = {&pair.x, &pair.y};
    ScanInts(text, values, 2);
}

void ScanRect(const QString& text, CIntRect& rect) {
    int32_t* values[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    ScanInts(text, values, 4);
}

QString PairText(const CIntPair& pair) {
    return N(pair.x) + u' ' + N(pair.y);
}

// Writes the numbers in the order ScanRect reads them, as PairText does for ScanPair. Changing the
// order on one side would misread the stored rows.
QString RectText(const CIntRect& rect) {
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.left)
        .arg(rect.top)
        .arg(rect.right)
        .arg(rect.bottom);
}

// Layer 0 to 2 of a cell text, split at the first two separators; a third separator and what
// follows it belong to the sub-table.
void SplitStoredLayers(const QString& text, QString layers[3]) {
    // A start of -1 means the text is used up. The remaining layers are then cleared rather than
    // skipped, because SaveTexts reuses one array for cell after cell. Writing | for the
    // separator, "a|b" gives "a", "b" and an empty layer 2.
    int start = 0;
    for (int layer = 0; layer < 3; ++layer) {
        if (start < 0) {
            layers[layer].clear();
            continue;
        }
        const int end = text.indexOf(kSeparator, start);
        layers[layer] = end < 0 ? text.mid(start) : text.mid(start, end - start);
        start = end < 0 ? -1 : end + 1;
    }
}

// What follows the third separator; empty with fewer.
QString SubTableValue(const QString& text) {
    // Starting at -1 makes the first search begin at position 0. Later separators stay in the
    // value: with | for the separator, "a|b|c|d|e" gives "d|e".
    int pos = -1;
    for (int i = 0; i < 3; ++i) {
        pos = text.indexOf(kSeparator, pos + 1);
        if (pos < 0) return QString();
    }
    return text.mid(pos + 1);
}

// Sub-table paths are stored with backslashes, so "1/2" is looked up and saved as "1\2".
// Converting a path twice changes nothing, which the callers rely on when they pass on a converted
// path.
QString Backslashed(const QString& sSubNo) {
    QString path = sSubNo;
    path.replace(u'/', u'\\');
    return path;
}

}  // namespace

// --- Loading ---------------------------------------------------------------------------------

int CVoduData::LoadInfo(int32_t nNo, Database& database) {
    // The first argument is the number of long columns and the last the number of text columns;
    // they have to match the names set below.
    QV_Dbset set(2, 0, 4, database);
    // The rtrim() columns have no names of their own and are fetched as Expr1000, Expr1001 and so
    // on. The names follow the order of the select list, so the two must be changed together.
    const QString names[] = {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"),
                             QStringLiteral("Expr1002"), QStringLiteral("Expr1003")};
    for (int i = 0; i < 4; ++i) set.m_textNames[i] = names[i];
    set.m_longNames[0] = QStringLiteral("nRowNum");
    set.m_longNames[1] = QStringLiteral("nColNum");
    set.Open(QStringLiteral("Select rtrim(sNa),rtrim(sCopyRight),rtrim(sWritePsd),\t\t"
                            "rtrim(sReadPsd),nRowNum,nColNum From bbInfo Where nNo=") +
             N(nNo));
    // Without a header row the object keeps its former contents and dimensions. The 0 is the sole
    // sign of that.
    if (set.IsEOF()) return 0;
    sNa = set.m_textValues[0];
    sCopyRight = set.m_textValues[1];
    sWritePsd = set.m_textValues[2];
    sReadPsd = set.m_textValues[3];
    // A report holds at most 900 rows and 60 columns; a header written by other software that
    // says more (or less than none) must not size the arrays beyond them.
    nRowNum = std::clamp<int32_t>(set.m_longValues[0], 0, kMaxRows);
    nColNum = std::clamp<int32_t>(set.m_longValues[1], 0, kMaxColumns);
    // The table name starts as the report name. LoadSubTableInfo replaces it when the catalogue
    // has an entry for the requested path.
    sTableNa = sNa;
    return 1;
}

int CVoduData::LoadPageSetup(int32_t nNo, Database& database) {
    QV_Dbset set(3, 0, 3, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_textNames[1] = QStringLiteral("Expr1001");
    set.m_textNames[2] = QStringLiteral("Expr1002");
    set.m_longNames[0] = QStringLiteral("bIsRowFirst");
    set.m_longNames[1] = QStringLiteral("nScrFact");
    set.m_longNames[2] = QStringLiteral("nLpFact");
    set.Open(QStringLiteral("Select \trtrim(rectBound),rtrim(rectStatic),rtrim(sizePaper),\t\t"
                            "bIsRowFirst,nScrFact,nLpFact From bbInfo1 Where nNo=") +
             N(nNo));
    // A report without a page setup row keeps the setup the object already has, and its cursor and
    // selection too.
    if (set.IsEOF()) return 0;
    ScanRect(set.m_textValues[0], rectBound);
    ScanRect(set.m_textValues[1], rectStatic);
    ScanPair(set.m_textValues[2], sizePaper);
    bIsRowFirst = set.m_longValues[0];
    nScrFact = set.m_longValues[1];
    nLpFact = set.m_longValues[2];
    // The cursor and the selection are not stored. They go back to zero so that positions from the
    // report held before do not carry over.
    nCurCol = nCurRow = nEditFirstChar = nCaretPos = nSelMode = 0;
    nSelFromCol = nSelFromRow = nSelToCol = nSelToRow = nSelTextStart = nSelTextEnd = 0;
    // The table holds the sides of a landscape sheet unswapped, and SavePageSetup swaps them back
    // before writing. In landscape, a stored "2100 2970" becomes x 2970 and y 2100 here.
    if (IsLandscape()) std::swap(sizePaper.x, sizePaper.y);
    return 1;
}

int CVoduData::LoadPageBreaks(int32_t nNo, Database& database) {
    // The rows below are appended, so without clearing, a second load would double the breaks.
    colBreaks.clear();
    rowBreaks.clear();
    extraSelRects.clear();
    QV_Dbset set(0, 0, 2, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_textNames[1] = QStringLiteral("Expr1001");
    set.Open(QStringLiteral("Select rtrim(sFlg),rtrim(sValue) From bbInfo2 Where nNo=") + N(nNo));
    int rows = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++rows) {
        // Set to 0 for each row, because ScanInts leaves its target alone when the text holds no
        // number; the previous row's value must not be taken again. Flag "0" marks a column break,
        // and any other flag is taken as a row break.
        int32_t value = 0;
        int32_t* values[] = {&value};
        ScanInts(set.m_textValues[1], values, 1);
        (set.m_textValues[0] == QStringLiteral("0") ? colBreaks : rowBreaks).append(value);
    }
    return rows;
}

int CVoduData::LoadSizes(int32_t nNo, Database& database) {
    // Uses the dimensions LoadInfo has set, so LoadInfo must run first. resize keeps the entries
    // already there, and a row or column without a stored size therefore keeps the one it had.
    nRowHeight.resize(std::max(nRowNum, 0));
    nColWidth.resize(std::max(nColNum, 0));
    QV_Dbset set(2, 0, 1, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_longNames[0] = QStringLiteral("nxy");
    set.m_longNames[1] = QStringLiteral("nValue");
    set.Open(QStringLiteral("Select rtrim(sFlg),nxy,nValue From bbInfo3 Where nNo=") + N(nNo));
    int rows = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++rows) {
        const int nxy = set.m_longValues[0];
        // Positions count from 1, so 0 and below address nothing; positions beyond the report's
        // dimensions are passed over as well. Skipped rows still count in the result, which is the
        // number of rows read and not of sizes set.
        if (nxy <= 0) continue;
        if (set.m_textValues[0] == QStringLiteral("1")) {
            if (nxy <= nRowHeight.size()) nRowHeight[nxy - 1] = set.m_longValues[1];
        } else if (nxy <= nColWidth.size()) {
            nColWidth[nxy - 1] = set.m_longValues[1];
        }
    }
    return rows;
}

int CVoduData::LoadFormats(int32_t nNo, Database& database) {
    const int cells = std::max(nRowNum, 0) * std::max(nColNum, 0);
    // Grid points lie on the corners of the cells, one more in each direction: 3 rows of 4 columns
    // have 12 cells and 4 * 5 = 20 points.
    const int points = (std::max(nRowNum, 0) + 1) * (std::max(nColNum, 0) + 1);
    // These are the values of a new cell. SaveFormats stores a format only where it differs from
    // them, so the defaults here and the comparisons there must stay the same; otherwise formats
    // left out on saving would come back changed.
    gridStyle.fill(CIntPair{1, 1}, points);
    gridColor.fill(CIntPair{0, 0}, points);
    cellBkColor.fill(16777215, cells);
    cellAlign.fill(CIntPair{0, 0}, cells);
    cellMergeFrom.fill(CIntPair{0, 0}, cells);
    cellMergeTo.fill(CIntPair{0, 0}, cells);
    cellNumFmt.fill(CIntPair{2, 2}, cells);
    sSumProgram.clear();

    QV_Dbset set(2, 0, 2, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_textNames[1] = QStringLiteral("Expr1001");
    set.m_longNames[0] = QStringLiteral("nx");
    set.m_longNames[1] = QStringLiteral("ny");
    set.Open(QStringLiteral("Select rtrim(sFlg),rtrim(sValue),nx,ny From bbInfo4 Where nNo=%1 "
                            "Order By nx,ny")
                 .arg(nNo));
    int rows = 0;
    const QString pieceEnd = QStringLiteral(" ") + QChar(kQuoteMark);
    for (; !set.IsEOF(); set.MoveNext(), ++rows) {
        const QString& flag = set.m_textValues[0];
        const QString& value = set.m_textValues[1];
        if (flag.isEmpty()) continue;
        // The summary program is handled before any index is computed: its pieces are stored with
        // nx 0 and ny from 0, and the first would otherwise be dropped for its negative index.
        if (flag == QStringLiteral("7")) {
            // Strips the end mark and joins the pieces. SaveFormats numbers them in ny, and the
            // Order By of the query brings them back in that sequence.
            sSumProgram += QString(value).remove(pieceEnd);
            continue;
        }
        const int nx = set.m_longValues[0];
        const int ny = set.m_longValues[1];
        // Computed in 64 bits because the coordinates come from the file and their product could
        // overflow an int. With 4 columns, nx 2 and ny 3 give cell 2 * 4 + 1 = 9 and grid point 2
        // * 5 + 1 = 11.
        const qint64 cell = qint64(ny - 1) * nColNum + nx - 1;
        const qint64 grid = qint64(ny - 1) * (nColNum + 1) + nx - 1;
        if (cell < 0 || grid < 0) continue;
        const char16_t f = flag.at(0).unicode();
        // Flags 0 and 1 address grid points and flags 2 to 6 cells, so each group is checked
        // against the length of its own arrays. Other flags are ignored but counted.
        if ((f == u'0' || f == u'1') && grid < points) {
            ScanPair(value, (f == u'0' ? gridStyle : gridColor)[grid]);
        } else if (f >= u'2' && f <= u'6' && cell < cells) {
            switch (f) {
                case u'2': {
                    int32_t* values[] = {&cellBkColor[cell]};
                    ScanInts(value, values, 1);
                    break;
                }
                case u'3':
                    ScanPair(value, cellAlign[cell]);
                    break;
                case u'4':
                    ScanPair(value, cellMergeFrom[cell]);
                    break;
                case u'5':
                    ScanPair(value, cellMergeTo[cell]);
                    break;
                // The range test above leaves flag 6 as the one case that gets here.
                default:
                    ScanPair(value, cellNumFmt[cell]);
                    break;
            }
        }
    }
    return rows;
}

int CVoduData::LoadTexts(int32_t nNo, Database& database) {
    const int cells = std::max(nRowNum, 0) * std::max(nColNum, 0);
    cellText.resize(cells);
    int rows = 0;
    // Builds the texts layer by layer. Before layers 1 and 2 a separator goes onto each cell,
    // whether or not it has a row, so that a layer's position can be told by counting separators.
    // Writing | for the separator, a cell with "a" in layer 0 and "c" in layer 2 becomes "a||c".
    // The third separator is left to LoadSubTable.
    for (int layer = 0; layer < 3; ++layer) {
        for (QString& text : cellText) {
            if (layer == 0)
                text.clear();
            else
                text += QChar(kSeparator);
        }
        QV_Dbset set(2, 0, 1, database);
        set.m_textNames[0] = QStringLiteral("Expr1000");
        set.m_longNames[0] = QStringLiteral("nx");
        set.m_longNames[1] = QStringLiteral("ny");
        set.Open(QStringLiteral("Select rtrim(sValue),nx,ny From bbInfo5 Where nNo=%1 And sFlg="
                                "'%2'")
                     .arg(nNo)
                     .arg(layer));
        for (; !set.IsEOF(); set.MoveNext(), ++rows) {
            // The reverse of the address SaveTexts writes: in a report of 5 columns, nx 3 and ny 2
            // give cell 1 * 5 + 3 - 1 = 7.
            const qint64 cell = qint64(set.m_longValues[1] - 1) * nColNum + set.m_longValues[0] - 1;
            if (cell < 0 || cell >= cells) continue;
            QString value = set.m_textValues[0];
            value.replace(QChar(kQuoteMark), u'\'');
            // Appended rather than assigned, since the earlier layers and the separator are
            // already in the text.
            cellText[cell] += value;
        }
    }
    return rows;
}

// With valuesOnly a cell's text becomes the bare sub-table value. Otherwise the value is added as
// layer 3 behind a third separator, which needs the texts LoadTexts has just built; a second call
// without reloading them would add one more separator and shift the layers.
int CVoduData::LoadSubTable(int32_t nNo, const QString& sSubNo, bool valuesOnly,
                            Database& database) {
    const int cells = std::max(nRowNum, 0) * std::max(nColNum, 0);
    cellText.resize(cells);
    for (QString& text : cellText) {
        if (valuesOnly)
            text.clear();
        else
            text += QChar(kSeparator);
    }
    QV_Dbset set(2, 0, 1, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_longNames[0] = QStringLiteral("nx");
    set.m_longNames[1] = QStringLiteral("ny");
    set.Open(QStringLiteral("Select rtrim(sValue),nx,ny From bbInfo6 Where nNo=%1 And sSubNo='%2'")
                 .arg(N(nNo), QuoteText(Backslashed(sSubNo))));
    int rows = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++rows) {
        const qint64 cell = qint64(set.m_longValues[1] - 1) * nColNum + set.m_longValues[0] - 1;
        if (cell >= 0 && cell < cells) cellText[cell] += set.m_textValues[0];
    }
    // Also fetches the sub-table's name and srptNo. Its result is not passed on: the caller gets
    // the number of value rows.
    LoadSubTableInfo(nNo, sSubNo, database);
    return rows;
}

int CVoduData::LoadSubTableInfo(int32_t nNo, const QString& sSubNo, Database& database) {
    QV_Dbset set(0, 0, 2, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.m_textNames[1] = QStringLiteral("Expr1001");
    set.Open(QStringLiteral("Select rtrim(sNa),rtrim(srptNo) From bbInfo7 Where nNo=%1 And "
                            "sSubNo='%2'")
                 .arg(N(nNo), QuoteText(Backslashed(sSubNo))));
    // Without a catalogue entry the names stay as they are, so after LoadInfo sTableNa is still
    // the report name.
    if (set.IsEOF()) return 0;
    // The empty path is the report's own entry, and its name replaces the one read from bbInfo.
    // SaveInfo writes both with the same name.
    if (sSubNo.isEmpty()) sNa = set.m_textValues[0];
    sTableNa = set.m_textValues[0];
    srptNo = set.m_textValues[1];
    return 1;
}

int CVoduData::LoadFromDatabase(int32_t nNo, const QString& sSubNo, bool headerOnly,
                                Database& database) {
    // Comes first because its nRowNum and nColNum size the arrays of the other loaders. Its result
    // is dropped and this method returns 1 in any case, so a caller that must know whether the
    // report exists has to call LoadInfo itself, as IsStoredIn does.
    LoadInfo(nNo, database);
    if (!headerOnly) {
        LoadPageSetup(nNo, database);
        LoadPageBreaks(nNo, database);
        LoadSizes(nNo, database);
        LoadFormats(nNo, database);
        LoadTexts(nNo, database);
    }
    // headerOnly is passed on as valuesOnly: the text layers were not loaded, so there is nothing
    // for a layer 3 to follow.
    if (!sSubNo.isEmpty())
        LoadSubTable(nNo, sSubNo, headerOnly, database);
    else
        LoadSubTableInfo(nNo, sSubNo, database);  // the report's upload number
    // The report's variables are kept under the pair (3, nNo). SaveAll and SaveChanged set the
    // same pair, and the three must agree for a saved set to be found again.
    variables.nSoft = 3;
    variables.nNo = nNo;
    if (!headerOnly) {
        // Loading appends: start from none, so that loading again gives the stored set.
        variables.variables.RemoveAll();
        // A header-only load gives the set its address but leaves its contents alone.
        variables.Load(database);
    }
    return 1;
}

int CVoduData::LoadSubTableValues(const QString& reference, Database* database) {
    QString path, sSubNo;
    int nNo = 0;
    // The reference is split into an optional file path, a report number and a sub-table path; a
    // reference that does not parse ends here with nothing changed.
    if (CFileTools::ParseYearFilePath(reference.trimmed(), path, nNo, sSubNo) != 1) return 0;
    sSubNo = Backslashed(sSubNo);
    // Owns the connection to a file named in the reference and closes it on return. source merely
    // points at this connection or at the caller's database.
    std::unique_ptr<Database> opened;
    Database* source = database;
    if (!path.isEmpty()) {
        // Backslashes are replaced explicitly because fromNativeSeparators converts them on
        // Windows alone.
        const QString file = QDir::fromNativeSeparators(QString(path).replace(u'\\', u'/'));
        // A missing file or a folder gives 0 before any attempt to open it.
        if (!QFileInfo(file).isFile()) return 0;
        try {
            opened = Database::Open(file, true);
        } catch (const platform::db::DbException&) {
            return 0;
        }
        source = opened.get();
    }
    // Reached without a database when the reference names no file and the caller passed none, or
    // one that is not open.
    if (!source || !source->IsOpen()) return 0;
    try {
        // The header must be read first, since its dimensions decide which values have a cell. A
        // report that does not exist gives 0.
        if (!LoadInfo(nNo, *source)) return 0;
        LoadSubTable(nNo, sSubNo, true, *source);
    } catch (const platform::db::DbException&) {
        // Another program's file need not hold the report tables at all.
        if (opened) return 0;
        // With no file opened the failure is in the caller's own database, which is an error to
        // report and not a foreign file to pass over.
        throw;
    }
    return 1;
}

// --- Saving ----------------------------------------------------------------------------------

void CVoduData::SaveInfo(int32_t nNo, Database& database) const {
    Transaction transaction(database);
    // Deleting and inserting replaces the header and also serves a report number that has none
    // yet. The transaction keeps a failed insert from leaving the report without its row.
    database.Execute(QStringLiteral("Delete From bbInfo Where nNo=") + N(nNo));
    database.Execute(
        QStringLiteral("Insert into bbInfo(nNo,sNa,sCopyRight,sWritePsd,\t\t"
                       "sReadPsd,nRowNum,nColNum) Values(%1,'%2','%3','%4','%5',%6,%7)")
            .arg(N(nNo), QuoteText(sNa), QuoteText(sCopyRight), QuoteText(sWritePsd),
                 QuoteText(sReadPsd), N(nRowNum), N(nColNum)));
    // The empty path stands for the report itself. LoadSubTableInfo takes the report name from
    // this entry, so it must be renewed together with bbInfo.
    SaveSubTableInfo(nNo, QString(), database);
    transaction.Commit();
}

void CVoduData::SavePageSetup(int32_t nNo, Database& database) const {
    // Works on a copy: the object keeps the sides as it uses them, while the table gets them
    // unswapped, as LoadPageSetup expects.
    CIntPair paper = sizePaper;
    if (IsLandscape()) std::swap(paper.x, paper.y);
    Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From bbInfo1 Where nNo=") + N(nNo));
    database.Execute(QStringLiteral("Insert into bbInfo1(nNo,bIsRowFirst,nScrFact,nLpFact,\t\t"
                                    "rectBound,rectStatic,sizePaper) Values(%1,%2,%3,%4,'%5',\t\t"
                                    "'%6','%7')")
                         .arg(N(nNo), N(bIsRowFirst), N(nScrFact), N(nLpFact), RectText(rectBound),
                              RectText(rectStatic), PairText(paper)));
    transaction.Commit();
}

void CVoduData::SavePageBreaks(int32_t nNo, Database& database) const {
    Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From bbInfo2 Where nNo=") + N(nNo));
    PreparedStatement insert(database,
                             QStringLiteral("Insert into bbInfo2(nNo,sFlg,sValue) Values(?,?,?)"));
    // The flags match LoadPageBreaks: "0" for column breaks, "1" for row breaks.
    for (const auto& [flag, breaks] : {std::pair{u"0", &colBreaks}, std::pair{u"1", &rowBreaks}}) {
        for (int32_t value : *breaks) {
            insert.BindLong(1, nNo);
            insert.BindText(2, QString::fromUtf16(flag));
            insert.BindText(3, N(value));
            insert.Execute();
        }
    }
    transaction.Commit();
}

void CVoduData::SaveSizes(int32_t nNo, Database& database) const {
    Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From bbInfo3 Where nNo=") + N(nNo));
    PreparedStatement insert(
        database, QStringLiteral("Insert into bbInfo3(nNo,sFlg,nxy,nValue) Values(?,?,?,?)"));
    // The flags match LoadSizes: "1" for row heights, "0" for column widths. An index i is stored
    // as position i + 1.
    for (const auto& [flag, sizes] : {std::pair{u"1", &nRowHeight}, std::pair{u"0", &nColWidth}}) {
        for (int i = 0; i < sizes->size(); ++i) {
            insert.BindLong(1, nNo);
            insert.BindText(2, QString::fromUtf16(flag));
            insert.BindLong(3, i + 1);
            insert.BindLong(4, (*sizes)[i]);
            insert.Execute();
        }
    }
    transaction.Commit();
}

QList<QString> CVoduData::SplitSummaryProgram(const QString& program) {
    QList<QString> pieces;
    int start = 0;
    while (start < program.size()) {
        int bytes = 0;
        int end = start;
        // The length is tested before a character is added, and a character from 0x80 up counts as
        // two bytes, as in GBK. A piece at 26 bytes can therefore still take a two-byte character
        // and reach 28. With the blank and the 0x0F that SaveFormats adds this makes 30, exactly
        // the width of sValue in bbInfo4. A plain program of 60 letters gives pieces of 27, 27 and
        // 6; an empty one gives none.
        while (end < program.size() && bytes < 27) {
            bytes += program.at(end).unicode() >= 0x80 ? 2 : 1;
            ++end;
        }
        pieces.append(program.mid(start, end - start));
        start = end;
    }
    return pieces;
}

void CVoduData::SaveFormats(int32_t nNo, Database& database) const {
    Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From bbInfo4 Where nNo=") + N(nNo));
    PreparedStatement insert(
        database, QStringLiteral("Insert into bbInfo4(nNo,sFlg,nx,ny,sValue) Values(?,?,?,?,?)"));
    // Binds all five parameters again for every row, so the one prepared statement serves grid
    // points, cells and the summary program.
    auto write = [&](char flag, int nx, int ny, const QString& value) {
        insert.BindLong(1, nNo);
        insert.BindText(2, QString(QChar(flag)));
        insert.BindLong(3, nx);
        insert.BindLong(4, ny);
        insert.BindText(5, value);
        insert.Execute();
    };
    // Both loops run one step past the last cell, because the grid has points on the far edges
    // too.
    for (int row = 0; row <= nRowNum; ++row) {
        for (int column = 0; column <= nColNum; ++column) {
            const int grid = GridIndex(column, row);
            const int nx = column + 1, ny = row + 1;
            // The size test covers arrays shorter than the dimensions say, as after a header-only
            // load: the entry is then treated like a default and not written.
            if (grid < gridStyle.size() && gridStyle[grid] != CIntPair{1, 1})
                write('0', nx, ny, PairText(gridStyle[grid]));
            if (grid < gridColor.size() && gridColor[grid] != CIntPair{0, 0})
                write('1', nx, ny, PairText(gridColor[grid]));
            // The last row and column of points have no cell of their own, so the cell formats
            // below stop here.
            if (row >= nRowNum || column >= nColNum) continue;
            const int cell = CellIndex(column, row);
            if (cell < cellBkColor.size() && cellBkColor[cell] != 16777215)
                write('2', nx, ny, N(cellBkColor[cell]));
            if (cell < cellAlign.size() && cellAlign[cell] != CIntPair{0, 0})
                write('3', nx, ny, PairText(cellAlign[cell]));
            if (cell < cellMergeFrom.size() && cellMergeFrom[cell] != CIntPair{0, 0})
                write('4', nx, ny, PairText(cellMergeFrom[cell]));
            if (cell < cellMergeTo.size() && cellMergeTo[cell] != CIntPair{0, 0})
                write('5', nx, ny, PairText(cellMergeTo[cell]));
            if (cell < cellNumFmt.size() && cellNumFmt[cell] != CIntPair{2, 2})
                write('6', nx, ny, PairText(cellNumFmt[cell]));
        }
    }
    // A blank and 0x0F end every piece, so that the column's right trim keeps its blanks.
    const QList<QString> pieces = SplitSummaryProgram(sSumProgram);
    // The pieces use nx 0, which no cell has, and their sequence number as ny. LoadFormats needs
    // that number to put them back in order.
    for (int i = 0; i < pieces.size(); ++i) write('7', 0, i, pieces[i] + u' ' + QChar(kQuoteMark));
    transaction.Commit();
}

void CVoduData::SaveTexts(int32_t nNo, Database& database) const {
    Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From bbInfo5 Where nNo=") + N(nNo));
    PreparedStatement insert(
        database, QStringLiteral("Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) Values(?,?,?,?,?)"));
    // Takes the smaller of the text count and the grid. With no columns this is 0, so the
    // divisions by nColNum below are not reached.
    const int cells = std::min<qsizetype>(cellText.size(),
                                          qsizetype(std::max(nRowNum, 0)) * std::max(nColNum, 0));
    QString layers[3];
    for (int cell = 0; cell < cells; ++cell) {
        if (cellText[cell].isEmpty()) continue;
        // Takes layers 0 to 2; a layer 3 in the text is not written here but by SaveSubTable.
        SplitStoredLayers(cellText[cell], layers);
        for (int layer = 0; layer < 3; ++layer) {
            // An empty layer needs no row, since LoadTexts puts in the separators regardless.
            if (layers[layer].isEmpty()) continue;
            QString value = layers[layer];
            value.replace(u'\'', QChar(kQuoteMark));
            insert.BindLong(1, nNo);
            insert.BindText(2, N(layer));
            // Turns the index back into a position counted from 1: cell 7 in a report of 5 columns
            // is stored with nx 7 % 5 + 1 = 3 and ny 7 / 5 + 1 = 2.
            insert.BindLong(3, cell % nColNum + 1);
            insert.BindLong(4, cell / nColNum + 1);
            insert.BindText(5, value);
            insert.Execute();
        }
    }
    transaction.Commit();
}

void CVoduData::SaveSubTable(int32_t nNo, const QString& sSubNo, bool wholeText,
                             Database& database) const {
    // The doubled quotes are for the SQL text of the Delete. The bound parameter below takes the
    // path without them, because binding this one would store the doubling as part of the path.
    const QString path = QuoteText(Backslashed(sSubNo));
    const QString no = N(nNo);
    Transaction transaction(database);
    database.Execute(
        QStringLiteral("Delete From bbInfo6 Where nNo=%1 And sSubNo='%2'").arg(no, path));
    PreparedStatement insert(
        database, QStringLiteral("Insert into bbInfo6(nNo,sSubNo,nx,ny,sValue) Values(?,?,?,?,?)"));
    const int cells = std::min<qsizetype>(cellText.size(),
                                          qsizetype(std::max(nRowNum, 0)) * std::max(nColNum, 0));
    for (int cell = 0; cell < cells; ++cell) {
        // wholeText is the counterpart of a valuesOnly load, where the cell's text is itself the
        // value. Otherwise the value is taken from behind the third separator, and a text with
        // fewer separators has none.
        const QString value = wholeText ? cellText[cell] : SubTableValue(cellText[cell]);
        // The old rows are already deleted, so skipping an empty value is what clears a cell in
        // the table.
        if (value.isEmpty()) continue;
        insert.BindLong(1, nNo);
        insert.BindText(2, Backslashed(sSubNo));
        insert.BindLong(3, cell % nColNum + 1);
        insert.BindLong(4, cell / nColNum + 1);
        insert.BindText(5, value);
        insert.Execute();
    }
    // Renews the catalogue entry in the same transaction, so the values and their entry are
    // replaced together.
    SaveSubTableInfo(nNo, Backslashed(sSubNo), database);
    transaction.Commit();
}

// Replaces one catalogue entry. An empty path gets the report name sNa, any other the sub-table
// name sTableNa.
void CVoduData::SaveSubTableInfo(int32_t nNo, const QString& sSubNo, Database& database) const {
    const QString path = QuoteText(Backslashed(sSubNo));
    Transaction transaction(database);
    database.Execute(
        QStringLiteral("Delete From bbInfo7 Where nNo=%1 And sSubNo='%2'").arg(N(nNo), path));
    database.Execute(
        QStringLiteral("Insert into bbInfo7(nNo,sSubNo,sNa,srptNo) \t\t"
                       "Values(%1,'%2','%3','%4')")
            .arg(N(nNo), path, QuoteText(sSubNo.isEmpty() ? sNa : sTableNa), QuoteText(srptNo)));
    transaction.Commit();
}

void CVoduData::SaveAll(int32_t nNo, const QString& sSubNo, bool wholeText, Database& database) {
    // The Save methods open transactions of their own inside this one. The commit here comes after
    // the last part, so an exception on the way skips it.
    Transaction transaction(database);
    SaveInfo(nNo, database);
    SavePageSetup(nNo, database);
    SavePageBreaks(nNo, database);
    SaveSizes(nNo, database);
    SaveFormats(nNo, database);
    SaveTexts(nNo, database);
    // Without a sub-table path the stored sub-table values are left untouched.
    if (!sSubNo.isEmpty()) SaveSubTable(nNo, sSubNo, wholeText, database);
    variables.nSoft = 3;
    variables.nNo = nNo;
    variables.Save(database);
    transaction.Commit();
}

// With compare set, a part is written when it differs from saved, the state last stored; without
// it every part is written and saved is not consulted.
void CVoduData::SaveChanged(const CVoduData& saved, bool compare, int32_t nNo,
                            const QString& sSubNo, Database& database) {
    Transaction transaction(database);
    if (!compare || !IsInfoEqual(saved)) SaveInfo(nNo, database);
    if (!compare || !IsPageSetupEqual(saved)) SavePageSetup(nNo, database);
    if (!compare || !IsPageBreaksEqual(saved)) SavePageBreaks(nNo, database);
    if (!compare || !IsSizesEqual(saved)) SaveSizes(nNo, database);
    if (!compare || !IsFormatsEqual(saved)) SaveFormats(nNo, database);
    // The comparison covers the whole cell text, layer 3 included, so a change to a sub-table
    // value alone also rewrites layers 0 to 2.
    if (!compare || !IsTextsEqual(saved)) SaveTexts(nNo, database);
    // Written whenever a path is given, without comparing. The cell texts must be in layers here,
    // because wholeText is false.
    if (!sSubNo.isEmpty()) SaveSubTable(nNo, sSubNo, false, database);
    variables.nSoft = 3;
    variables.nNo = nNo;
    if (!compare || !variables.IsEqual(saved.variables)) variables.Save(database);
    transaction.Commit();
}

namespace {

// A cell's text without the separators of empty layers at its end: a row inserted in the window
// holds "" where loading it back gives the bare separators.
QString WithoutEmptyLastLayers(QString text) {
    while (text.endsWith(QChar(CVoduContent::kLayerSeparator))) text.chop(1);
    // With | for the separator, "a||" becomes "a" and "|||" becomes empty, while "a||c|" becomes
    // "a||c": separators before a filled layer stay, as they fix its position.
    return text;
}

}  // namespace

bool CVoduData::IsStoredIn(int32_t nNo, const QString& sSubNo, Database& database) const {
    CVoduData stored;
    // Asks for the header separately because LoadFromDatabase returns 1 even for a report that is
    // not there.
    if (!stored.LoadInfo(nNo, database)) return false;
    stored.LoadFromDatabase(nNo, sSubNo, false, database);
    // The text counts are compared here too, so that the loop below can use one index for both
    // lists. IsTextsEqual is not used, because it would take missing and bare trailing separators
    // for a difference.
    if (!IsInfoEqual(stored) || !IsPageSetupEqual(stored) || !IsPageBreaksEqual(stored) ||
        !IsSizesEqual(stored) || !IsFormatsEqual(stored) || !variables.IsEqual(stored.variables) ||
        cellText.size() != stored.cellText.size())
        return false;
    // With a sub-table path the stored texts hold its values as layer 3, so those are compared as
    // well.
    for (qsizetype cell = 0; cell < cellText.size(); ++cell)
        if (WithoutEmptyLastLayers(cellText[cell]) != WithoutEmptyLastLayers(stored.cellText[cell]))
            return false;
    return true;
}

// --- Comparisons -----------------------------------------------------------------------------

bool CVoduData::IsInfoEqual(const CVoduData& other) const {
    // Covers what SaveInfo writes, including srptNo, which goes into the catalogue entry.
    // SaveChanged relies on this: a field saved there but not compared here would lose a change
    // made to it alone.
    return sNa == other.sNa && srptNo == other.srptNo && sCopyRight == other.sCopyRight &&
           sWritePsd == other.sWritePsd && sReadPsd == other.sReadPsd && nRowNum == other.nRowNum &&
           nColNum == other.nColNum;
}

// Compares the columns of bbInfo1. The cursor and the selection are left out because they are not
// stored, and moving them must not count as a change.
bool CVoduData::IsPageSetupEqual(const CVoduData& other) const {
    return bIsRowFirst == other.bIsRowFirst && nScrFact == other.nScrFact &&
           nLpFact == other.nLpFact && rectBound == other.rectBound &&
           rectStatic == other.rectStatic && sizePaper == other.sizePaper;
}

bool CVoduData::IsPageBreaksEqual(const CVoduData& other) const {
    // The order of the breaks counts: the same positions in another sequence are reported as
    // different.
    return colBreaks == other.colBreaks && rowBreaks == other.rowBreaks;
}

bool CVoduData::IsSizesEqual(const CVoduData& other) const {
    return nRowHeight == other.nRowHeight && nColWidth == other.nColWidth;
}

bool CVoduData::IsFormatsEqual(const CVoduData& other) const {
    // The dimensions take part because arrays of equal length can mean different cells. A report
    // of 3 rows by 4 columns and one of 4 by 3 both have 12 cells and 20 points, but cell index 4
    // is row 2, column 1 in the first and row 2, column 2 in the second.
    return nRowNum == other.nRowNum && nColNum == other.nColNum && gridStyle == other.gridStyle &&
           gridColor == other.gridColor && cellBkColor == other.cellBkColor &&
           cellAlign == other.cellAlign && cellMergeFrom == other.cellMergeFrom &&
           cellMergeTo == other.cellMergeTo && cellNumFmt == other.cellNumFmt &&
           sSumProgram == other.sSumProgram;
}

bool CVoduData::IsTextsEqual(const CVoduData& other) const {
    // The dimensions are needed here as well: 2 rows by 6 columns and 3 by 4 both have 12 texts,
    // which would be stored under different nx and ny.
    return nRowNum == other.nRowNum && nColNum == other.nColNum && cellText == other.cellText;
}
