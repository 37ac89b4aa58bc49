// The standard interface: the index text's sections and keys, the export of "Format.int" with
// the modules' files, and the import that rebuilds the open year data file beside it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include "core/data/SingleQueries.h"
#include "core/files/FileRename.h"
#include "core/files/GbkTextFile.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/SqlText.h"
#include "platform/io/FileUseLock.h"
#include "platform/io/Gbk.h"
#include "shell/app/SystemCommands.h"
#include "shell/login/AccountSetSearch.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/PlantedLinks.h"

using platform::app::IDNO;
using platform::app::IDYES;
using platform::app::MB_ICONSTOP;
using platform::app::ScriptedMessages;
using platform::db::Database;
using platform::db::test::FailingDisk;

namespace {

// --- Sections and keys ---

const QString kCalendar = QStringLiteral(
    "[会计月历]\n期间数=12\n期间=1,20070101,20070131,1\n期间=2,20070201,20070228,1\n"
    "期间=3,20070301,20070331,1\n期间=4,20070401,20070430,0\n期间=5,20070501,20070531,0\n"
    "期间=6,20070601,20070630,0\n期间=7,20070701,20070731,0\n期间=8,20070801,20070831,0\n"
    "期间=9,20070901,20070930,0\n期间=10,20071001,20071031,0\n期间=11,20071101,20071130,0\n"
    "期间=12,20071201,20071231,0\n");

// A section's body is what lies between its header line and the next one, neither header included,
// and the line feed of its last line stays. Blanks around and inside the brackets of a header do
// not count: " [ 报表 ] " both ends the calendar and opens 报表.
TEST(IniText, SectionRunsFromItsHeaderLineToTheNextSection) {
    const QString text = QStringLiteral("[帐套]\n单位名称=A B\n[科目]\n文件名=会计科目.txt\n") +
                         kCalendar + QStringLiteral(" [ 报表 ] \n报表数=0\n");
    EXPECT_EQ(GetIniSection(text, QStringLiteral("帐套")), QStringLiteral("单位名称=A B\n"));
    EXPECT_EQ(GetIniSection(text, QStringLiteral("科目")), QStringLiteral("文件名=会计科目.txt\n"));
    EXPECT_EQ(GetIniSection(text, QStringLiteral("报表")), QStringLiteral("报表数=0\n"));
    // Key lines without their header line make no section, nor does the name inside a value.
    EXPECT_EQ(GetIniSection(QStringLiteral("单位名称=x\n名称=[帐套]\n"), QStringLiteral("帐套")),
              QString());
    // A section that is absent gives an empty string, not an error, so a caller has to tell a
    // missing section by its emptiness.
    EXPECT_EQ(GetIniSection(text, QStringLiteral("余额")), QString());
}

TEST(IniText, KeysMatchAtTheStartOfALineAndValuesKeepInnerBlanks) {
    const QString calendar = GetIniSection(kCalendar, QStringLiteral("会计月历"));
    const struct {
        // Null stands for the calendar section cut out of kCalendar; other cases carry their own
        // section body.
        const char* section;
        const char* key;
        // Counts from 0 among the lines with exactly this key, so 11 is the twelfth 期间 line. 12 is
        // past the end and -1 before the start; both give an empty value.
        int occurrence;
        const char* value;
    } cases[] = {
        {nullptr, "期间", 11, "12,20071201,20071231,0"},  // the twelfth period
        {nullptr, "期间", 12, ""},
        {nullptr, "期间", 0, "1,20070101,20070131,1"},  // not the "期间数" line
        {nullptr, "期间数", 0, "12"},
        {nullptr, "期间", -1, ""},
        {"单位名称= A B \n", "单位名称", 0, "A B"},
        {"  单位名称 = A  B\n", "单位名称", 0, "A  B"},
        {"帐套单位名称=x\n单位名称=y\n", "单位名称", 0, "y"},  // a longer key ending alike
        {"备注=单位名称=x\n", "单位名称", 0, ""},
        {"单位名称=x", "单位名称", 0, "x"},  // the last line without a line feed
    };
    for (const auto& c : cases) {
        const QString section = c.section ? QString::fromUtf8(c.section) : calendar;
        EXPECT_EQ(GetIniValue(section, QString::fromUtf8(c.key), c.occurrence),
                  QString::fromUtf8(c.value))
            << c.key << " " << c.occurrence << " in " << (c.section ? c.section : "calendar");
    }
}

// Text in memory uses bare line feeds while the file on disk uses CR LF, so the writer and the
// reader must convert in opposite directions for a round trip to be exact.
TEST(GbkTextFile, WrittenWithCrLfAndReadBackWithLineFeeds) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Format.int"));
    ASSERT_TRUE(WriteGbkTextFile(path, QStringLiteral("[帐套]\n单位名称=甲 乙\n")));
    // Opened without QIODevice::Text, which would turn CR LF into LF and hide the very line ends
    // being checked.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), platform::io::ToGbk(QStringLiteral("[帐套]\r\n单位名称=甲 乙\r\n")));
    file.close();

