// Opening a year data file with login: the dialog the last login chose, the command line file,
// re-login, and what an opened file is given (settings, log, business months, format level,
// module bar, title).

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QProcess>

#include "core/data/SingleQueries.h"
#include "platform/app/Message.h"
#include "platform/io/FileUseLock.h"
#include "shell/app/ProgramSettings.h"
#include "shell/app/SystemCommands.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/login/LoginDlg.h"
#include "shell/login/QvzwFileDlg.h"
#include "shell/mainframe/ModuleBarState.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/QvTemplateBox.h"
#include "tests/shell/login/LoginFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/Waiting.h"

using namespace platform::app;

namespace {

class OpenDataFileTest : public LoginFixture {
protected:
    void SetUp() override {
        LoginFixture::SetUp();
        ASSERT_TRUE(app.CreateMainFrame());
        frame = app.GetQvMainFrm();
        frame->resize(1200, 900);
        path = MakeFile(QStringLiteral("甲/2007.kvd"), 2007, QStringLiteral("某单位"));
    }

    // Answers the file dialog with the operator at the index (and the box ticked when asked).
    static std::function<void(QWidget*)> FileDialog(int operatorIndex,
                                                    bool useLoginDialog = false) {
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<CQvzwFileDlg*>(modal);
            ASSERT_NE(dialog, nullptr) << "not the file dialog";
            qobject_cast<QComboBox*>(Control(dialog, CQvzwFileDlg::kOperatorBox))
                ->setCurrentIndex(operatorIndex);
            qobject_cast<QCheckBox*>(Control(dialog, CQvzwFileDlg::kUseLoginDialogBox))
                ->setChecked(useLoginDialog);
            dialog->accept();
            if (dialog->isVisible()) dialog->reject();
        };
    }
    // Answers the login dialog with its preselection (and the box ticked when asked).
    static std::function<void(QWidget*)> LoginDialog(bool useFileDialog = false) {
        return [=](QWidget* modal) {
            auto* dialog = qobject_cast<CLoginDlg*>(modal);
            ASSERT_NE(dialog, nullptr) << "not the login dialog";
            qobject_cast<QCheckBox*>(Control(dialog, CLoginDlg::kUseFileDialogBox))
                ->setChecked(useFileDialog);
            ClickButton(dialog, IDOK);
            if (dialog->isVisible()) dialog->reject();
        };
    }
    static void Cancel(QWidget* modal) { modal->close(); }

    bool OpenWith(const QString& commandLine, const std::function<void(QWidget*)>& driver) {
        bool opened = false;
        WithModalDialog([&] { opened = app.OpenDataFile(commandLine); }, driver);
        return opened;
    }

    CQvMainFrm* frame = nullptr;
    QString path;
};

}  // namespace

TEST_F(OpenDataFileTest, TheCommandLineFileIsOfferedInTheFileDialogAndPreparedForWork) {
    // An older file without a complete calendar.
    SetLevel(path, 4, QStringLiteral("旧版"));
    Execute(path, QStringLiteral("Delete From SysCsTab Where CS=4 And CSN=13"));
    messages.Answer(IDYES);
    ASSERT_TRUE(OpenWith(path, FileDialog(0)));

    CDataFileSession& session = app.GetSession();
    EXPECT_EQ(session.GetFilePath(), path);
    EXPECT_EQ(session.GetOperatorNo(), QStringLiteral("101"));
    EXPECT_EQ(session.GetRights(), QStringLiteral("0001 "));
    platform::db::Database& database = *app.GetDataFileDatabase();
    EXPECT_EQ(QuerySingleLong(database, QStringLiteral("Select Count(*) From SysCsTab Where CS=4")),
              13);
    EXPECT_EQ(ParamValue(database, 9133, 1), QStringLiteral("5"));
    EXPECT_EQ(ParamValue(database, 9133, 2), QStringLiteral("Qelmar财务软件（A4.2标准版）"));
    EXPECT_NE(app.GetLogDatabase(), nullptr);

    QString file, operatorNo, root;
    int openMode = -1, listStyle = -1;
    ASSERT_EQ(ReadProgramSettings(file, operatorNo, QStringLiteral("Kavo"),
                                  QStringLiteral("A4.2标准"), root, openMode, listStyle),
              1);
    EXPECT_EQ(file, path);
    EXPECT_EQ(operatorNo, QStringLiteral("101"));
    EXPECT_EQ(openMode, 1);

    EXPECT_EQ(frame->windowTitle(),
              QStringLiteral("Qelmar财务软件(A4.2标准)：某单位(%1)").arg(path));
    EXPECT_EQ(frame->GetOperatorPane()->text(), QStringLiteral("操作：101,管理员"));
    EXPECT_TRUE(frame->IsModuleBarVisible());
}

