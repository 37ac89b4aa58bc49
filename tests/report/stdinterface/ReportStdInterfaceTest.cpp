// Reports in the standard interface: the index section, the export of sub-table values and their
// import into a rebuilt year file, with the lines the import passes over and those it refuses.

#include <QDir>
#include <QFile>

#include "core/data/SingleQueries.h"
#include "core/stdinterface/StdInterfaceFault.h"
#include "platform/io/Gbk.h"
#include "report/model/VoduData.h"
#include "report/stdinterface/ReportStdInterface.h"
#include "tests/report/model/support/ReportStorageFixture.h"

namespace {

using platform::db::Database;

// Takes reports through text files and back: sub-tables are saved to one database, exported as an
// index and tab-separated files, and imported into a newly made year file, which is then queried
// with SQL. Other tests write the files by hand to reach single import rules, comparing the text
// of the StdInterfaceFault thrown. The check is run alone as well, since it must refuse the same
// indexes before a database is involved. The field list below belongs to the index: the first
// number after a name is the field's position in a line, 0 to 5.
const QString kFields = QStringLiteral(
    "字段数=6\n字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n字段=列号,3,2\n"
    "字段=类型,4,2\n字段=值,5,2\n");

class ReportStdInterfaceTest : public ReportStorageFixture {
protected:
    // Opening for writing truncates, so a loop can reuse one file name without leaving bytes of
    // the previous case. The bytes go out unchanged, line ends included, and the file is closed
    // when the helper returns. A failed ASSERT leaves only this helper, not the calling test.
    void WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as empty, so comparing with empty bytes would not tell a
    // missing file from an empty one.
    QByteArray ReadFile(const QString& name) {
        QFile file(QDir(dir.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Makes the import's target: a database in the test's folder with the variable table and the
    // report tables but no reports. The caller owns it. Loops put a counter in the name so that
    // each case starts from a file of its own.
    std::unique_ptr<Database> NewYearFile(const QString& name) {
        auto file = Database::Create(QDir(dir.path()).filePath(name));
        file->Execute(
            QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),"
                           "SEXP CHAR(200),SNOTE CHAR(60),NTYPE LONG)"));
        CreateReportTables(*file);
        return file;
    }
    // Puts the account section with year 2007 before the report section; a test passes its own
    // field list to vary the positions or to leave a field out.
    static QString Index(const QString& reports, const QString& fields = kFields) {
        return QStringLiteral("[帐套]\n会计年度=2007\n[报表]\n") + reports + fields;
    }
};

TEST_F(ReportStdInterfaceTest, ExportedValuesImportAsMonthSubTables) {
    CVoduData data;
    data.sNa = QStringLiteral("资产 负债表");
    data.nRowNum = 2;
    data.nColNum = 3;
    data.SizeArrays();
    data.cellNumFmt[1] = CIntPair{-1, 0};  // a text cell
    data.cellText[0] = QStringLiteral("项目");
    data.cellText[1] = QStringLiteral(
        "\x1b"
        "G\x1b"
        "H");  // style codes only
    // Stores the layout of report 4 together with its fixed texts; the monthly values are saved
    // separately below.
    data.SaveAll(4, QString(), false, *database);
    CVoduData values = data;
    for (int month = 1; month <= 12; ++month) {
        // The copy still holds the layout's texts. Clearing them shows that the 项目 exported for
        // each month comes from the layout, not from the sub-table.
        for (QString& text : values.cellText) text.clear();
        values.cellText[1] = QStringLiteral("12");
        // Index 5 is row 2, column 3 of the 2 by 3 grid: (2 - 1) * 3 + (3 - 1) = 5. Odd months get
        // a number such as 1.5, even months a text with a quote.
        values.cellText[5] = month % 2 ? QStringLiteral("%1.5").arg(month) : QStringLiteral("x's");
        values.sTableNa = QStringLiteral("月");
        values.SaveSubTable(4, QString::number(month), true, *database);
    }
    values.SaveSubTable(4, QStringLiteral("1\\1"), true, *database);  // not first level

    const QString index = BuildReportStdInterfaceIndex(*database);
    EXPECT_EQ(index, QStringLiteral("[报表]\n报表数=1\n报表名=资产 负债表,报表4.txt\n") + kFields);
    EXPECT_TRUE(ExportReportStdInterface(dir.path(), 2007, *database).isEmpty());
    const QByteArray bytes = ReadFile(QStringLiteral("报表4.txt"));
    const QList<QByteArray> lines = bytes.split('\n');
    // 12 months of 2 * 3 cells make 72 lines, so the sub-table 1\1 added none.
    ASSERT_EQ(lines.size(), 73);  // 72 lines and nothing after the last line end
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], platform::io::ToGbk(QStringLiteral("2007\t1\t1\t1\t2\t项目\r")));
    // The layout text of this cell holds nothing but style codes and does not count as text, so
    // the sub-table's 12 is exported.
    EXPECT_EQ(lines[1], QByteArray("2007\t1\t1\t2\t2\t12\r"));  // layer 3, a text cell
    EXPECT_EQ(lines[2], QByteArray("2007\t1\t1\t3\t1\t\r"));    // empty counts as a number
    EXPECT_EQ(lines[5], QByteArray("2007\t1\t2\t3\t1\t1.5\r"));
    // Lines run by month, then row, then column: month 2, row 2, column 3 is at 1 * 6 + 1 * 3 + 2
    // = 11. The type is 2 for the text here, while 1.5 in the same cell a month earlier has type
    // 1.
    EXPECT_EQ(lines[11], QByteArray("2007\t2\t2\t3\t2\tx's\r"));

