// The report module's answers to the application: its tables in a new, an old and a current year
// file, the report groups of a new file, rights and log operations, the year-end carry-forward,
// opening reports, and the report-file open dialog 846.

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "report/BbDataType.h"
#include "report/dialogs/VoduFileDialog.h"
#include "report/model/VoduData.h"
#include "shell/app/AccountsApp.h"
#include "shell/log/OperationLog.h"
#include "tests/report/model/support/ReportStorageFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "tests/support/Waiting.h"

namespace {

using platform::app::MB_ICONINFORMATION;
using platform::app::MB_ICONSTOP;
using platform::db::Database;

// Builds an application with the report module alone and calls that module directly, the way a
// year file goes through it: tables are created or upgraded, default rows added, and groups of
// tables copied into the next year's file. Results are read back with SQL, and messages are caught
// by the scripted object instead of being shown. The opening tests replace the module's report
// opener with a null or a recording one, so no report window is needed. The clock is state shared
// by the tests, so it is reset after each.
class BbDataTypeTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<CAccountsApp>(
            std::vector<DataTypeFactory>{[] { return std::make_unique<CBbDataType>(); }});
        app->SetProductIdentity();
        app->RegisterDataTypes();
        // The report module has number 3. The application owns the object, so this pointer is good
        // only as long as app lives. A wrong number would give null, and the failed ASSERT then
        // keeps the test body from running.
        dataType = static_cast<CBbDataType*>(app->FindDataType(3));
        ASSERT_NE(dataType, nullptr);
        database = CreateVariableDatabase(dir.path());
    }
    // The set time outlives the fixture; passing a null date-time keeps one test's date from
    // reaching the next.
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    // Gives the first column of the first row, so it also reads a plain number. No row gives 0,
    // the same as a count of nothing.
    int Count(Database& db, const QString& sql) {
        platform::db::Recordset set(db, sql);
        return set.IsEOF() ? 0 : set.GetLong(0);
    }
    QString Text(Database& db, const QString& sql) {
        platform::db::Recordset set(db, sql);
        return set.IsEOF() ? QString() : set.GetText(0);
    }

    // Must stay before the database: members are destroyed in reverse order, so the file is closed
    // before the folder goes.
    QTemporaryDir dir{TestScratchBase() + QStringLiteral("/bbdatatype-XXXXXX")};
    std::unique_ptr<CAccountsApp> app;
    CBbDataType* dataType = nullptr;
    std::unique_ptr<Database> database;
    platform::app::ScriptedMessages messages;
};

TEST_F(BbDataTypeTest, AnOldYearFileIsUpgradedOnceForMultiLevelSubTables) {
    // The tables as files before multi-level sub-tables held them.
    for (const char* sql :
         {"Create Table bbInfo(nNo Long,sNa Char(60),sCopyRight Char(10),sWritePsd Char(20),"
          "sReadPsd Char(20),nRowNum Long,nColNum Long)",
          "Create Table bbInfo1(nNo Long,rectBound char(30),rectStatic char(30),"
          "sizePaper char(12),bIsRowFirst Long,nScrFact Long,nLpFact Long)",
          "Create Table bbInfo6(nNo Long,nSubNo Long,nx Long,ny Long,sValue char(250))",
          "Insert Into bbInfo(nNo,sNa) Values(1,'一')",
          "Insert Into bbInfo(nNo,sNa) Values(2,'二')",
          "Insert Into bbInfo6(nNo,nSubNo,nx,ny,sValue) Values(1,3,1,1,'a')",
          "Insert Into bbInfo6(nNo,nSubNo,nx,ny,sValue) Values(1,3,2,1,'b')",
          "Insert Into bbInfo6(nNo,nSubNo,nx,ny,sValue) Values(1,12,1,1,'c')"})
        database->Execute(QString::fromUtf8(sql));

    // Sub-table numbers turn from the Long nSubNo into the text sSubNo, 3 becoming '3', and the
    // catalogue bbInfo7 is built from the old rows. The user is told once.
    dataType->CreateTables(*database);
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("需要为“报表的多级化”而升级本年度数据"));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONINFORMATION);
    EXPECT_EQ(Count(*database, "Select Count(*) From bbInfo6 Where nNo=1 And sSubNo='3'"), 2);
    EXPECT_EQ(Count(*database, "Select Count(*) From bbInfo6 Where sSubNo='12'"), 1);
    // One catalogue row with an empty sub-number for each of the 2 reports, named after the
    // report.
    EXPECT_EQ(Count(*database, "Select Count(*) From bbInfo7 Where sSubNo=''"), 2);
    EXPECT_EQ(Text(*database, "Select Rtrim(sNa) From bbInfo7 Where nNo=2"), QStringLiteral("二"));
    // The three old values belong to two sub-tables, 3 and 12 of report 1. Each gets one row
    // however many values it has.
    EXPECT_EQ(Count(*database, "Select Count(*) From bbInfo7 Where sSubNo<>'' And sNa='月'"), 2);
    EXPECT_EQ(Text(*database, "Select Rtrim(sNa) From bbInfo7 Where nNo=1 And sSubNo='3'"),
              QStringLiteral("月"));

    // The upgraded file reads like any other.
    CVoduData data;
    data.LoadFromDatabase(1, QStringLiteral("3"), true, *database);
    EXPECT_EQ(data.sTableNa, QStringLiteral("月"));

    // A second call finds the file already upgraded, so the number of messages stays at 1.
    dataType->CreateTables(*database);
    EXPECT_EQ(messages.Shown().size(), 1);
}