TEST_F(OpenDataFileTest, ACommandLineThatNamesNoYearFileEndsStartUp) {
    QDir().mkpath(Root() + QStringLiteral("文件夹/2007.kvd"));
    EXPECT_FALSE(app.OpenDataFile(Root() + QStringLiteral("说明.kvd")));
    EXPECT_FALSE(app.OpenDataFile(Root() + QStringLiteral("文件夹/2007.kvd")));
    EXPECT_EQ(messages.Texts(),
              (QStringList{"该文件不存在！", "Qelmar账务数据文件不能是文件夹！"}));
    EXPECT_EQ(app.GetDataFileDatabase(), nullptr);
}

TEST_F(OpenDataFileTest, OpeningAFileRemovesWhatKilledCreationsOfItsSetLeft) {
    const QDir folder = QFileInfo(path).absoluteDir();
    // Killed while building 2008, and while building 2009 once its file was gone; a journal left
    // beside the year's file that is opened; another program builds 2010 (it holds that year's
    // lock).
    for (const char* name : {"2008.kvd.new", "2008.kvd.new-journal", "2009.kvd.new-journal",
                             "2007.kvd.new-journal", "2010.kvd.new", "2010.kvd.new-journal"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    platform::io::FileUseLock building;
    ASSERT_EQ(building.Lock(folder.filePath(QStringLiteral("2010.kvd")),
                            platform::io::FileUseLock::Exclusive),
              platform::io::FileUseLock::Locked);

    ASSERT_TRUE(OpenWith(path, FileDialog(0)));
    EXPECT_EQ(folder.entryList({QStringLiteral("*.new*")}, QDir::Files, QDir::Name),
              (QStringList{"2010.kvd.new", "2010.kvd.new-journal"}));
}

TEST_F(OpenDataFileTest, OpeningAFileRemovesWhatKilledBuildsBesideTheFilesOfItsSetLeft) {
    const QDir folder = QFileInfo(path).absoluteDir();
    // What each kind of build beside a year's file leaves, for the year opened (2007), a year
    // whose file nobody has open (2006) and one whose file another program is replacing (2005,
    // it holds that year's lock exclusively).
    const QStringList left = {
        "%1.kvd.new",
        "%1.kvd.new-journal",
        "%1.kvd.restoring",
        "%1.kvd.restoring-journal",
        "%1.kvd_qvCopy",
        "%1.kvd_qvCopy-journal",
        "%1_kvd.slg_qvCopy",
        "%1_kvd.slg_qvCopy-journal",
        "%1.kvd_qvImport/%1.kvd",
        "%1.kvd_qvImport/%1.kvd-journal",
    };
    for (const int year : {2005, 2006, 2007}) {
        folder.mkpath(QStringLiteral("%1.kvd_qvImport").arg(year));
        for (const QString& name : left) {
            QFile file(folder.filePath(name.arg(year)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.arg(year).toStdString();
        }
    }
    // What a backup's and a restore's copies written whole leave on a share: the name beside
    // the archive or the copy with the program's random part, eight hexadecimal digits.
    for (const char* name : {"2006.kvd.bak.0123abcd.part", "2006.kvd.恢复前.89abcdef.part"}) {
        QFile file(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    // Not what a build leaves: among them a person's files named like those copies' but not
    // with the program's random part.
    const QStringList persons = {"2006.kvd.bak.beef.part",          "2006.kvd.bak.0123abcd0.part",
                                 "2006.kvd.bak.0123abcg.part",      "2006.kvd.bak.part",
                                 "2006.kvd.bak.我的.0123abcd.part", "2006.kvd.恢复前.旧.part"};
    for (const QString& name :
         QStringList{"2006.kvd.new.old", "2006.kvd_qvCopy.bak", "2006.kvd.恢复前"} + persons) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    platform::io::FileUseLock replacing;
    ASSERT_EQ(replacing.Lock(folder.filePath(QStringLiteral("2005.kvd")),
                             platform::io::FileUseLock::Exclusive),
              platform::io::FileUseLock::Locked);

    ASSERT_TRUE(OpenWith(path, FileDialog(0)));
    QStringList kept;
    for (const QString& name : left) kept << name.arg(2005);
    kept << "2005.kvd_qvImport"
         << "2006.kvd.new.old"
         << "2006.kvd.恢复前"
         << "2006.kvd_qvCopy.bak" << persons;
    QStringList found;
    QDirIterator entries(folder.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString name = folder.relativeFilePath(entries.next());
        // The file opened and its log, with the journals their connections keep.
        if (!QStringList{"2007.kvd", "2007.kvd-journal", "2007_kvd.slg", "2007_kvd.slg-journal"}
                 .contains(name))
            found << name;
    }
    found.sort();
    kept.sort();
    EXPECT_EQ(found, kept);
}

// A backup and a restore killed in a folder without unnamed files (a network share) while the
// file they write whole still has its own name beside the archive or the copy: a login clears it
// only once its program is gone, never while that program still writes it.
TEST_F(OpenDataFileTest,
       OpeningAFileRemovesWhatKilledCopiesOnAShareLeftButNotWhatOnesInFlightWrite) {
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString archive = folder.filePath(QStringLiteral("U20070315_2007_kvd.bak"));
    ASSERT_EQ(app.GetSession().Open(path, QStringLiteral("101"), false, QStringLiteral("kvd")), 1);
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(archive));
    app.GetSession().CloseDatabase();
    // This program works in another year of the set, so that the restore may have 2007 alone.
    const QString other = MakeFile(QStringLiteral("甲/2008.kvd"), 2008, QStringLiteral("某单位"));
    const struct {
        const char* operation;
        const char* left;
    } cases[] = {{"share-backup", "2007.kvd.bak.*.part"},
                 {"share-restore", "2007.kvd.恢复前.*.part"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        const QStringList left{QString::fromUtf8(c.left)};
        QProcess child;
        child.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/shell_archive_kill_child"),
            {QString::fromLatin1(c.operation), path, archive});
        ASSERT_TRUE(child.waitForStarted());
        QTRY_VERIFY(child.readAllStandardOutput().contains("named\n") ||
                    child.state() != QProcess::Running);
        ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
        ASSERT_EQ(folder.entryList(left, QDir::Files).size(), 1);

        ASSERT_TRUE(OpenWith(other, FileDialog(0)));
        EXPECT_EQ(folder.entryList(left, QDir::Files).size(), 1) << "cleared while written";

        child.kill();
        ASSERT_TRUE(child.waitForFinished());
        ASSERT_TRUE(OpenWith(other, FileDialog(0)));
        EXPECT_EQ(folder.entryList(left, QDir::Files), QStringList());
    }
    EXPECT_TRUE(app.GetDataFileDatabase()->IsIntact());
    EXPECT_TRUE(QFileInfo(archive).isFile());
}

// Links planted under the names the login's clean-up of the set's builds removes, for the year
// opened and one nobody has open: an import's building folder that leads to the set's own folder
// (where the year's file is) or to a folder elsewhere, the builds' files and their journals, and
// the lock file of a year. Nothing is removed, made or changed through them.
TEST_F(OpenDataFileTest, TheCleanUpOfBuildsNeverActsThroughALink) {
    const QDir folder = QFileInfo(path).absoluteDir();
    PlantedLinks links(Root() + QStringLiteral("elsewhere"));
    PlantedLinks::Link(folder.path(), folder.filePath(QStringLiteral("2007.kvd_qvImport")));
    links.ToFolder(folder.filePath(QStringLiteral("2006.kvd_qvImport")),
                   QStringLiteral("2006.kvd"));
    for (const int year : {2006, 2007})
        for (const char* name :
             {"%1.kvd.new", "%1.kvd.new-journal", "%1.kvd.restoring", "%1.kvd.restoring-journal",
              "%1.kvd_qvCopy", "%1.kvd_qvCopy-journal", "%1_kvd.slg_qvCopy",
              "%1_kvd.slg_qvCopy-journal"})
            links.ToFile(folder.filePath(QString::fromLatin1(name).arg(year)));
    // A year whose lock file leads nowhere: nothing is made there.
    links.ToNowhere(folder.filePath(QStringLiteral(".2005.kvd.lock")));
    links.ToFile(folder.filePath(QStringLiteral("2005.kvd.new")));

    ASSERT_TRUE(OpenWith(path, FileDialog(0)));
    links.ExpectUntouched();
    EXPECT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(app.GetDataFileDatabase()->IsIntact());
    EXPECT_EQ(app.GetDataFileDatabase()->Name(), path);
}

TEST_F(OpenDataFileTest, AFirstStartOffersTheLoginDialogAndCancellingItEndsStartUp) {
    EXPECT_FALSE(OpenWith(QString(), [](QWidget* modal) {
        EXPECT_NE(qobject_cast<CLoginDlg*>(modal), nullptr);
        Cancel(modal);
    }));
    EXPECT_EQ(app.GetDataFileDatabase(), nullptr);
}

TEST_F(OpenDataFileTest, TheCheckBoxOfTheLastLoginChoosesTheNextDialog) {
    // No settings yet: the login dialog, whose box asks for the file dialog next time.
    ASSERT_TRUE(OpenWith(QString(), LoginDialog(true)));
    EXPECT_EQ(app.GetSession().GetOpenMode(), 1);
    // Re-login offers the file dialog, whose box asks for the login dialog next time.
    ASSERT_TRUE(OpenWith(QString(), FileDialog(1, true)));
    EXPECT_EQ(app.GetSession().GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(app.GetSession().GetOpenMode(), 0);
    // The login dialog, with the operator who is logged in preselected.
    ASSERT_TRUE(OpenWith(QString(), LoginDialog()));
    EXPECT_EQ(app.GetSession().GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(app.GetSession().GetOpenMode(), 0);
}

TEST_F(OpenDataFileTest, ACancelledReLoginReopensTheFileForTheSameOperator) {
    ASSERT_TRUE(OpenWith(path, FileDialog(1)));
    ASSERT_EQ(app.GetSession().GetOperatorNo(), QStringLiteral("102"));
    EXPECT_TRUE(OpenWith(QString(), Cancel));
    EXPECT_EQ(app.GetSession().GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(app.GetSession().GetFilePath(), path);
    EXPECT_NE(app.GetDataFileDatabase(), nullptr);
    EXPECT_TRUE(app.endedWith.empty());

    // The file went away while the dialog was open: the process ends with exit code 0.
    EXPECT_FALSE(OpenWith(QString(), [this](QWidget* modal) {
        QFile::rename(path, path + QStringLiteral(".moved"));
        Cancel(modal);
    }));
    EXPECT_EQ(app.endedWith, std::vector<int>{0});
}

TEST_F(OpenDataFileTest, TheRememberedFileIsTriedAtStartUpAndTheRelogInCommandNeedsNoDocument) {
    ASSERT_TRUE(OpenWith(path, FileDialog(0, true)));
    // A later start reads the settings: the login dialog with the remembered file.
    app.GetSession().CloseDatabase();
    CDataFileSession& session = app.GetSession();
    session = CDataFileSession();
    EXPECT_TRUE(OpenWith(QString(), [this](QWidget* modal) {
        auto* dialog = qobject_cast<CLoginDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(qobject_cast<QComboBox*>(Control(dialog, CLoginDlg::kOperatorBox))->currentText(),
                  QStringLiteral("101 管理员"));
        LoginDialog()(modal);
    }));
    EXPECT_TRUE(frame->QueryCommandState(shell::ID_RELOGIN).IsEnabled());
}

TEST_F(OpenDataFileTest, TheModuleBarTakesItsStoredPlaceWhenAFileOpens) {
    const struct {
        QSize client;
        QSize expected;
    } cases[] = {{QSize(1200, 900), QSize(300, 200)}, {QSize(300, 240), QSize(250, 150)}};
    WriteModuleBarPlacement(*app.GetParamDatabase(), QSize(300, 200), 59419);
    for (const auto& c : cases) {
        frame->resize(c.client.width(), c.client.height() + frame->menuWidget()->height());
        app.GetSession().CloseDatabase();
        app.GetSession() = CDataFileSession();
        ASSERT_TRUE(OpenWith(path, FileDialog(0)));
        CQvTemplateBox* bar = frame->GetModuleBar();
        EXPECT_EQ(bar->GetDockSide(), 59419);
        EXPECT_EQ(bar->GetHorzSize(), c.expected);
        EXPECT_EQ(bar->GetFloatSize(), c.expected);
    }
}