    auto rebuilt = NewYearFile(QStringLiteral("rebuilt.kvd"));
    ImportReportStdInterface(QStringLiteral("[帐套]\n会计年度=2007\n") + index, dir.path(), 2007,
                             *rebuilt);
    auto rows = [&](const QString& sql) { return QuerySingleLong(*rebuilt, sql); };
    // The report was number 4 when exported and becomes number 1, its place in the index.
    EXPECT_EQ(rows("Select Count(*) From bbInfo Where nNo=1 And nRowNum=2 And nColNum=3"), 1);
    EXPECT_EQ(QuerySingleText(*rebuilt, "Select Rtrim(sNa) From bbInfo7 Where sSubNo=''"),
              QStringLiteral("资产负债表"));  // the index is read without its spaces
    EXPECT_EQ(rows("Select Count(*) From bbInfo7 Where nNo=1 And sSubNo<>'' And sNa='月'"), 12);
    // Of the 6 lines of a month the 3 empty ones store no row.
    EXPECT_EQ(rows("Select Count(*) From bbInfo6 Where nNo=1"), 12 * 3);  // 项目, 12 and one more
    EXPECT_EQ(
        QuerySingleText(*rebuilt, "Select Rtrim(sValue) From bbInfo6 Where sSubNo='2' And nx=3"),
        QStringLiteral("x's"));
    // One row for each of the 2 grid rows here, and one for each of the 3 columns in the next
    // check.
    EXPECT_EQ(rows("Select Count(*) From bbInfo3 Where sFlg='1' And nValue=70"), 2);
    EXPECT_EQ(rows("Select Count(*) From bbInfo3 Where sFlg='0' And nValue=400"), 3);
}

TEST_F(ReportStdInterfaceTest, AReportFileThatCannotBeCreatedIsSkipped) {
    for (int no : {1, 2}) {
        CVoduData data;
        data.sNa = QStringLiteral("表%1").arg(no);
        data.nRowNum = data.nColNum = 1;
        data.SizeArrays();
        data.SaveAll(no, QString(), false, *database);
        // Set after SaveAll, so the text is only a value of the sub-table and not part of the
        // layout.
        data.cellText[0] = QStringLiteral("v");
        data.SaveSubTable(no, QStringLiteral("1"), true, *database);
    }
    // A folder that already has the name of report 1's file makes opening that file for writing
    // fail. The export must report the path and still go on to report 2.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("报表1.txt")));
    const QStringList failed = ExportReportStdInterface(dir.path(), 2007, *database);
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed[0].endsWith(QStringLiteral("报表1.txt")));
    EXPECT_EQ(ReadFile(QStringLiteral("报表2.txt")), QByteArray("2007\t1\t1\t1\t2\tv\r\n"));
}

