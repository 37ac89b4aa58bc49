// The login context: the year-data-file checks with their messages, the header, the choice of
// the operator, the rights text and the program settings.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/data/SingleQueries.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/ProgramSettings.h"
#include "tests/shell/support/ShellTestApp.h"

namespace {

using platform::app::ScriptedMessages;
using platform::db::Database;

// Gives each test a started application and a fresh 2007.kvd in its folder. Most tests open that
// file through a CDataFileSession of their own, which keeps a failed or changed login out of the
// application's session.
class DataFileSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        MakeYearFile(app, YearPath(), 2007);
    }

    QString Dir() const { return app.Folder(); }
    QString YearPath() const { return Dir() + QStringLiteral("/2007.kvd"); }

    // Runs one statement on the year data file.
    void Run(const QString& sql) {
        // Works on a connection of its own that closes when the function returns, so the change is
        // in the file whether or not a session has it open.
        const std::unique_ptr<Database> database = Database::Open(YearPath());
        database->Execute(sql);
    }

    // The messages shown by a login to path as the operator.
    QStringList OpenMessages(CDataFileSession& session, const QString& path,
                             const QString& operatorNo) {
        // A collector local to the call, so the list holds the texts of this one login and nothing
        // from earlier ones. The result of Open is dropped; a test that cares asks the session
        // afterwards.
        ScriptedMessages shown;
        session.Open(path, operatorNo, true, QStringLiteral("kvd"));
        return shown.Texts();
    }

    ShellTestApp app;
    ScriptedMessages messages;
};