TEST_F(BbDataTypeTest, AFailingUpgradeLeavesTheOldTables) {
    database->Execute(QStringLiteral("Create Table bbInfo1(nNo Long)"));
    database->Execute(QStringLiteral(
        "Create Table bbInfo6(nNo Long,nSubNo Long,nx Long,ny Long,sValue char(250))"));
    // A value in the old form, to see afterwards that neither the row nor its column was changed.
    database->Execute(QStringLiteral("Insert Into bbInfo6 Values(1,3,1,1,'a')"));
    // No bbInfo: the catalogue cannot be built from it.
    EXPECT_THROW(dataType->CreateTables(*database), platform::db::DbException);
    // The failed upgrade must close its transaction and leave no half-built catalogue; with
    // bbInfo7 present the file would look partly converted.
    EXPECT_EQ(database->TransDepth(), 0);
    EXPECT_FALSE(database->HasTable(QStringLiteral("bbInfo7")));
    // Reads the old column itself: the query would fail if nSubNo were gone, and 3 is the value
    // put in above.
    EXPECT_EQ(Count(*database, "Select nSubNo From bbInfo6"), 3);
}

TEST_F(BbDataTypeTest, ANewFileGetsTheTablesAndReportGroupsOfTheClocksYear) {
    dataType->CreateTables(*database);
    for (const char* table : {"bbInfo", "bbInfo1", "bbInfo2", "bbInfo3", "bbInfo4", "bbInfo5",
                              "bbInfo6", "bbInfo7", "FMT1", "FMT2", "FMT3", "SheetTab"})
        EXPECT_TRUE(database->HasTable(QString::fromLatin1(table))) << table;
    EXPECT_TRUE(messages.Shown().empty());

    // The clock says 2026 while the rows are asked for 2027, so the check can tell which of the
    // two years names the groups.
    platform::io::SetNowForTests(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    dataType->InsertDefaultRows(*database, 2027);
    EXPECT_EQ(Count(*database, "Select Count(*) From FMT1"), 2);
    EXPECT_EQ(Text(*database, "Select Rtrim(Na) From FMT1 Where N1=2"), QStringLiteral("月报表"));
    EXPECT_EQ(Count(*database, "Select Count(*) From FMT2"), 3);
    // The name is the clock's year, 2026, and not the 2027 passed in.
    EXPECT_EQ(Count(*database, "Select Count(*) From FMT3 Where N2=1 And Na='2026'"), 2);
    // Twelve month groups, numbered and named alike, as the check of number 11 shows. With the 2
    // year rows above FMT3 holds 14.
    EXPECT_EQ(Count(*database, "Select Count(*) From FMT3 Where N1=2 And N2=2"), 12);
    EXPECT_EQ(Text(*database, "Select Rtrim(Na) From FMT3 Where N1=2 And N2=2 And N3=11"),
              QStringLiteral("11"));
}

TEST_F(BbDataTypeTest, RightsLogOperationsAndTableGroups) {
    CTextArray codes, names;
    app->GetRightList(codes, names);
    const QStringList all = codes.Texts();
    for (const char* code : {"0301", "0302", "0303", "0304"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(code))) << code;
    // Codes and names are parallel arrays, so the place of a code in one finds its name in the
    // other.
    EXPECT_EQ(names.GetAt(int(all.indexOf(QStringLiteral("0303")))), QStringLiteral("导出报表"));
    EXPECT_EQ(GetLogOperationName(300), QStringLiteral("报表文件组格式设置"));
    EXPECT_EQ(GetLogOperationName(301), QStringLiteral("报表文件组的格式指定"));

    CLongArray numbers;
    CTextArray groupNames, tables;
    dataType->GetTableGroups(numbers, groupNames, tables);
    ASSERT_EQ(numbers.GetSize(), 2);
    EXPECT_EQ(groupNames.GetAt(0), QStringLiteral("报表表样"));
    // The tables of a group are given in one text, separated by spaces. The place in these arrays
    // matches the group number passed to CopyTableGroup below, where 1 copies FMT3.
    EXPECT_EQ(tables.GetAt(1), QStringLiteral("FMT1 FMT2 FMT3 SheetTab"));
}

TEST_F(BbDataTypeTest, CarryingReportsForwardCopiesLayoutsButNoSubTableValues) {
    dataType->CreateTables(*database);
    CVoduData data;
    data.sNa = QStringLiteral("旧表");
    data.nRowNum = data.nColNum = 2;
    data.SizeArrays();
    data.colBreaks = {1, 2};
    data.cellText[0] = QStringLiteral("t");
    data.SaveAll(1, QString(), false, *database);
    data.sNa = QStringLiteral("二");
    data.SaveAll(2, QString(), false, *database);
    data.cellText[0] = QStringLiteral("v");
    // Gives report 1 a sub-table with the value v, the one thing here that must not reach the next
    // year.
    data.SaveSubTable(1, QStringLiteral("1"), true, *database);

    auto next = Database::Create(dir.path() + QStringLiteral("/2008.kvd"));
    dataType->CreateTables(*next);
    // The new year already has a report 2, which also exists in the old file under another name.
    // The copy must bring over report 1 only, giving 2 reports in all, and leave this one's name
    // alone.
    next->Execute(QStringLiteral("Insert Into bbInfo(nNo,sNa) Values(2,'新年的表')"));
    dataType->CopyTableGroup(0, 0, *database, *next, nullptr);
    EXPECT_EQ(Count(*next, "Select Count(*) From bbInfo"), 2);
    EXPECT_EQ(Text(*next, "Select Rtrim(sNa) From bbInfo Where nNo=2"), QStringLiteral("新年的表"));
    EXPECT_EQ(Count(*next, "Select Count(*) From bbInfo2 Where nNo=1"), 2);
    EXPECT_EQ(Count(*next, "Select Count(*) From bbInfo5 Where nNo=1"), 1);
    // The catalogue is carried with the layout, the entry of sub-table 1 included, while bbInfo6
    // below stays empty.
    EXPECT_EQ(Count(*next, "Select Count(*) From bbInfo7 Where nNo=1"), 2);
    EXPECT_EQ(Count(*next, "Select Count(*) From bbInfo6"), 0);

    InsertReportDefaultRows(*database, 2007);
    dataType->CopyTableGroup(0, 1, *database, *next, nullptr);
    EXPECT_EQ(Count(*next, "Select Count(*) From FMT3"), 14);
    // Copying the group again must not double its rows: 14 remain, not 28.
    dataType->CopyTableGroup(0, 1, *database, *next, nullptr);
    EXPECT_EQ(Count(*next, "Select Count(*) From FMT3"), 14);
}

TEST_F(BbDataTypeTest, WithoutAReportTemplateNothingOpens) {
    // With no opener set, OpenReport returns null and explains itself with one stop message.
    dataType->SetReportOpener(nullptr);
    EXPECT_EQ(dataType->OpenReport(QString(), true, 1, QString(), false), nullptr);
    ASSERT_EQ(messages.Shown().size(), 1);
    EXPECT_EQ(messages.Shown()[0].text, QStringLiteral("没有安装报表处理模块！"));
    EXPECT_EQ(messages.Shown()[0].icon, MB_ICONSTOP);
}

TEST_F(BbDataTypeTest, ThreeFilesChosenReadOnlyOpenThreeReadOnlyReports) {
    for (const char* name : {"a.BSJ", "b.QXR", "c.bsj"}) {
        QFile file(QDir(dir.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    struct Opened {
        QString path;
        bool databaseForm;
        int nNo;
        bool readOnly;
    };
    std::vector<Opened> opened;
    // Stands in for the real opener: it records each call in order and returns null, since no
    // report is opened.
    dataType->SetReportOpener(
        [&](const QString& path, bool databaseForm, int nNo, const QString&, bool readOnly) {
            opened.push_back({path, databaseForm, nNo, readOnly});
            return nullptr;
        });
    // The first function blocks while the dialog is open; the second works the controls and has to
    // close it.
    WithModalDialog([&] { dataType->OpenReportFiles(); },
                    [&](QWidget* window) {
                        auto* dialog = qobject_cast<CVoduFileDialog*>(window);
                        ASSERT_NE(dialog, nullptr);
                        EXPECT_EQ(dialog->objectName(), QStringLiteral("846"));
                        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("打开报表文件"));
                        EXPECT_EQ(dialog->nameFilters().size(), 3);
                        auto* box = qobject_cast<QCheckBox*>(Control(dialog, 1089));
                        ASSERT_NE(box, nullptr);
                        EXPECT_EQ(box->text(), QStringLiteral("以只读方式打开"));
                        EXPECT_FALSE(box->isChecked());
                        dialog->setDirectory(dir.path());
                        // Several names go into one text, each in quotes and separated by spaces.
                        // They are relative to the directory set just before.
                        dialog->selectFile(QStringLiteral("\"a.BSJ\" \"b.QXR\" \"c.bsj\""));
                        // The control is a check box although the helper is named for radio
                        // buttons; the click turns it on, as the next line confirms.
                        ClickRadio(dialog, 1089);
                        EXPECT_TRUE(box->isChecked());
                        SaveScreenshot(dialog, QStringLiteral("report-open-files-846"));
                        ClickFileDialogOpen(dialog);
                    });
    ASSERT_EQ(opened.size(), 3u);
    for (const Opened& report : opened) {
        EXPECT_TRUE(report.readOnly) << report.path.toStdString();
        EXPECT_FALSE(report.databaseForm);
        // A report opened from a file has no number in the database, which the opener is told by
        // -1.
        EXPECT_EQ(report.nNo, -1);
    }
    // The files are opened in the order in which they were named.
    EXPECT_TRUE(opened[1].path.endsWith(QStringLiteral("b.QXR")));
}

}  // namespace