    QString text;
    ASSERT_TRUE(ReadGbkTextFile(path, text));
    EXPECT_EQ(text, QStringLiteral("[帐套]\n单位名称=甲 乙\n"));
    EXPECT_FALSE(ReadGbkTextFile(folder.filePath(QStringLiteral("none.int")), text));
}

// --- Export and import ---

// A module with a standard-interface share: one section and one data file, which its import
// copies into a table of the file being rebuilt.
class StdModule : public TestDataType {
public:
    // The type number 1 is what StdTestApp::Std() looks the module up by; the two must stay the
    // same.
    StdModule() : TestDataType(1) {}

    void CreateTables(Database& database) override {
        database.Execute(QStringLiteral("Create Table Kemu(KNO Char(20),NA Char(40))"));
    }
    // The export puts this section into Format.int as it stands, after the calendar, which is why
    // the expected index below ends with the same text.
    QString GetStdInterfaceIndex() override {
        return QStringLiteral("[科目]\n文件名=会计科目.txt\n字段数=1\n字段=科目名称,0,1\n");
    }
    // Returns the paths that could not be written, so an empty list means success.
    QStringList ExportStdInterface(const QString& folder) override {
        // Kept because the folder is gone once the export returns; the test can then still check
        // where it was and that it was removed.
        exportFolder = folder;
        const QString path = QDir(folder).filePath(QStringLiteral("会计科目.txt"));
        return WriteGbkTextFile(path, QStringLiteral("现金 银行\n")) ? QStringList()
                                                                     : QStringList{path};
    }
    void ImportStdInterface(const QString& index, const QString& folder,
                            Database& database) override {
        importedIndex = index;
        // The database's name is its file path, which shows whether the import was handed the file
        // being rebuilt or the open one.
        importTarget = database.Name();
        QString text;
        ReadGbkTextFile(QDir(folder).filePath(QStringLiteral("会计科目.txt")), text);
        // Trimming takes off the line feed that ends the data file, so the row holds "现金 银行" with
        // its inner blank. QuoteText prepares the text for the SQL literal it is placed in.
        database.Execute(QStringLiteral("Insert Into Kemu(KNO,NA) Values('1','%1')")
                             .arg(platform::db::QuoteText(text.trimmed())));
        // There is no table Nowhere, so the statement fails. It comes after the insert on purpose:
        // the failure strikes when the rebuilt file already holds a row from the folder.
        if (failImport) database.Execute(QStringLiteral("Insert Into Nowhere Values(1)"));
    }

    QString exportFolder;
    QString importedIndex;
    QString importTarget;
    // Set by a test after the export and read at the end of the next import.
    bool failImport = false;
};

class StdTestApp : public ShellTestApp {
public:
    StdTestApp() : ShellTestApp({[] { return std::make_unique<StdModule>(); }}) {}
    // Records the request and reports success without opening anything. Tests read relogins to
    // learn whether an import went on to log in again: one entry after a replacement, none after a
    // refusal or failure.
    bool OpenDataFile(const QString& path) override {
        relogins.push_back(path);
        return true;
    }
    // The cast holds because the constructor's one factory makes a StdModule, whose type number is
    // 1.
    StdModule* Std() const { return static_cast<StdModule*>(FindDataType(1)); }

    std::vector<QString> relogins;
};

