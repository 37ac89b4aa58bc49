// A report in the report tables of the year data file: which rows each part writes, what a
// reload gives back, partial saves, sub-tables, the sub-table values the fetch functions read,
// and saves that fail half way.

#include <QFile>

#include "platform/db/SqlText.h"
#include "report/model/VoduData.h"
#include "tests/report/model/support/ReportStorageFixture.h"

namespace {

using platform::db::Database;

// Divides a cell text into layers: the text after n separators is layer n, counted from 0. The
// tests keep formulas in layer 1 and sub-table values in layer 3.
const QChar kFieldSeparator(0x01);

class VoduDataStorageTest : public ReportStorageFixture {
protected:
    // A report of the given size whose values all equal the storage defaults.
    static CVoduData DefaultsReport(int rows, int columns) {
        CVoduData data;
        data.sNa = QStringLiteral("资产负债表");
        data.nRowNum = rows;
        data.nColNum = columns;
        // The arrays take their size from the two counts, so the counts are set first and the
        // fills follow.
        data.SizeArrays();
        // A new report has grey grid lines, which are stored as rows; zero colours keep the format
        // table empty until a test sets a format.
        data.gridColor.fill(CIntPair{0, 0});
        data.cellAlign.fill(CIntPair{0, 0});
        return data;
    }
};

TEST_F(VoduDataStorageTest, ADefaultsReportWritesHeaderCatalogueSetupAndSizesOnly) {
    CVoduData data = DefaultsReport(2, 3);
    data.SaveAll(4, QString(), false, *database);
    EXPECT_EQ(Rows("bbInfo"), 1);
    EXPECT_EQ(Rows("bbInfo7", "nNo=4 And sSubNo=''"), 1);
    // Together with the check above, this shows that saving without a sub-number adds no catalogue
    // row for a sub-table.
    EXPECT_EQ(Rows("bbInfo7"), 1);
    EXPECT_EQ(Rows("bbInfo1"), 1);
    EXPECT_EQ(Rows("bbInfo2"), 0);
    // Flag 1 holds one height per row and flag 0 one width per column, even when the sizes were
    // never changed.
    EXPECT_EQ(Rows("bbInfo3", "sFlg='1'"), 2);
    EXPECT_EQ(Rows("bbInfo3", "sFlg='0'"), 3);
    EXPECT_EQ(Rows("bbInfo4"), 0);
    EXPECT_EQ(Rows("bbInfo5"), 0);
    EXPECT_EQ(Text("Select sNa From bbInfo7 Where nNo=4"), QStringLiteral("资产负债表"));

    // The grey grid lines of a new report are no default of the table: one row per grid point.
    data.gridColor.fill(CIntPair{CVoduContent::kGridGrey, CVoduContent::kGridGrey});
    data.SaveAll(4, QString(), false, *database);
    // Two rows and three columns have (2+1) * (3+1) = 12 grid points.
    EXPECT_EQ(Rows("bbInfo4"), 12);
    EXPECT_EQ(Rows("bbInfo4", "sFlg='1'"), 12);
}

TEST_F(VoduDataStorageTest, EveryPartReloadsAsSaved) {
    CVoduData data = DefaultsReport(3, 4);
    data.sCopyRight = QStringLiteral("Vodu-> 1.0");
    // The quotes in this and the report number must survive being written through SQL text.
    data.sWritePsd = QStringLiteral("w'1");
    data.sReadPsd = QStringLiteral("r");
    data.srptNo = QStringLiteral("A'01");
    data.bIsRowFirst = 3;  // across first, landscape
    data.nScrFact = 120;
    data.nLpFact = 90;
    data.rectBound = CIntRect{10, 20, 30, 40};
    data.rectStatic = CIntRect{1, 0, 2, 0};
    // The sheet is wider than high, as the landscape setting above requires; the save swaps the
    // pair, which is checked at the end.
    data.sizePaper = CIntPair{2970, 2100};
    // The breaks are given out of order and must still compare equal after the reload.
    data.colBreaks = {2, 1};
    data.rowBreaks = {2};
    data.nRowHeight = {70, 80, 90};
    data.nColWidth = {300, 400, 500, 600};
    // Indexes take the column first and count from zero. A grid of 3 rows and 4 columns has points
    // up to (4,3), so this is the bottom right corner, while the last cell is (3,2).
    data.gridStyle[data.GridIndex(4, 3)] = CIntPair{2, 0};
    data.gridColor[data.GridIndex(1, 1)] = CIntPair{255, 0};
    data.cellBkColor[data.CellIndex(3, 2)] = 65535;
    data.cellAlign[data.CellIndex(0, 0)] = CIntPair{4, 4};
    // The top left cell alone carries the merged block, here the 2 by 2 cells from (0,0) to (1,1).
    data.cellMergeFrom[data.CellIndex(0, 0)] = CIntPair{0, 0};
    data.cellMergeTo[data.CellIndex(0, 0)] = CIntPair{1, 1};
    data.cellNumFmt[data.CellIndex(2, 1)] = CIntPair{-1, 0};
    // Quotes, double-byte characters and the two closing spaces must all come back.
    data.sSumProgram = QStringLiteral("sum('a') 说明  ");
    data.cellText[data.CellIndex(1, 2)] =
        QStringLiteral("x") + kFieldSeparator + QStringLiteral("fetch(1)");
    data.variables.variables.Add(CVariable(QStringLiteral("#A"), QStringLiteral("1+1"), 4, "n"));
    data.SaveAll(7, QString(), false, *database);

    CVoduData loaded;
    loaded.LoadFromDatabase(7, QString(), false, *database);
    EXPECT_TRUE(loaded.IsInfoEqual(data));
    EXPECT_TRUE(loaded.IsPageSetupEqual(data));
    EXPECT_TRUE(loaded.IsPageBreaksEqual(data));
    EXPECT_TRUE(loaded.IsSizesEqual(data));
    EXPECT_TRUE(loaded.IsFormatsEqual(data));
    EXPECT_EQ(loaded.sSumProgram, data.sSumProgram);
    // A reload closes layer 1 with a further separator, so the loaded text is longer than the
    // saved one and cannot be compared with it directly.
    EXPECT_EQ(loaded.cellText[data.CellIndex(1, 2)],
              QStringLiteral("x") + kFieldSeparator + QStringLiteral("fetch(1)") + kFieldSeparator);
    EXPECT_EQ(loaded.variables.variables.GetSize(), 1);
    // The paper is stored in portrait order.
    EXPECT_EQ(Text("Select sizePaper From bbInfo1 Where nNo=7"), QStringLiteral("2100 2970"));
    // Loading again does not double the variables.
    loaded.LoadFromDatabase(7, QString(), false, *database);
    EXPECT_EQ(loaded.variables.variables.GetSize(), 1);
}

TEST_F(VoduDataStorageTest, AHeaderBeyondTheReportLimitsLoadsWithinThem) {
    database->Execute(
        QStringLiteral("Insert into bbInfo(nNo,sNa,nRowNum,nColNum) "
                       "Values(1,'x',5000,-3)"));
    database->Execute(
        QStringLiteral("Insert into bbInfo5(nNo,sFlg,nx,ny,sValue) "
                       "Values(1,'0',1,950,'far')"));
    CVoduData data;
    // The row count is cut to the maximum and the negative column count becomes 0, which leaves no
    // cells. The text stored at ny 950 therefore has nowhere to go and must be dropped without an
    // error.
    data.LoadFromDatabase(1, QString(), false, *database);
    EXPECT_EQ(data.nRowNum, CVoduContent::kMaxRows);
    EXPECT_EQ(data.nColNum, 0);
    EXPECT_TRUE(data.cellText.isEmpty());
}

TEST_F(VoduDataStorageTest, LayersAndQuotesTravelExactly) {
    CVoduData data = DefaultsReport(1, 3);
    data.cellText[0] =
        QStringLiteral("a") + kFieldSeparator + kFieldSeparator + QStringLiteral("c");
    data.cellText[1] = QStringLiteral("it's") + kFieldSeparator + QStringLiteral("f('x')");
    data.cellText[2] = QStringLiteral("m") + kFieldSeparator + kFieldSeparator + kFieldSeparator +
                       QStringLiteral("layer 3");
    data.SaveAll(1, QString(), false, *database);
    // The flag is the layer number and an empty layer gets no row: cell 1 writes layers 0 and 2,
    // and nothing for layer 1.
    EXPECT_EQ(Rows("bbInfo5", "nx=1"), 2);
    EXPECT_EQ(Rows("bbInfo5", "nx=1 And sFlg='1'"), 0);
    // An apostrophe is stored as the character 0x0F and turned back on loading.
    EXPECT_EQ(Text("Select sValue From bbInfo5 Where nx=2 And sFlg='0'"),
              QStringLiteral("it") + QChar(0x0F) + QStringLiteral("s"));
    EXPECT_EQ(Rows("bbInfo5", "nx=3"), 1);  // layer 3 is not a text of the report

    CVoduData loaded;
    loaded.LoadFromDatabase(1, QString(), false, *database);
    EXPECT_EQ(loaded.cellText[0],
              QStringLiteral("a") + kFieldSeparator + kFieldSeparator + QStringLiteral("c"));
    // The saved text had one separator and the loaded one has two, while the first cell already
    // had two and stays as it was.
    EXPECT_EQ(loaded.cellText[1], QStringLiteral("it's") + kFieldSeparator +
                                      QStringLiteral("f('x')") + kFieldSeparator);
}

TEST_F(VoduDataStorageTest, SubTableValuesAndNamesWithQuotesComeBackUnchanged) {
    CVoduData data = DefaultsReport(2, 2);
    data.sNa = QStringLiteral("O'Neil's");
    // Saving the report first gives the sub-table its header; the sub-table save below then adds
    // the values of layer 3.
    data.SaveAll(3, QString(), false, *database);
    for (QString& text : data.cellText) text += QString(3, kFieldSeparator);
    data.cellText[3] += QStringLiteral("it's");
    // This name and the report number are set after the full save, so the values loaded below can
    // only come from the sub-table save.
    data.sTableNa = QStringLiteral("一月'");
    data.srptNo = QStringLiteral("R'1");
    data.SaveSubTable(3, QStringLiteral("1/2"), false, *database);
    // The slash in the given sub-number is stored as a backslash. Of the four cells only the last
    // has a value, hence one row.
    EXPECT_EQ(Rows("bbInfo6", "nNo=3 And sSubNo='1\\2'"), 1);

    CVoduData loaded;
    loaded.LoadFromDatabase(3, QStringLiteral("1\\2"), false, *database);
    EXPECT_EQ(loaded.sNa, QStringLiteral("O'Neil's"));
    EXPECT_EQ(loaded.sTableNa, QStringLiteral("一月'"));
    EXPECT_EQ(loaded.srptNo, QStringLiteral("R'1"));
    // Over a full load every cell has three separators, layer 3 its value or nothing.
    for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(loaded.cellText[cell].count(kFieldSeparator), 3);
    EXPECT_EQ(CVoduData::GetLayer(loaded.cellText[3], 3), QStringLiteral("it's"));
    EXPECT_EQ(CVoduData::GetLayer(loaded.cellText[0], 3), QString());
}

TEST_F(VoduDataStorageTest, SummaryProgramPiecesAreCutAtTwentySevenBytes) {
    const QString sixty(60, u'x');
    const QList<QString> pieces = CVoduData::SplitSummaryProgram(sixty);
    // 60 bytes make pieces of 27, 27 and 6.
    ASSERT_EQ(pieces.size(), 3);
    EXPECT_EQ(pieces[0].size(), 27);
    EXPECT_EQ(pieces[1].size(), 27);
    EXPECT_EQ(pieces[2].size(), 6);
    // A double-byte character over bytes 27 and 28 stays whole in the first piece.
    const QString straddling = QString(26, u'y') + QStringLiteral("合") + QString(10, u'z');
    EXPECT_EQ(CVoduData::SplitSummaryProgram(straddling)[0], QString(26, u'y') + u'合');

    // The program has 26 + 2 + 10 + 3 = 41 bytes. The first piece takes 28 to keep the double-byte
    // character whole, and the other 13 fit into a second row.
    CVoduData data = DefaultsReport(1, 1);
    data.sSumProgram = straddling + QStringLiteral("   ");
    data.SaveAll(2, QString(), false, *database);
    EXPECT_EQ(Rows("bbInfo4", "sFlg='7'"), 2);
    // The stored piece carries a space and 0x0F after its text. Loading removes them, and the
    // three spaces that close the program remain.
    EXPECT_EQ(Text("Select sValue From bbInfo4 Where sFlg='7' And ny=0"),
              QString(26, u'y') + QStringLiteral("合 ") + QChar(0x0F));
    CVoduData loaded;
    loaded.LoadFromDatabase(2, QString(), false, *database);
    EXPECT_EQ(loaded.sSumProgram, data.sSumProgram);
}

TEST_F(VoduDataStorageTest, SavingChangedPartsAfterOneWidthWritesOnlyTheSizes) {
    CVoduData data = DefaultsReport(4, 4);
    data.cellText[5] = QStringLiteral("t");
    data.cellText[6] = QString(3, kFieldSeparator) + QStringLiteral("v");
    data.SaveAll(6, QStringLiteral("2"), false, *database);
    CVoduData saved = data;
    saved.variables = data.variables;
    data.nColWidth[2] = 555;
    // The triggers are set up after the full save, so its writes are not recorded. They fire once
    // per row, which means that deleting from a table without matching rows leaves no trace.
    RecordWrites({"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5", "bbInfo6",
                  "bbInfo7", "QVVAR"});
    data.SaveChanged(saved, true, 6, QString(), *database);
    EXPECT_EQ(WrittenTables(), QStringList{QStringLiteral("bbInfo3")});
    // Widths are numbered from 1 in the table, so index 2 is stored as nxy 3.
    EXPECT_EQ(Count("Select nValue From bbInfo3 Where nNo=6 And sFlg='0' And nxy=3"), 555);

    // Emptying the record lets the next check see its own save only.
    Raw("DELETE FROM WRITES");
    // With a sub-number the values and the catalogue are written too, although only a width
    // differs from the saved state.
    data.SaveChanged(saved, true, 6, QStringLiteral("2"), *database);
    EXPECT_EQ(WrittenTables(), (QStringList{QStringLiteral("bbInfo3"), QStringLiteral("bbInfo6"),
                                            QStringLiteral("bbInfo7")}));
    Raw("DELETE FROM WRITES");
    // With false the comparison is skipped and unchanged parts are written as well. The sub-table
    // values stay out because no sub-number is given.
    data.SaveChanged(saved, false, 6, QString(), *database);
    // Every part that has rows (no breaks, formats or variables here).
    EXPECT_EQ(WrittenTables(), (QStringList{"bbInfo", "bbInfo1", "bbInfo3", "bbInfo5", "bbInfo7"}));
}

TEST_F(VoduDataStorageTest, AFailingSaveLeavesEveryTableAsItWas) {
    CVoduData data = DefaultsReport(3, 3);
    data.cellText[0] = QStringLiteral("old");
    data.SaveAll(1, QStringLiteral("1"), false, *database);
    const DatabaseRows before = AllRows();
    // The value in layer 3 is needed: without it nothing would be inserted into bbInfo6 and the
    // refusal would never happen. The changed text, width and name would show up in other tables
    // if part of the save remained.
    data.cellText[0] = QStringLiteral("new") + kFieldSeparator + kFieldSeparator + kFieldSeparator +
                       QStringLiteral("v");
    data.nColWidth[0] = 1;
    data.sNa = QStringLiteral("changed");
    RefuseInsertsInto("bbInfo6");
    EXPECT_THROW(data.SaveAll(1, QStringLiteral("1"), false, *database), platform::db::DbException);
    // The failed save must also end its transaction, or the saves below would run inside it.
    EXPECT_EQ(database->TransDepth(), 0);
    EXPECT_EQ(AllRows(), before);
    // The report is compared with itself here, so it is the false that makes the save write
    // anything.
    EXPECT_THROW(data.SaveChanged(data, false, 1, QStringLiteral("1"), *database),
                 platform::db::DbException);
    EXPECT_EQ(AllRows(), before);
    EXPECT_THROW(data.SaveSubTable(1, QStringLiteral("1"), false, *database),
                 platform::db::DbException);
    EXPECT_EQ(AllRows(), before);
}

TEST_F(VoduDataStorageTest, SubTableValuesByReference) {
    CVoduData data = DefaultsReport(2, 2);
    data.SaveAll(5, QString(), false, *database);
    data.cellText[1] = QStringLiteral("12.5");
    // With true the plain cell text is the value, unlike the saves with false, which take it from
    // layer 3.
    data.SaveSubTable(5, QStringLiteral("3\\1"), true, *database);
    // Closing and opening again makes the values come from the file through a new connection.
    database->Close();
    const QString file = database->Name();
    database = Database::Open(file);

    CVoduData values;
    // The first number is the report and the rest is the sub-number 3\1. The values come back as
    // plain texts without separators, row by row.
    EXPECT_EQ(values.LoadSubTableValues(QStringLiteral("5\\3\\1"), database.get()), 1);
    EXPECT_EQ(values.nColNum, 2);
    EXPECT_EQ(values.cellText,
              (QList<QString>{QString(), QStringLiteral("12.5"), QString(), QString()}));
    CVoduData named;
    // A reference that begins with a file path needs no open database, and slashes serve as well
    // as backslashes.
    EXPECT_EQ(named.LoadSubTableValues(file + QStringLiteral("/5/3/1"), nullptr), 1);
    EXPECT_EQ(named.cellText, values.cellText);

    struct Case {
        QString reference;
        Database* database;
    };
    const Case refused[] = {
        {QStringLiteral("5\\3"), nullptr},                             // no database at hand
        {QStringLiteral("9\\1"), database.get()},                      // no header row
        {dir.path() + QStringLiteral("/2001.kvd/5/3"), nullptr},       // no such file
        {dir.path() + QStringLiteral("/report.QXR"), database.get()},  // a report file
    };
    for (const Case& c : refused) {
        // A new object for each case keeps a refused reference from finding values of an earlier
        // one.
        CVoduData none;
        EXPECT_EQ(none.LoadSubTableValues(c.reference, c.database), 0) << c.reference.toStdString();
    }
    // A file that is no year data file.
    const QString text = dir.path() + QStringLiteral("/2002.kvd");
    QFile junk(text);
    // If the file could not be created, the last check would only repeat the missing file case. It
    // has to exist so that its content causes the refusal.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    CVoduData none;
    EXPECT_EQ(none.LoadSubTableValues(text + QStringLiteral("/5/3"), nullptr), 0);
}

}  // namespace