TEST_F(ReportStdInterfaceTest, ImportChecksEveryLineAndNumbersReportsInIndexOrder) {
    // Three of these lines give a value: month 1, month 2 in the last permitted row and column,
    // and month 4, which ends in a lone CR at the end of the file. The line of 2006 and the blank
    // ones are passed over without a fault.
    WriteFile(QStringLiteral("报表9.txt"),
              "2007\t1\t1\t1\t1\ta\r\n"
              "2007\t2\t900\t26\t1\tedge\n"
              "2006\t3\t1\t1\t1\tother year\n"
              "\n   \n"
              "2007\t4\t2\t2\t2\tit's\r");
    WriteFile(QStringLiteral("ab.txt"), "2007\t5\t1\t1\t1\tx\n");
    const QString reports =
        QStringLiteral("报表数=2\n报表名= 乙 表 ,报表9.txt\n报表名=空,a b.txt\n");
    auto rebuilt = NewYearFile(QStringLiteral("rebuilt.kvd"));
    ImportReportStdInterface(Index(reports), dir.path(), 2007, *rebuilt);
    auto count = [&](const QString& where) {
        return QuerySingleLong(*rebuilt, QStringLiteral("Select Count(*) From ") + where);
    };
    EXPECT_EQ(count("bbInfo6 Where nNo=1"), 3);
    EXPECT_EQ(count("bbInfo6 Where nNo=1 And ny=900 And nx=26"), 1);
    EXPECT_EQ(QuerySingleText(*rebuilt, "Select Rtrim(sValue) From bbInfo6 Where sSubNo='4'"),
              QStringLiteral("it's"));
    EXPECT_EQ(QuerySingleText(*rebuilt, "Select Rtrim(sNa) From bbInfo Where nNo=1"),
              QStringLiteral("乙表"));
    // The grid is as large as the highest row and column among the values, here those of the line
    // with 900 and 26.
    EXPECT_EQ(count("bbInfo Where nNo=1 And nRowNum=900 And nColNum=26"), 1);
    // The index is read without spaces: "a b.txt" names the file "ab.txt".
    EXPECT_EQ(count("bbInfo6 Where nNo=2 And sSubNo='5'"), 1);

    // What the check refuses the import refuses as well, instead of passing a report or the
    // section over.
    const struct {
        QString index;
        // The middle part of the expected message, put between the path of the index file and the
        // closing words.
        const char* lack;
    } refused[] = {
        {Index(QStringLiteral("报表数=1\n报表名=missing,nothing.txt\n")),
         "所指的数据文件“nothing.txt”不存在"},
        {Index(QStringLiteral("报表数=1\n报表名=表,报表9.txt\n"), QStringLiteral("字段数=3\n")),
         "的字段数为3，至少应为4"},
    };
    int again = 0;
    for (const auto& c : refused) {
        SCOPED_TRACE(c.lack);
        auto refusing = NewYearFile(QStringLiteral("again%1.kvd").arg(++again));
        try {
            ImportReportStdInterface(c.index, dir.path(), 2007, *refusing);
            ADD_FAILURE() << "imported";
        } catch (const StdInterfaceFault& fault) {
            // Both places are filled by one call of arg, in a single pass, so a percent sign in
            // the folder's path cannot be taken for the second place.
            EXPECT_EQ(fault.Message(),
                      QStringLiteral("格式文件“%1”中[报表]部分%2，不能导入！")
                          .arg(QDir(dir.path()).filePath("Format.int"), QString::fromUtf8(c.lack)));
        }
    }
}