// Runs the application on a 2007 year file whose contents are known, with a separate temporary
// folder to exchange data through. The row 旧科目 marks the old file: while it can be read from Kemu
// the file was not replaced, and after an import 现金 银行 stands in its place.
class StdInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        Login(2007);
        // MM=3 closes the first three months, so an export flags periods 1 to 3 with 1 and periods
        // 4 to 12 with 0. The blank in the unit name shows that inner blanks survive the way out
        // and back.
        Db().Execute(QStringLiteral("Update SYSTAB Set NA='A B',MM=3"));
        Db().Execute(QStringLiteral("Insert Into Kemu(KNO,NA) Values('9','旧科目')"));
        app.GetSession().GetUnitName(1);
    }

    QString YearPath(int year) const { return app.Folder() + QStringLiteral("/%1.kvd").arg(year); }
    // Makes the year file just when it is missing, so logging in again keeps the rows of a file
    // that is already there. A failed ASSERT here leaves this helper but not the test that called
    // it.
    void Login(int year) {
        if (!QFileInfo::exists(YearPath(year))) MakeYearFile(app, YearPath(year), year);
        ASSERT_EQ(app.GetSession().Open(YearPath(year), QStringLiteral("101"), false,
                                        QStringLiteral("kvd")),
                  1);
    }
    // Fetched anew at each call rather than kept, since a successful import or another login
    // changes the open database. A year file must be open, as the pointer is dereferenced
    // unchecked.
    Database& Db() { return *app.GetDataFileDatabase(); }
    QString Text(const QString& sql) { return QuerySingleText(Db(), sql); }
    qint32 Long(const QString& sql) { return QuerySingleLong(Db(), sql); }
    QString Exchange() const { return exchange.path(); }
    // System → 导出标准接口数据 ... in the main window, the folder browser driven as given.
    void ChooseExport(const std::function<void(QWidget*)>& drive) {
        CQvMainFrm* main = ShowMainFrame(app);
        WithModalDialog([&] { PressCommand(main, shell::ID_EXPORT_STD_INTERFACE); }, drive);
    }
    void WriteIndex(const QString& text) {
        ASSERT_TRUE(WriteGbkTextFile(exchange.filePath(QStringLiteral("Format.int")), text));
    }
    QString ReadIndex() {
        QString text;
        EXPECT_TRUE(ReadGbkTextFile(exchange.filePath(QStringLiteral("Format.int")), text));
        return text;
    }
    // The refusal shown, after which the open file still holds its own rows.
    void ExpectRefusedWith(const QString& text) {
        EXPECT_FALSE(app.ImportStdInterface(Exchange()));
        // Messages add up until they are cleared, so a test that expects several refusals has to
        // call messages.Clear() between them. One message also means that the refusal came without
        // the question whether to continue.
        ASSERT_EQ(messages.Shown().size(), 1u);
        EXPECT_EQ(messages.Shown()[0].text, text);
        EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("旧科目"));
        EXPECT_TRUE(app.relogins.empty());
    }

    StdTestApp app;
    QTemporaryDir exchange;
    // Members are built before SetUp runs, so the scripted answers are in place before the
    // application starts.
    ScriptedMessages messages;
};