TEST_F(DataFileSessionTest, FileChecksAndTheirMessages) {
    // A folder bearing the name of a year file: the name alone would pass, so the check has to
    // look at what is there.
    QDir(Dir()).mkdir(QStringLiteral("2009.kvd"));
    QDir(Dir()).mkdir(QStringLiteral("a.b"));
    for (const char* name : {"1989.kvd", "2007a.kvd", ".2008.kvd", "2011.kvd"})
        Database::Create(Dir() + u'/' + QString::fromLatin1(name))->Close();
    // Done after the database has been created and closed, since creating it needs write access.
    QFile::setPermissions(Dir() + QStringLiteral("/2011.kvd"), QFile::ReadOwner);
    QFile text(Dir() + QStringLiteral("/2010.kvd"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("plain text, not a database");
    text.close();

    // Each path breaks one rule. "2008" is completed to 2008.kvd, which does not exist; the hidden
    // .2008.kvd beside it is not taken instead.
    const struct {
        const char* path;  // relative to the folder; empty for the empty path
        const char* message;
    } cases[] = {
        {"", "文件名为空！"},
        {"2008", "该文件不存在！"},
        {"a.b/2007", "该文件不存在！"},
        {"2009.kvd", "Qelmar账务数据文件不能是文件夹！"},
        {"2011.kvd", "Qelmar账务数据文件不能是只读文件！"},
        {".2008.kvd", "Qelmar账务数据文件不能是隐藏文件！"},
        {"1989.kvd", "文件名不是由有效年度构成！"},
        {"2007a.kvd", "文件名不是由有效年度构成！"},
        {"2010.kvd", "无法打开此文件！"},
    };
    for (const auto& c : cases) {
        const QString given = QString::fromUtf8(c.path);
        CDataFileSession session;
        // The collector belongs to the fixture and would otherwise still hold the previous case's
        // message.
        messages.Clear();
        // The empty case passes an empty string without the folder in front, as the folder's own
        // path would be a different case.
        EXPECT_FALSE(session.Open(given.isEmpty() ? QString() : Dir() + u'/' + given, QString(),
                                  true, QStringLiteral("kvd")))
            << c.path;
        EXPECT_EQ(session.GetDatabase(), nullptr);
        // Exactly one message is expected, so a refusal must not go on to the later checks. ASSERT
        // also makes sure there is a first entry for the next line to read.
        ASSERT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.path;
        EXPECT_EQ(messages.Shown().front().icon, 0);
    }
}

// The "kvd" passed to Open is a default: it completes "2007" and also "2007.", but gives way to
// the "mdb" that "2008.mdb" brings along. In "a.b/2006" the dot belongs to the folder and must not
// count as an extension. The year 1990 is accepted, while 1989 is refused as a file name.
TEST_F(DataFileSessionTest, ExtensionIsCompletedOrTaken) {
    MakeYearFile(app, Dir() + QStringLiteral("/2008.mdb"), 2008);
    MakeYearFile(app, Dir() + QStringLiteral("/1990.kvd"), 1990);
    QDir(Dir()).mkdir(QStringLiteral("a.b"));
    MakeYearFile(app, Dir() + QStringLiteral("/a.b/2006.kvd"), 2006);
    const struct {
        const char* given;
        const char* completed;
        const char* extension;
        int year;
    } cases[] = {
        {"2007", "2007.kvd", "kvd", 2007},         {"2007.", "2007.kvd", "kvd", 2007},
        {"2008.mdb", "2008.mdb", "mdb", 2008},     {"1990", "1990.kvd", "kvd", 1990},
        {"a.b/2006", "a.b/2006.kvd", "kvd", 2006},
    };
    for (const auto& c : cases) {
        CDataFileSession session;
        EXPECT_TRUE(session.Open(Dir() + u'/' + QString::fromLatin1(c.given), QString(), true,
                                 QStringLiteral("kvd")))
            << c.given;
        EXPECT_EQ(session.GetFilePath(), Dir() + u'/' + QString::fromLatin1(c.completed));
        EXPECT_EQ(session.GetExtension(), QString::fromLatin1(c.extension));
        EXPECT_EQ(session.GetYear(), c.year);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DataFileSessionTest, LoginReadsHeaderAndOperator) {
    // Values unlike the defaults, so the checks below prove that they were read from the file. MM
    // is a number there and comes back as two digits: 5 gives "05".
    Run(QStringLiteral("Update SYSTAB Set NA='某某公司',MM=5"));
    CDataFileSession session;
    ASSERT_TRUE(session.Open(Dir() + QStringLiteral("/2007"), QStringLiteral("101"), true,
                             QStringLiteral("kvd")));
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.GetFilePath(), YearPath());
    EXPECT_EQ(session.GetFolder(), Dir());
    EXPECT_EQ(session.GetYear(), 2007);
    EXPECT_EQ(session.GetUnitName(), QStringLiteral("某某公司"));
    EXPECT_EQ(session.GetSupervisor(), QStringLiteral("×××"));
    EXPECT_EQ(session.GetClosedMonthText(), QStringLiteral("05"));
    EXPECT_EQ(session.GetOperatorName(), QStringLiteral("管理员"));
    EXPECT_EQ(session.GetOperatorText(), QStringLiteral("管理员(101)"));

    // A re-read picks up what changed in the file; closing keeps the login.
    session.GetDatabase()->Execute(QStringLiteral("Update SYSTAB Set MM=12"));
    // Without an argument the text read at login is returned, even though the file now says 12;
    // passing 1 reads it again.
    EXPECT_EQ(session.GetClosedMonthText(), QStringLiteral("05"));
    EXPECT_EQ(session.GetClosedMonthText(1), QStringLiteral("12"));
    session.GetDatabase()->Execute(QStringLiteral("Update SYSTAB Set MM=0"));
    EXPECT_EQ(session.GetClosedMonthText(1), QStringLiteral("00"));
    session.CloseDatabase();
    EXPECT_EQ(session.GetDatabase(), nullptr);
    // IsOpen tells of the login and not of the connection, so a caller about to use the database
    // has to test GetDatabase for null itself.
    EXPECT_TRUE(session.IsOpen());
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DataFileSessionTest, YearInTheFileNameMustBeTheFilesYear) {
    // Renaming changes nothing inside the file, which still carries 2007.
    ASSERT_TRUE(QFile::rename(YearPath(), Dir() + QStringLiteral("/2008.kvd")));
    CDataFileSession session;
    EXPECT_EQ(OpenMessages(session, Dir() + QStringLiteral("/2008.kvd"), QString()),
              QStringList{QStringLiteral("文件名中的年度与实际账务年度不相符！\n"
                                         "文件名应当改为：“2007.kvd”")});
    EXPECT_FALSE(session.IsOpen());
    // The year from inside the file is kept although the login was refused, so a year in the
    // session is no sign of a successful login.
    EXPECT_EQ(session.GetYear(), 2007);
}

TEST_F(DataFileSessionTest, DefaultOperatorIsTheFirstOtherThanTheAdministrator) {
    CDataFileSession session;
    // An empty operator number leaves the choice to the session. It passes over 101 as long as
    // another operator exists, and adding 103 does not displace 102.
    EXPECT_EQ(OpenMessages(session, YearPath(), QString()), QStringList{});
    EXPECT_EQ(session.GetOperatorNo(), QStringLiteral("102"));

    Run(QStringLiteral("INSERT INTO OPR(OPNO,NA,PSD) VALUES('103','丙','')"));
    EXPECT_EQ(OpenMessages(session, YearPath(), QString()), QStringList{});
    EXPECT_EQ(session.GetOperatorNo(), QStringLiteral("102"));

    // An unknown number is told and replaced by the default operator.
    EXPECT_EQ(OpenMessages(session, YearPath(), QStringLiteral("109")),
              QStringList{QStringLiteral("无此操作员！")});
    EXPECT_TRUE(session.IsOpen());
    EXPECT_EQ(session.GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(session.GetOperatorName(), QStringLiteral("×××"));

    // With nobody else left, the administrator is taken after all, and without a message.
    Run(QStringLiteral("Delete From OPR Where OPNO<>'101'"));
    EXPECT_EQ(OpenMessages(session, YearPath(), QString()), QStringList{});
    EXPECT_EQ(session.GetOperatorNo(), QStringLiteral("101"));

    // An empty operator table is the one case here in which the login itself fails, because there
    // is nobody to fall back on.
    Run(QStringLiteral("Delete From OPR"));
    EXPECT_EQ(OpenMessages(session, YearPath(), QString()),
              QStringList{QStringLiteral("本账套无操作员！")});
    EXPECT_FALSE(session.IsOpen());
}

TEST_F(DataFileSessionTest, DatabaseWithoutYearTablesIsRefusedNotThrown) {
    // Created directly and not through MakeYearFile, so it opens as a database but holds no tables
    // to read the header from.
    Database::Create(Dir() + QStringLiteral("/2012.kvd"))->Close();
    CDataFileSession session;
    EXPECT_EQ(OpenMessages(session, Dir() + QStringLiteral("/2012.kvd"), QString()),
              QStringList{QStringLiteral("无环境信息！")});
    EXPECT_FALSE(session.IsOpen());
}

TEST_F(DataFileSessionTest, AFolderInPlaceOfTheLockFileRefusesTheLogin) {
    // Opened without its lock, the file could be replaced under the login by another program.
    const QString lock = Dir() + QStringLiteral("/.2007.kvd.lock");
    // The folder takes the name the lock file needs, so the lock cannot be created.
    ASSERT_TRUE(QDir().mkdir(lock));
    CDataFileSession session;
    EXPECT_EQ(OpenMessages(session, YearPath(), QStringLiteral("101")),
              QStringList{QStringLiteral("数据文件的锁文件“%1”不是文件（是文件夹），无法锁定此数据"
                                         "文件，不能打开！\n请删除或改名该文件夹后再试。")
                              .arg(lock)});
    EXPECT_FALSE(session.IsOpen());
    // The check that opens no session must give the same answer as the login.
    EXPECT_FALSE(CDataFileSession::OpensAsYearFile(YearPath(), QStringLiteral("101")));
    ASSERT_TRUE(QDir().rmdir(lock));
    // The same session object opens the file once the folder is gone, so the refused attempt left
    // nothing behind that blocks it.
    EXPECT_TRUE(session.Open(YearPath(), QStringLiteral("101"), true, QStringLiteral("kvd")));
}

TEST_F(DataFileSessionTest, RightsTextAndRightTests) {
    // Rights the file came with are removed first, since the rights text is compared as a whole.
    Run(QStringLiteral("Delete From PWR Where OPNO='101'"));
    Run(QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('101','0003')"));
    Run(QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('101','0004')"));
    Run(QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('101','0211')"));
    // HasRight and HasModuleRight take no session as an argument, so the application's own one is
    // filled here and not a local one.
    CDataFileSession& session = app.GetSession();
    ASSERT_TRUE(session.Open(YearPath(), QStringLiteral("101"), false, QStringLiteral("kvd")));
    session.LoadRights();

    // A blank follows every code, the last one included.
    EXPECT_EQ(session.GetRights(), QStringLiteral("0003 0004 0211 "));
    EXPECT_TRUE(HasRight(QStringLiteral("0004")));
    EXPECT_FALSE(HasRight(QStringLiteral("0005")));
    // The module's number and the two digits form the stored code: module 2 with "11" is "0211",
    // which is granted, while module 1 would need "0111".
    EXPECT_TRUE(HasModuleRight(2, QStringLiteral("11")));
    EXPECT_FALSE(HasModuleRight(1, QStringLiteral("11")));

    // An operator without rights has an empty rights text.
    ASSERT_TRUE(session.Open(YearPath(), QStringLiteral("102"), false, QStringLiteral("kvd")));
    Run(QStringLiteral("Delete From PWR"));
    // Finding no rows returns false and also empties the text, so the rights loaded for 101 do not
    // linger for the next operator.
    EXPECT_FALSE(session.LoadRights());
    EXPECT_EQ(session.GetRights(), QString());
    EXPECT_FALSE(HasRight(QStringLiteral("0004")));
}

TEST_F(DataFileSessionTest, CopyKeepsTheLoginButNotTheConnection) {
    CDataFileSession session;
    // The root folder and the open mode are set beforehand to show that they stay with the session
    // they were set on and are not part of the login that is copied.
    session.SetRootFolder(QStringLiteral("/accounts/"));
    session.SetOpenMode(1);
    ASSERT_TRUE(session.Open(YearPath(), QStringLiteral("101"), false, QStringLiteral("kvd")));

    const CDataFileSession copy(session);
    // The copy has no connection yet still counts as logged in; it must not be expected to reach
    // the file.
    EXPECT_EQ(copy.GetDatabase(), nullptr);
    EXPECT_EQ(copy.IsOpen(), 1);
    EXPECT_EQ(copy.GetFilePath(), YearPath());
    EXPECT_EQ(copy.GetOperatorName(), QStringLiteral("管理员"));
    EXPECT_EQ(copy.GetRootFolder(), QString());

    CDataFileSession assigned;
    assigned.SetRootFolder(QStringLiteral("/other/"));
    assigned = session;
    // Assignment takes over the login but leaves the target its own settings: the root folder set
    // on it remains, and the open mode stays 0 although the source has 1.
    EXPECT_EQ(assigned.GetRootFolder(), QStringLiteral("/other/"));
    EXPECT_EQ(assigned.GetOpenMode(), 0);
    EXPECT_EQ(assigned.GetOperatorNo(), QStringLiteral("101"));
}

TEST(ProgramSettings, ReadingStopsAtTheFirstMissingValue) {
    platform::io::SettingsKey key(
        ProgramSettingsKeyPath(QStringLiteral("Kavo"), QStringLiteral("A4.2标准")));
    // Path and operator are stored but the root folder is not, so reading has to stop at the third
    // value. The test relies on no root folder being stored beforehand.
    key.WriteString(QStringLiteral("DataDir"), QStringLiteral("/帐套/2007.kvd"));
    key.WriteString(QStringLiteral("Opno"), QStringLiteral("102"));

    QString path, operatorNo;
    // Preset to recognisable values: reading must leave whatever it did not reach untouched, so a
    // caller can pass its defaults in.
    QString root = QStringLiteral("/root/");
    int openMode = 5, listStyle = 6;
    // The result is 0 for an incomplete set, yet the path and the operator number found before the
    // gap have already been handed over.
    EXPECT_EQ(ReadProgramSettings(path, operatorNo, QStringLiteral("Kavo"),
                                  QStringLiteral("A4.2标准"), root, openMode, listStyle),
              0);
    EXPECT_EQ(path, QStringLiteral("/帐套/2007.kvd"));
    EXPECT_EQ(operatorNo, QStringLiteral("102"));
    EXPECT_EQ(root, QStringLiteral("/root/"));
    EXPECT_EQ(openMode, 5);
    EXPECT_EQ(listStyle, 6);

    EXPECT_EQ(WriteProgramSettings(QStringLiteral("/a/2008.kvd"), QStringLiteral("101"),
                                   QStringLiteral("Kavo"), QStringLiteral("A4.2标准"),
                                   QStringLiteral("/a/"), 1, 3),
              1);
    // After a full write the same call returns 1 and replaces every preset, including the 5 and 6
    // that survived the first reading.
    EXPECT_EQ(ReadProgramSettings(path, operatorNo, QStringLiteral("Kavo"),
                                  QStringLiteral("A4.2标准"), root, openMode, listStyle),
              1);
    EXPECT_EQ(path, QStringLiteral("/a/2008.kvd"));
    EXPECT_EQ(root, QStringLiteral("/a/"));
    EXPECT_EQ(openMode, 1);
    EXPECT_EQ(listStyle, 3);
}

}  // namespace