TEST_F(ReportStdInterfaceTest, ABadLineRefusesTheImportNamingTheFileTheLineAndTheField) {
    const struct {
        const char* line;
        const char* message;  // its start
    } cases[] = {
        {"2007\t2\t999\t26\t1\tlast row",
         "标准接口文件“报表1.txt”第2行的字段“行号”不是1至900的行号"},
        {"2007\t0\t1\t1\t1\tp0", "标准接口文件“报表1.txt”第2行的字段“会计期间”不是1至12"},
        {"2007\t13\t1\t1\t1\tp13", "标准接口文件“报表1.txt”第2行的字段“会计期间”不是1至12"},
        {"2007\t1\t0\t1\t1\tr0", "标准接口文件“报表1.txt”第2行的字段“行号”"},
        {"2007\t1\t1\t27\t1\tc27", "标准接口文件“报表1.txt”第2行的字段“列号”不是1至26的列号"},
        {"2007\t1\tx\t1\t1\tx", "标准接口文件“报表1.txt”第2行的字段“行号”"},
        {"20x7\t1\t1\t1\t1\ty", "标准接口文件“报表1.txt”第2行的字段“会计年度”"},
        {"2007\t1\t2\t1\t1", "标准接口文件“报表1.txt”第2行的字段“字段数”为5，格式文件中为6"},
        {"2007\t1\t2\t1\t1\t\x01\x02", "标准接口文件“报表1.txt”第2行的字段“值”含有二进制数据"},
        // A cell of two values would be stored twice, the report showing one of them.
        {"2007\t1\t1\t1\t2\tb",
         "标准接口文件“报表1.txt”第2行的字段“值”与第1行是同一会计期间、行号、列号的值"},
        {"2007\t1\t1\t1\t1\t", "标准接口文件“报表1.txt”第2行的字段“值”与第1行是同一会计期间"},
    };
    int file = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFile(QStringLiteral("报表1.txt"),
                  QByteArray("2007\t1\t1\t1\t1\ta\r\n") + c.line + "\r\n");
        auto rebuilt = NewYearFile(QStringLiteral("bad%1.kvd").arg(++file));
        try {
            ImportReportStdInterface(Index(QStringLiteral("报表数=1\n报表名=表,报表1.txt\n")),
                                     dir.path(), 2007, *rebuilt);
            ADD_FAILURE() << "imported";
        } catch (const StdInterfaceFault& fault) {
            EXPECT_TRUE(fault.Message().startsWith(QString::fromUtf8(c.message)))
                << fault.Message().toStdString();
        }
        // The good first line must not be stored either: a refused import leaves no values and no
        // report behind.
        EXPECT_EQ(QuerySingleLong(*rebuilt, "Select Count(*) From bbInfo6"), 0);
        EXPECT_EQ(QuerySingleLong(*rebuilt, "Select Count(*) From bbInfo"), 0);
    }
}

TEST_F(ReportStdInterfaceTest, LineEndsAndTheYearFieldDecideWhatIsRead) {
    struct Case {
        const char* name;
        QByteArray file;
        QString fields;
        // The number of bbInfo6 rows expected after the import.
        int values;
    };
    // Without the year at position 0 the other fields move down by one, the value from 5 to 4. No
    // line can then be left out for its year, so both are read.
    const QString withoutYear = QStringLiteral(
        "字段数=5\n字段=会计期间,0,2\n字段=行号,1,2\n字段=列号,2,2\n字段=类型,3,2\n字段=值,4,2\n");
    const Case cases[] = {
        {"CR LF", "2007\t1\t1\t1\t1\ta\r\n2007\t1\t1\t2\t1\tb\r\n", kFields, 2},
        {"LF", "2007\t1\t1\t1\t1\ta\n2007\t1\t1\t2\t1\tb\n", kFields, 2},
        {"other year", "2006\t1\t1\t1\t1\ta\n2007\t1\t1\t2\t1\tb\n", kFields, 1},
        {"no year field", "1\t1\t1\t1\ta\n1\t1\t2\t1\tb\n", withoutYear, 2},
    };
    int file = 0;
    for (const Case& c : cases) {
        WriteFile(QStringLiteral("报表1.txt"), c.file);
        auto rebuilt = NewYearFile(QStringLiteral("case%1.kvd").arg(++file));
        ImportReportStdInterface(Index(QStringLiteral("报表数=1\n报表名=表,报表1.txt\n"), c.fields),
                                 dir.path(), 2007, *rebuilt);
        EXPECT_EQ(QuerySingleLong(*rebuilt, "Select Count(*) From bbInfo6"), c.values) << c.name;
    }
}

TEST_F(ReportStdInterfaceTest, AReportWithoutValuesIsATenByFourGrid) {
    WriteFile(QStringLiteral("报表1.txt"), "");
    auto rebuilt = NewYearFile(QStringLiteral("rebuilt.kvd"));
    // The apostrophe in the name must reach the table as it is; in the query below it is doubled,
    // as SQL requires inside a quoted text.
    ImportReportStdInterface(Index(QStringLiteral("报表数=1\n报表名=O'Neil,报表1.txt\n")),
                             dir.path(), 2007, *rebuilt);
    // With no value to give the size, the grid falls back to 10 rows and 4 columns, and the two
    // bbInfo3 counts that follow match it: 10 and 4.
    EXPECT_EQ(QuerySingleLong(*rebuilt,
                              "Select Count(*) From bbInfo Where nRowNum=10 And "
                              "nColNum=4 And sNa='O''Neil'"),
              1);
    EXPECT_EQ(QuerySingleLong(*rebuilt,
                              "Select Count(*) From bbInfo3 Where sFlg='1' And "
                              "nValue=70"),
              10);
    EXPECT_EQ(QuerySingleLong(*rebuilt,
                              "Select Count(*) From bbInfo3 Where sFlg='0' And "
                              "nValue=400"),
              4);
}