TEST_F(StdInterfaceTest, ExportWritesTheAccountSetTheCalendarAndTheModulesSections) {
    const QString before = QDir::currentPath();
    // The export returns the text of what went wrong; an empty one means that it succeeded.
    EXPECT_EQ(app.ExportStdInterface(Exchange()), QString());
    EXPECT_EQ(QDir::currentPath(), before);
    // The module wrote into a folder of the export's inside the chosen one, from which its file
    // took its name there; the folder is gone.
    EXPECT_EQ(QFileInfo(app.Std()->exportFolder).path(), Exchange());
    EXPECT_FALSE(QFileInfo::exists(app.Std()->exportFolder));
    // Hidden entries are listed as well, so a leftover whose name starts with a dot would fail the
    // comparison.
    EXPECT_EQ(QDir(Exchange()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Format.int", "会计科目.txt"}));

    // The order is fixed: account set, calendar, then the modules' sections. The unit name fills
    // both 帐套名称 and 单位名称, and the flags follow from MM=3 in SetUp, period 3 being the last with a
    // 1.
    const QString expected =
        QStringLiteral(
            "[帐套]\n帐套名称=A B\n单位名称=A B\n启用会计期=20070101\n会计年度=2007\n"
            "软件名称=Qelmar财务软件\n软件版本=A4.2标准\n帐套号=0001\n") +
        kCalendar.left(kCalendar.indexOf(QStringLiteral("期间=3,"))) +
        QStringLiteral("期间=3,20070301,20070331,1\n") +
        kCalendar.mid(kCalendar.indexOf(QStringLiteral("期间=4,"))) +
        QStringLiteral("[科目]\n文件名=会计科目.txt\n字段数=1\n字段=科目名称,0,1\n");
    EXPECT_EQ(ReadIndex(), expected);
    // ReadIndex has already turned CR LF into line feeds, so the line ends and the encoding are
    // checked on the raw bytes.
    QFile raw(exchange.filePath(QStringLiteral("Format.int")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith(platform::io::ToGbk(QStringLiteral("[帐套]\r\n"))));
}

TEST_F(StdInterfaceTest, TheExportCommandAsksForAFolderByTitleAndSaysWhenItHasEnded) {
    QString title;
    ChooseExport([&](QWidget* browser) {
        // Taken while the browser is open and compared after the command has ended, when the
        // dialog is no longer at hand.
        title = browser->windowTitle();
        qobject_cast<QLineEdit*>(Control(browser, 1013))->setText(Exchange());
        ClickButton(browser, platform::app::IDOK);
    });
    EXPECT_EQ(title, QStringLiteral("导出标准接口数据"));
    EXPECT_TRUE(QFileInfo::exists(exchange.filePath(QStringLiteral("Format.int"))));
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("标准接口数据已导出到：\n") + Exchange());
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONINFORMATION);
}

TEST_F(StdInterfaceTest, AnIndexThatCannotBeWrittenIsSaid) {
    // A folder that already bears the index's name makes it impossible to write a file there,
    // without touching any access rights.
    ASSERT_TRUE(QDir(Exchange()).mkpath(QStringLiteral("Format.int")));
    ChooseExport([&](QWidget* browser) {
        qobject_cast<QLineEdit*>(Control(browser, 1013))->setText(Exchange());
        ClickButton(browser, platform::app::IDOK);
    });
    ASSERT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(messages.Shown()[0].text.startsWith(QStringLiteral("不能写入格式文件：")));
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
}

TEST_F(StdInterfaceTest, ImportRebuildsTheFileBesideAndReplacesItWhenComplete) {
    app.ExportStdInterface(Exchange());
    // The open file is changed after the export, so the old name, closed month and start date
    // found further down can have come from the exchange folder alone.
    Db().Execute(QStringLiteral("Update SYSTAB Set NA='other',MM=7"));
    Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070305' Where CS=4 And CSN=3"));
    // The answer has to be queued before the import, which asks its question while it runs.
    messages.Answer(IDYES);

    ASSERT_TRUE(app.ImportStdInterface(Exchange()));
    // The list holds the question alone, so a successful import shows no further message. The
    // name, the year and the former software in it are those of the index.
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("单位名称：A B\n数据年度：2007\n原用软件：Qelmar财务软件("
                                         "A4.2标准)\n\n导入此数据时,将先删除当前年度数据文件中的"
                                         "数据,继续吗?")});
    // The module read its file into the new file, not into the open one.
    EXPECT_EQ(app.Std()->importTarget,
              QFileInfo(YearPath(2007)).absoluteFilePath() + QStringLiteral("_qvImport/2007.kvd"));
    EXPECT_TRUE(app.Std()->importedIndex.contains(QStringLiteral("[科目]")));
    EXPECT_FALSE(QFileInfo::exists(app.Std()->importTarget));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(app.Std()->importTarget).path()));

    // The open file is the new one: its rows came from the folder, the old ones are gone.
    ASSERT_NE(app.GetDataFileDatabase(), nullptr);
    // The file was built under _qvImport but is open under the year file's own path, so it was
    // moved into place and opened again there.
    EXPECT_EQ(Db().Name(), QFileInfo(YearPath(2007)).absoluteFilePath());
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("现金 银行"));
    EXPECT_EQ(Long(QStringLiteral("Select Count(*) From Kemu")), 1);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From SYSTAB")), QStringLiteral("A B"));
    // Three leading periods flagged 1 in the index give MM=3 again, in place of the 7 set above.
    EXPECT_EQ(Long(QStringLiteral("Select Max(MM) From SYSTAB")), 3);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And CSN=3")),
              QStringLiteral("20070301"));
    EXPECT_EQ(app.GetSession().GetUnitName(), QStringLiteral("A B"));
    // One login was asked for, with an empty path.
    EXPECT_EQ(app.relogins, std::vector<QString>{QString()});
}

// The checks run in a fixed order, each index getting one step further than the one before: index
// file present, 帐套 section, year, year equal to the open file's, and last the user's consent.
// Answering no has to leave the rows alone just as a refusal does.
TEST_F(StdInterfaceTest, RefusalsLeaveTheOpenFileAsItWas) {
    const QString header = QStringLiteral("[帐套]\n单位名称=X\n");
    EXPECT_FALSE(app.ImportStdInterface(Exchange()));  // no index in the folder
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("位置:\n%1\n下无格式文件：\nFormat.int").arg(Exchange())});
    messages.Clear();

    // The keys are there but their header line is not, so they belong to no section.
    WriteIndex(QStringLiteral("单位名称=X\n会计年度=2007\n"));
    ExpectRefusedWith(QStringLiteral("格式文件中无帐套信息!"));
    messages.Clear();
    WriteIndex(header);
    ExpectRefusedWith(QStringLiteral("格式文件中无年度信息!"));
    messages.Clear();
    WriteIndex(header + QStringLiteral("会计年度=2008\n") + kCalendar);
    ExpectRefusedWith(QStringLiteral("格式文件中的数据年度为：2008,与当前数据文件年度不一致!"));
    messages.Clear();

    WriteIndex(header + QStringLiteral("会计年度=2007\n") + kCalendar);
    messages.Answer(IDNO);
    EXPECT_FALSE(app.ImportStdInterface(Exchange()));
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("旧科目"));
}

TEST_F(StdInterfaceTest, AnIndexOfAnotherYearIsRefused) {
    // Exported from a 2007 file, imported into a 2008 one.
    app.ExportStdInterface(Exchange());
    // There is no 2008 file yet, so Login makes one and opens it in place of the 2007 file.
    Login(2008);
    // The new file lacks the marker row that SetUp gave the 2007 one, and ExpectRefusedWith looks
    // for it.
    Db().Execute(QStringLiteral("Insert Into Kemu(KNO,NA) Values('9','旧科目')"));
    ExpectRefusedWith(QStringLiteral("格式文件中的数据年度为：2007,与当前数据文件年度不一致!"));
    EXPECT_EQ(Long(QStringLiteral("Select Max(PY) From SYSTAB")), 2008);
}

TEST_F(StdInterfaceTest, AModuleFailureKeepsTheOpenFileAndLeavesNothingBehind) {
    app.ExportStdInterface(Exchange());
    app.Std()->failImport = true;
    messages.Answer(IDYES);
    EXPECT_FALSE(app.ImportStdInterface(Exchange()));
    // The question comes first and the failure second, hence index 1 below.
    ASSERT_EQ(messages.Shown().size(), 2u);
    EXPECT_TRUE(
        messages.Shown()[1].text.startsWith(QStringLiteral("创建当前年度数据文件失败！\n")));
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("旧科目"));
    EXPECT_FALSE(QFileInfo::exists(YearPath(2007) + QStringLiteral("_qvImport")));
    EXPECT_TRUE(app.relogins.empty());
}