TEST_F(ReportStdInterfaceTest, AnEngineFailureEndsTheImportWithAnException) {
    WriteFile(QStringLiteral("报表1.txt"), "2007\t1\t1\t1\t1\ta\n");
    auto rebuilt = NewYearFile(QStringLiteral("rebuilt.kvd"));
    // The index and the data file are good, so the missing table is the only cause of failure. It
    // comes out as a DbException, not as a StdInterfaceFault, and no transaction may stay open on
    // the year file.
    rebuilt->Execute(QStringLiteral("Drop Table bbInfo3"));
    EXPECT_THROW(ImportReportStdInterface(Index(QStringLiteral("报表数=1\n报表名=表,报表1.txt\n")),
                                          dir.path(), 2007, *rebuilt),
                 platform::db::DbException);
    EXPECT_EQ(rebuilt->TransDepth(), 0);
}

// The section the import would pass over, whole or a report at a time, refused before anything is
// imported; one it follows passes, as does an index without the section.
TEST_F(ReportStdInterfaceTest, TheCheckRefusesASectionTheImportWouldPassOver) {
    WriteFile(QStringLiteral("报表1.txt"), "");
    WriteFile(QStringLiteral("ab.txt"), "");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // Only the line of the value field is taken out; the field count still says 6, so the fault is
    // the missing field and not the count.
    const QString noValue = QString(kFields).remove(QStringLiteral("字段=值,5,2\n"));
    const struct {
        const char* reports;
        QString fields;
        const char* lack;  // empty: the section passes
    } cases[] = {
        {"报表数=2\n报表名=甲,报表1.txt\n报表名=乙 表,a b.txt\n", kFields, ""},
        {"报表数=0\n",
         QStringLiteral("字段数=5\n字段=会计期间,0,2\n字段=行号,1,2\n字段=列号,2,2\n"
                        "字段=类型,3,2\n字段=值,4,2\n"),
         ""},
        {"报表数=1\n报表名=甲,报表1.txt\n", noValue,
         "缺少字段“值”（每个字段须有一行“字段=名称,位置”，位置为0至5）"},
        {"报表数=0\n", QStringLiteral("字段数=3\n"), "的字段数为3，至少应为4"},
        {"报表数=两\n", kFields, "的报表数“两”不是数字"},
        {"", kFields, "没有报表数"},
        {"报表数=2\n报表名=甲,报表1.txt\n", kFields, "的报表数为2，而报表名只有1个"},
        {"报表数=1\n报表名=甲\n", kFields, "的报表名“甲”没有数据文件名"},
        {"报表数=2\n报表名=甲,报表1.txt\n报表名=乙,报表2.txt\n", kFields,
         "所指的数据文件“报表2.txt”不存在"},
        {"报表数=1\n报表名=甲,sub\n", kFields, "所指的数据文件“sub”是文件夹，不是文件"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reports);
        // Stays empty when the check passes, so one comparison covers the passing and the refused
        // cases.
        QString refusal;
        try {
            CheckReportStdInterface(Index(QString::fromUtf8(c.reports), c.fields), dir.path());
        } catch (const StdInterfaceFault& fault) {
            refusal = fault.Message();
        }
        // An empty lack is recognised by its first character being the terminating zero, and then
        // no message is expected.
        EXPECT_EQ(refusal, *c.lack ? QStringLiteral("格式文件“%1”中[报表]部分%2，不能导入！")
                                         .arg(QDir(dir.path()).filePath("Format.int"),
                                              QString::fromUtf8(c.lack))
                                   : QString());
    }
    // Without the section, the folder's report file is data the import would pass over.
    try {
        CheckReportStdInterface(QStringLiteral("[帐套]\n会计年度=2007\n"), dir.path());
        ADD_FAILURE() << "passed";
    } catch (const StdInterfaceFault& fault) {
        EXPECT_EQ(
            fault.Message(),
            QStringLiteral("格式文件“%1”中没有[报表]部分，而文件夹中有它的数据文件“报表1.txt”，"
                           "不能导入！")
                .arg(QDir(dir.path()).filePath("Format.int")));
    }
    // With this file gone the same index passes, although ab.txt is still in the folder: a file of
    // another name does not count as report data.
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(QStringLiteral("报表1.txt"))));
    EXPECT_NO_THROW(CheckReportStdInterface(QStringLiteral("[帐套]\n会计年度=2007\n"), dir.path()));
}

}  // namespace