// Every write of an import, the close of the rebuilt file included, failed in turn: each run
// either puts the whole rebuilt file in the open one's place or says that it failed and why, the
// open file as it was; none leaves the rebuilt file behind.
TEST_F(StdInterfaceTest, AnImportTheDiskFailsIsToldWithItsCauseAndLeavesTheFileAsItWas) {
    app.ExportStdInterface(Exchange());
    // The file is closed before its rows and bytes are read, so that they are its settled
    // contents. The rows serve to compare after a failure, the bytes to set up each run anew.
    app.GetSession().CloseDatabase();
    const DatabaseRows before = ReadDatabaseRows(YearPath(2007));
    const QByteArray original = FileBytes(YearPath(2007));
    // The two headlines a failed import may show: one for building the new file, one for removing
    // the current file to make room for it.
    const QStringList failures = {QStringLiteral("创建当前年度数据文件失败！"),
                                  QStringLiteral("删除当前数据文件失败！")};
    FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
    int told = 0;
    platform::db::test::FailEachCall(
        disk,
        [&] {
            // Each run starts from the same bytes. The database must be closed before its file is
            // overwritten, and the login comes after, when the original is back. Messages and
            // relogins are cleared last, so that the check sees this run's alone.
            app.GetSession().CloseDatabase();
            ASSERT_TRUE(PutFileBack(YearPath(2007), original));
            Login(2007);
            messages.Clear();
            messages.Answer(IDYES);
            app.relogins.clear();
        },
        [&] { app.ImportStdInterface(Exchange()); },
        [&](FailingDisk::Fault fault) {
            // These hold for both outcomes: the year file is sound, the building folder is gone
            // and a database is open.
            EXPECT_EQ(platform::db::test::WholeFileFaults(YearPath(2007)), QString());
            EXPECT_FALSE(QFileInfo::exists(YearPath(2007) + QStringLiteral("_qvImport")));
            ASSERT_NE(app.GetDataFileDatabase(), nullptr);
            const QStringList texts = messages.Texts();
            if (texts.size() == 1) {  // the question alone: the file was replaced
                EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")),
                          QStringLiteral("现金 银行"));
                EXPECT_EQ(app.relogins.size(), 1u);
                return;
            }
            // Counts the runs that reported a failure. Without the check at the end, the test
            // would also pass if no fault had ever reached the import.
            ++told;
            ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
            // The first line is the headline, the second the engine's sentence for the fault that
            // was injected; at least one more line follows.
            const QStringList lines = texts[1].split(u'\n');
            EXPECT_TRUE(failures.contains(lines[0])) << texts[1].toStdString();
            // The cause follows, as the engine gave it.
            ASSERT_GE(lines.size(), 3) << texts[1].toStdString();
            EXPECT_EQ(lines[1], platform::db::test::FaultSentence(fault));
            // Compared by rows, not by bytes.
            EXPECT_EQ(ReadDatabaseRows(YearPath(2007)), before);
            EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("旧科目"));
            EXPECT_TRUE(app.relogins.empty());
        },
        [] {});
    EXPECT_GT(told, 0);
}

// MM becomes the number of periods before the first one flagged 0, or 12 when none is. Flags 1,0,0
// give 1; flags 0,1,1 give 0, the later ones not counting; 1,1 gives 12. With 期间数=0 the period
// line that follows is not read, so MM is 12 and March keeps its usual start.
TEST_F(StdInterfaceTest, CalendarFlagsGiveTheClosedMonths) {
    const struct {
        const char* periods;
        int closedMonths;
        const char* march;  // start of business month 3 afterwards
    } cases[] = {
        {"期间数=2\n期间=1,20070101,20070131,1\n期间=2,20070201,20070228,1\n", 12, "20070301"},
        {"期间数=3\n期间=1,20070101,20070131,0\n期间=2,20070201,20070228,1\n"
         "期间=3,20070302,20070331,1\n",
         0, "20070302"},
        {"期间数=3\n期间=1,20070101,20070131,1\n期间=2,20070201,20070228,0\n"
         "期间=3,20070305,20070331,0\n",
         1, "20070305"},
        {"期间数=0\n期间=3,20070309,20070331,0\n", 12, "20070301"},
    };
    // The imports follow one another on the same file, yet nothing carries over: the third case
    // sets March to 20070305 and the fourth finds 20070301 again, as each import builds a new
    // file.
    for (const auto& c : cases) {
        // The apostrophe would end an SQL literal early if the name were not quoted on its way
        // into SYSTAB.
        WriteIndex(QStringLiteral("[帐套]\n单位名称=O'Brien\n会计年度=2007\n[会计月历]\n") +
                   QString::fromUtf8(c.periods));
        // Each import asks once, so each needs an answer of its own.
        messages.Answer(IDYES);
        ASSERT_TRUE(app.ImportStdInterface(Exchange())) << c.periods;
        EXPECT_EQ(Long(QStringLiteral("Select Max(MM) From SYSTAB")), c.closedMonths) << c.periods;
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And CSN=3")),
                  QString::fromUtf8(c.march))
            << c.periods;
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From SYSTAB")), QStringLiteral("O'Brien"));
    }
}

TEST_F(StdInterfaceTest, ABadCalendarIsRefusedBeforeAnythingIsWritten) {
    // Months are kept under CS=4 by their number, so CSN=13 is where a period 13 would land if its
    // line were accepted.
    const QString before =
        Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And CSN=13"));
    // A period number must lie within 1 to 12 and occur once, the count may not exceed 12, both
    // dates must exist (20070231 does not), the end may not precede the start (20070430 to
    // 20070401 does), and the flag is 0 or 1. The message names the first offending line in full;
    // for a line that is missing it can give just the key.
    const struct {
        const char* periods;
        const char* named;  // the line the message names
    } cases[] = {
        {"期间数=1\n期间=13,20071201,20071231,0\n", "期间=13,20071201,20071231,0"},
        {"期间数=2\n期间=1,20070101,20070131,0\n期间=2,xx,20070228,0\n", "期间=2,xx,20070228,0"},
        {"期间数=1\n期间=3,2007'0309,20070331,1\n", "期间=3,2007'0309,20070331,1"},
        {"期间数=1\n期间=2,20070201,20070231,0\n", "期间=2,20070201,20070231,0"},
        {"期间数=1\n期间=4,20070430,20070401,0\n", "期间=4,20070430,20070401,0"},
        {"期间数=1\n期间=x,20070101,20070131,0\n", "期间=x,20070101,20070131,0"},
        {"期间数=2\n期间=1,20070101,20070131,0\n", "期间="},  // a period line missing
        {"期间数=13\n", "期间数=13"},
        // A month given twice, and a closed flag that is neither 0 nor 1.
        {"期间数=2\n期间=1,20070101,20070131,0\n期间=1,20070102,20070131,1\n",
         "期间=1,20070102,20070131,1"},
        {"期间数=1\n期间=1,20070101,20070131,2\n", "期间=1,20070101,20070131,2"},
    };
    for (const auto& c : cases) {
        // The expectations inside ExpectRefusedWith do not know the case, so the trace adds its
        // period lines to a failure.
        SCOPED_TRACE(c.periods);
        WriteIndex(QStringLiteral("[帐套]\n单位名称=X\n会计年度=2007\n[会计月历]\n") +
                   QString::fromUtf8(c.periods));
        // No answer is queued: a bad calendar is refused before the question is asked, and
        // ExpectRefusedWith counts on a single message.
        messages.Clear();
        ExpectRefusedWith(QStringLiteral("格式文件中的会计月历有误：\n") +
                          QString::fromUtf8(c.named));
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(CsVal) From SysCsTab Where CS=4 And CSN=13")),
                  before);
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From SYSTAB")), QStringLiteral("A B"));
    }
}

TEST_F(StdInterfaceTest, AnIndexInUtf8IsNamedAsSuch) {
    const QString path = QDir(Exchange()).filePath(QStringLiteral("Format.int"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written by hand because WriteIndex would encode it as GBK. The section and the year are both
    // present, so nothing but the encoding is left to refuse.
    file.write(QStringLiteral("[帐套]\r\n单位名称=X\r\n会计年度=2007\r\n").toUtf8());
    // Closing flushes the text to disk, where the import reads it.
    file.close();
    ExpectRefusedWith(QStringLiteral("格式文件“%1”是UTF-8编码的文本，不是GBK编码的文本！\n"
                                     "请将它存为GBK编码后再导入。")
                          .arg(path));
}

TEST_F(StdInterfaceTest, AFileAnotherProgramHasOpenIsNotReplaced) {
    app.ExportStdInterface(Exchange());
    // Read inside a lambda so that the test's own handle on the file is closed before the lock is
    // taken.
    const QByteArray before = [&] {
        QFile file(YearPath(2007));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The other program's lock, as it holds it while it has the file open.
    platform::io::FileUseLock other;
    // A shared lock, such as a mere reader holds, must be enough to keep the file from being
    // replaced.
    ASSERT_EQ(other.Lock(YearPath(2007), platform::io::FileUseLock::Shared),
              platform::io::FileUseLock::Locked);
    messages.Answer(IDYES);
    EXPECT_FALSE(app.ImportStdInterface(Exchange()));
    // The question was asked and answered before the lock was found, so the refusal is the last
    // message.
    EXPECT_EQ(messages.Texts().last(), CDataFileSession::FileInUseText());
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("旧科目"));
    QFile file(YearPath(2007));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(app.relogins.empty());
}

TEST_F(StdInterfaceTest, AKilledImportsFolderIsRemovedAndNeverAnAccountSet) {
    // What an import killed after its check left: the building folder with a complete year file,
    // its journal and the check's lock file.
    const QString building =
        QFileInfo(YearPath(2007)).absoluteFilePath() + QStringLiteral("_qvImport");
    ASSERT_TRUE(QDir().mkpath(building));
    // A complete year file is copied, so the folder would look like an account set to a search
    // that went by the files in it.
    ASSERT_TRUE(QFile::copy(YearPath(2007), building + QStringLiteral("/2007.kvd")));
    for (const char* name : {"/2007.kvd-journal", "/.2007.kvd.lock"}) {
        // Opening for writing creates the file, which stays empty; that its name is there is
        // enough.
        QFile leftover(building + QString::fromUtf8(name));
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    }
    QStringList sets;
    SearchAccountSets(app.Folder(), QStringLiteral("kvd"), sets, nullptr);
    // The set's own folder is found and the building folder below it is not.
    EXPECT_EQ(sets, QStringList{app.Folder()});

    app.ExportStdInterface(Exchange());
    messages.Answer(IDYES);
    ASSERT_TRUE(app.ImportStdInterface(Exchange()));
    EXPECT_FALSE(QFileInfo::exists(building));
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("现金 银行"));
}

// An entry named like the import's building folder that is a link, to the set's own folder (where
// the year's file is) or to a folder elsewhere: it goes as a link, nothing is removed through it,
// and the import builds in a folder of its own. The files an export writes replace links under
// their names, never the files the links lead to.
TEST_F(StdInterfaceTest, TheImportsFolderAndTheExportsFilesAreNeverFollowedThroughALink) {
    PlantedLinks links(app.Folder() + QStringLiteral("/elsewhere"));
    // Both names the export is about to write are taken by links beforehand, the index and the
    // module's data file.
    links.ToFile(Exchange() + QStringLiteral("/Format.int"));
    links.ToFile(Exchange() + QStringLiteral("/会计科目.txt"));
    app.ExportStdInterface(Exchange());
    EXPECT_FALSE(PlantedLinks::IsLink(Exchange() + QStringLiteral("/Format.int")));
    EXPECT_TRUE(ReadIndex().contains(QStringLiteral("[帐套]")));

    const QString building =
        QFileInfo(YearPath(2007)).absoluteFilePath() + QStringLiteral("_qvImport");
    for (const bool ownFolder : {true, false}) {
        SCOPED_TRACE(ownFolder ? "to the set's own folder" : "to a folder elsewhere");
        // The first pass leaves 现金 银行 in Kemu, so the old value is put back; otherwise the second
        // pass could not show that its import did anything.
        Db().Execute(QStringLiteral("Update Kemu Set NA='旧科目'"));
        // Here the link leads to the folder of the open year file, so clearing the building folder
        // through it would delete that file.
        if (ownFolder)
            PlantedLinks::Link(app.Folder(), building);
        else
            links.ToFolder(building, QStringLiteral("2007.kvd"));
        messages.Clear();
        messages.Answer(IDYES);
        ASSERT_TRUE(app.ImportStdInterface(Exchange()));
        EXPECT_TRUE(messages.Texts().size() == 1) << messages.Texts().join(u'|').toStdString();
        // The name itself is looked for, because QFileInfo::exists follows a link and answers
        // false when its target is missing.
        EXPECT_FALSE(NameExists(building));
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From Kemu")), QStringLiteral("现金 银行"));
        EXPECT_TRUE(Db().IsIntact());
    }
    // Checked after the export and both imports, so it covers the links in the exchange folder as
    // well as the one to the folder elsewhere.
    links.ExpectUntouched();
}

TEST_F(StdInterfaceTest, ALongUnitNameIsCutTo40BytesWithoutSplittingACharacter) {
    // In GBK the letter takes 1 byte and each of the 20 characters 2, so 1 + 40 = 41. A plain cut
    // at 40 bytes would keep half of the last character.
    const QString unit = QStringLiteral("A") + QString(20, QChar(0x4E2D));  // 41 bytes
    WriteIndex(QStringLiteral("[帐套]\n单位名称=%1\n会计年度=2007\n").arg(unit));
    messages.Answer(IDYES);
    ASSERT_TRUE(app.ImportStdInterface(Exchange()));
    // The last character goes as a whole: the letter and 19 characters remain, 20 in QString's
    // count and 39 bytes in GBK.
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(NA) From SYSTAB")), unit.left(20));
}

}  // namespace
