// Start-up of the application object: the parameter database, the log switch, the identity,
// the registration of the modules and the order of the start-up steps.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "core/files/FileRename.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/Clock.h"
#include "platform/io/FileUseLock.h"
#include "shell/app/MainFrameLink.h"
#include "shell/app/ParamDatabaseFile.h"
#include "shell/login/QvzwFileDlg.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/LockWaiters.h"

namespace {

using platform::db::test::FailingDisk;

// Writes one row into a parameter database made at path.
void PutParam(const QString& path, int cs, int csN, const QString& value) {
    const std::unique_ptr<platform::db::Database> database = OpenOrCreateParamDatabase(path);
    CParamRow row;
    row.Set(cs, csN, QString(), value);
    CParamRow().InsertParam(row, database.get(), platform::db::Database::FailOnError);
}

class RecordingFrame : public CMainFrameLink {
public:
    bool HasActiveDocumentWindow() const override { return false; }
    bool IsModuleBarVisible() const override { return true; }
    void ShowModuleBar(bool) override {}
    int SelectedModuleTab() const override { return selected.empty() ? -1 : selected.back(); }
    void SelectModule(int tab) override {
        selected.push_back(tab);
        steps << QStringLiteral("select %1").arg(tab);
    }
    void ShowMaximized() override { steps << QStringLiteral("show"); }

    std::vector<int> selected;
    QStringList steps;
};

// Start-up with a recording main frame and a login that only records the path it was given.
class StartupApp : public ShellTestApp {
public:
    StartupApp() : ShellTestApp(TestModules({1, 2, 3})) {}

    bool CreateMainFrame() override {
        frame.steps << QStringLiteral("frame %1").arg(GetDataTypes().size());
        SetMainFrame(&frame);
        return true;
    }
    bool OpenDataFile(const QString& path) override {
        frame.steps << QStringLiteral("open ") + path;
        return loginSucceeds;
    }

    RecordingFrame frame;
    bool loginSucceeds = true;
};

TEST(Startup, FirstStartCreatesParameterDatabaseWithLoggingOn) {
    ShellTestApp app;
    ASSERT_FALSE(QFileInfo::exists(app.ParamPath()));
    ASSERT_TRUE(app.Start());

    EXPECT_TRUE(QFileInfo(app.ParamPath()).isFile());
    platform::db::Database& database = *app.GetParamDatabase();
    EXPECT_EQ(database.TableNames(), QStringList{QStringLiteral("SYSCSTAB")});
    EXPECT_EQ(QuerySingleLong(database, QStringLiteral("Select Count(*) From SysCsTab")), 0);
    EXPECT_EQ(
        QuerySingleLong(database, QStringLiteral("SELECT Count(*) FROM sqlite_master WHERE "
                                                 "type='index' AND upper(tbl_name)='SYSCSTAB'")),
        1);
    EXPECT_TRUE(app.GetLogSwitch());
    EXPECT_EQ(GetParamDatabase(), &database);
}

TEST(Startup, LogSwitchIsOffOnlyForExactlyZero) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{"0", false}, {"00", true}, {"1", true}, {"", true}};
    for (const auto& c : cases) {
        ShellTestApp app;
        PutParam(app.ParamPath(), 0, 0, QString::fromLatin1(c.value));
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.GetLogSwitch(), c.on) << "value \"" << c.value << "\"";
    }
}

// On a local disk as in a folder whose file system has neither the no-replace rename nor hard
// links (the shared folder of a virtual machine).
TEST(Startup, ADamagedParameterFileIsSetAsideAndANewOneMade) {
    const struct {
        QByteArray bytes;
        const char* fault;
    } cases[] = {
        {QByteArray("not a database"), "已损坏"},
        {QByteArray(), "是一个空文件"},
        {QByteArray("SQLite format 3").append('\0').append(QByteArray(4096, 'x')), "已损坏"},
    };
    for (const unsigned lacks : {0u, FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(lacks ? "a share" : "a local disk");
            SCOPED_TRACE(c.fault);
            ShellTestApp app;
            platform::app::ScriptedMessages messages;
            FailingDisk disk;
            disk.Lack(lacks);
            QFile file(app.ParamPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
            file.close();

            ASSERT_TRUE(app.Start());
            EXPECT_TRUE(app.GetParamDatabase()->HasTable(QStringLiteral("SysCsTab")));
            // The old file is kept, byte for byte, under the name the message gives.
            const QStringList aside =
                QFileInfo(app.ParamPath())
                    .absoluteDir()
                    .entryList({QStringLiteral("kavo.PST.*.bad")}, QDir::Files);
            ASSERT_EQ(aside.size(), 1);
            const QString asidePath = QFileInfo(app.ParamPath()).absoluteDir().filePath(aside[0]);
            QFile kept(asidePath);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.bytes);
            ASSERT_EQ(messages.Texts().size(), 1);
            EXPECT_EQ(messages.Texts()[0],
                      QStringLiteral("参数数据库“%1”%2，不能使用。\n它已改名为“%3”保存，"
                                     "系统新建了一个参数数据库。")
                          .arg(app.ParamPath(), QString::fromUtf8(c.fault), asidePath));
        }
    }
}

TEST(Startup, AFolderInThePlaceOfTheParameterFileStopsStartUpWithAMessage) {
    ShellTestApp app;
    platform::app::ScriptedMessages messages;
    ASSERT_TRUE(QDir().mkpath(app.ParamPath() + QStringLiteral("/inside")));
    EXPECT_FALSE(app.Start());
    EXPECT_TRUE(QFileInfo(app.ParamPath() + QStringLiteral("/inside")).isDir());
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("参数数据库“%1”是一个文件夹，不是数据库文件！\n"
                                         "请将该文件夹移走或改名后再启动本程序。")
                              .arg(app.ParamPath())});
}

TEST(Startup, NewFilesOfKilledStartsAreRemovedWhileNoProgramMakesOne) {
    // Whether the start finds a parameter database or makes one, it clears what others left,
    // unless a program makes one now: it holds the database's lock, which every machine sharing
    // the folder sees, whatever its process number means on this machine.
    for (const bool found : {false, true}) {
        for (const bool making : {false, true}) {
            SCOPED_TRACE(found ? "a parameter database is there" : "the first start");
            SCOPED_TRACE(making ? "another program makes one" : "no program makes one");
            ShellTestApp app;
            if (found) PutParam(app.ParamPath(), 7, 1, QStringLiteral("x"));
            const QString dead = app.ParamPath() + QStringLiteral(".999999999.new");
            const QString deadJournal =
                app.ParamPath() + QStringLiteral(".999999998.0a1b2c3d.new-journal");
            const QString another = app.ParamPath() + QStringLiteral(".1.new");
            const QString other = app.ParamPath() + QStringLiteral(".x.new");
            const QStringList left = {dead, dead + QStringLiteral("-journal"), deadJournal, another,
                                      another + QStringLiteral("-journal")};
            for (const QString& path : left + QStringList{other}) {
                QFile file(path);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
            platform::io::FileUseLock lock;
            if (making) {
                ASSERT_EQ(lock.Lock(app.ParamPath(), platform::io::FileUseLock::Shared),
                          platform::io::FileUseLock::Locked);
            }
            ASSERT_TRUE(app.Start());
            for (const QString& path : left)
                EXPECT_EQ(QFileInfo::exists(path), making) << path.toStdString();
            EXPECT_TRUE(QFileInfo::exists(other));
        }
    }
}

// The rename that gives the built parameter database its name, refused by the system: the disk
// full, an I/O error, the name taken at that moment, an operation the file system does not
// permit. Nothing is left under the name (an empty file there would end every later start), the
// start ends saying why, and the next start makes it. The same in a folder whose file system has
// neither the no-replace rename nor hard links, where the file takes its name by a plain rename.
TEST(Startup, AParameterDatabaseWhoseRenameTheSystemRefusesLeavesNothing) {
    using platform::db::DbError;
    const struct {
        int error;
        DbError told;
    } cases[] = {{ENOSPC, DbError::DiskFull},
                 {EIO, DbError::IoError},
                 {EEXIST, DbError::Other},
                 {EPERM, DbError::Other}};
    for (const unsigned lacks : {0u, FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(lacks ? "a share" : "a local disk");
            SCOPED_TRACE(std::strerror(c.error));
            ShellTestApp app;
            platform::app::ScriptedMessages messages;
            FailingDisk disk;
            disk.Lack(lacks);
            disk.FailRenameAt(1, c.error);
            EXPECT_EQ(OpenOrCreateParamDatabase(app.ParamPath()), nullptr);
            EXPECT_TRUE(disk.RenameFailed());
            disk.RoomAgain();
            EXPECT_FALSE(NameExists(app.ParamPath()));
            EXPECT_EQ(QFileInfo(app.ParamPath())
                          .absoluteDir()
                          .entryList({QStringLiteral("kavo.PST*")}, QDir::Files | QDir::System),
                      QStringList());
            ASSERT_EQ(messages.Texts().size(), 1);
            const QStringList lines = messages.Texts()[0].split(u'\n');
            EXPECT_EQ(lines[0], QStringLiteral("创建参数数据库“%1”失败！").arg(app.ParamPath()));
            ASSERT_GE(lines.size(), 3) << messages.Texts()[0].toStdString();
            EXPECT_EQ(lines[1], platform::db::EngineErrorSentence(c.told));
            EXPECT_TRUE(lines[2].endsWith(qt_error_string(c.error))) << lines[2].toStdString();

            messages.Clear();
            EXPECT_NE(OpenOrCreateParamDatabase(app.ParamPath()), nullptr);
            EXPECT_TRUE(messages.Texts().isEmpty());
        }
    }
}

// Two programs start at once without a parameter database. This program's build is widened: as
// the engine opens the file it builds, the other one makes the database and writes into it. When
// this program comes to give the database its name, it finds the name taken and uses the
// database that is there.
TEST(Startup, TwoProgramsStartingAtOnceUseTheFirstParameterDatabase) {
    ShellTestApp app;
    platform::app::ScriptedMessages messages;
    FailingDisk disk;
    int others = 0;
    disk.BeforeLookUp([&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (!name.startsWith(QFileInfo(app.ParamPath()).fileName() + u'.') ||
            !name.endsWith(QStringLiteral(".new")) || others > 0)
            return;
        ++others;
        PutParam(app.ParamPath(), 7, 1, QStringLiteral("the first program's"));
    });
    const std::unique_ptr<platform::db::Database> database =
        OpenOrCreateParamDatabase(app.ParamPath());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(others, 1);
    EXPECT_EQ(CParamRow(database.get()).GetValueText(7, 1), QStringLiteral("the first program's"));
    database->Close();
    EXPECT_EQ(QFileInfo(app.ParamPath())
                  .absoluteDir()
                  .entryList({QStringLiteral("kavo.PST*")}, QDir::Files | QDir::System),
              QStringList{QStringLiteral("kavo.PST")});
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// Two programs start at once and find the parameter database damaged, in a folder whose file
// system has neither the no-replace rename nor hard links. The other one starts as this one is
// about to rename the damaged file aside, the free name chosen: it waits for the naming lock, and
// then finds nothing damaged left to set aside. The damaged file is kept once, under the name this
// program's message gives, both programs use one new parameter database, and no program renames a
// file over another's.
TEST(Startup, TwoProgramsFindingTheParameterFileDamagedSetItAsideOnce) {
    ShellTestApp app;
    platform::app::ScriptedMessages messages;
    FailingDisk share;
    share.Lack(FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks);
    const QString path = app.ParamPath();
    const QByteArray damaged("not a database");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    const QString lockFile = platform::io::FileUseLock::LockFilePath(path);
    {
        platform::io::FileUseLock naming;
        ASSERT_EQ(naming.Lock(path, platform::io::FileUseLock::Naming),
                  platform::io::FileUseLock::Locked);
        ASSERT_TRUE(LockListedOn(lockFile)) << "the kernel lists no locks in /proc/locks";
    }
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::unique_ptr<platform::db::Database> theirs;
    std::thread other;
    share.BeforeRename([&](const QString& from, const QString&) {
        if (from != path || started.exchange(true)) return;
        other = std::thread([&] {
            theirs = OpenOrCreateParamDatabase(path);
            done = true;
        });
        EXPECT_TRUE(WaitUntil([&] { return done || SomeoneWaitsForLockOn(lockFile); }));
    });
    // Both programs choose the name in the same second.
    platform::io::SetNowForTests(QDateTime(QDate(2008, 1, 10), QTime(9, 30)));
    const std::unique_ptr<platform::db::Database> mine = OpenOrCreateParamDatabase(path);
    if (other.joinable()) other.join();
    platform::io::SetNowForTests(QDateTime());
    ASSERT_TRUE(started);

    const QDir folder = QFileInfo(path).absoluteDir();
    const QString aside = folder.filePath(QStringLiteral("kavo.PST.20080110093000.bad"));
    EXPECT_EQ(folder.entryList({QStringLiteral("kavo.PST*")}, QDir::Files | QDir::System),
              (QStringList{QStringLiteral("kavo.PST"), QFileInfo(aside).fileName()}));
    EXPECT_EQ(FileBytes(aside), damaged);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("参数数据库“%1”已损坏，不能使用。\n它已改名为“%2”保存，"
                                         "系统新建了一个参数数据库。")
                              .arg(path, aside)});
    ASSERT_NE(mine, nullptr);
    ASSERT_NE(theirs, nullptr);
    CParamRow row;
    row.Set(7, 1, QString(), QStringLiteral("written by this program"));
    CParamRow().InsertParam(row, mine.get(), platform::db::Database::FailOnError);
    EXPECT_EQ(CParamRow(theirs.get()).GetValueText(7, 1),
              QStringLiteral("written by this program"));
}

// Another program found the parameter database damaged as well and is setting it aside (it holds
// the naming lock) while this one starts: this one waits, looks at the file again once the lock
// is free, and uses the other program's new database. The damaged file is kept once, under the
// other program's name for it, and this program tells of nothing set aside.
TEST(Startup, AParameterFileAnotherProgramSetAsideMeanwhileIsUsedAndNotSetAsideAgain) {
    ShellTestApp app;
    platform::app::ScriptedMessages messages;
    const QString path = app.ParamPath();
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString theirs = folder.filePath(QStringLiteral("theirs.PST"));
    PutParam(theirs, 7, 1, QStringLiteral("the other program's"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    const QString theirAside = QStringLiteral("kavo.PST.20080110092959.bad");
    const QString lockFile = platform::io::FileUseLock::LockFilePath(path);
    {
        platform::io::FileUseLock naming;
        ASSERT_EQ(naming.Lock(path, platform::io::FileUseLock::Naming),
                  platform::io::FileUseLock::Locked);
        ASSERT_TRUE(LockListedOn(lockFile)) << "the kernel lists no locks in /proc/locks";
    }
    std::atomic<bool> locked{false};
    std::atomic<bool> done{false};
    std::thread other([&] {
        platform::io::FileUseLock naming;
        naming.WaitForLock(path, platform::io::FileUseLock::Naming);
        locked = true;
        EXPECT_TRUE(WaitUntil([&] { return done || SomeoneWaitsForLockOn(lockFile); }));
        EXPECT_TRUE(QFile::rename(path, folder.filePath(theirAside)));
        EXPECT_TRUE(QFile::rename(theirs, path));
    });
    EXPECT_TRUE(WaitUntil([&] { return bool(locked); }));
    std::unique_ptr<platform::db::Database> mine = OpenOrCreateParamDatabase(path);
    done = true;
    other.join();

    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(CParamRow(mine.get()).GetValueText(7, 1), QStringLiteral("the other program's"));
    mine.reset();
    EXPECT_EQ(folder.entryList({QStringLiteral("kavo.PST*")}, QDir::Files | QDir::System),
              (QStringList{QStringLiteral("kavo.PST"), theirAside}));
    EXPECT_EQ(FileBytes(folder.filePath(theirAside)), QByteArray("not a database"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
}

TEST(Startup, AParameterDatabaseTheDiskFailsToMakeIsNeitherUsedNorLeftBehind) {
    ShellTestApp app;
    platform::app::ScriptedMessages messages;
    FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
    const QDir folder = QFileInfo(app.ParamPath()).absoluteDir();
    std::unique_ptr<platform::db::Database> opened;
    int refused = 0;
    platform::db::test::FailEachCall(
        disk,
        [&] {
            opened.reset();
            QFile::remove(app.ParamPath());
            messages.Clear();
        },
        [&] { opened = OpenOrCreateParamDatabase(app.ParamPath()); },
        [&](FailingDisk::Fault fault) {
            if (opened) {
                EXPECT_TRUE(messages.Texts().isEmpty());
                EXPECT_TRUE(opened->IsIntact());
                EXPECT_TRUE(opened->HasTable(QStringLiteral("SysCsTab")));
            } else {
                ++refused;
                ASSERT_EQ(messages.Texts().size(), 1);
                const QStringList lines = messages.Texts()[0].split(u'\n');
                EXPECT_EQ(lines[0],
                          QStringLiteral("创建参数数据库“%1”失败！").arg(app.ParamPath()));
                // The cause follows, as the engine gave it.
                ASSERT_GE(lines.size(), 3) << messages.Texts()[0].toStdString();
                EXPECT_EQ(lines[1], platform::db::test::FaultSentence(fault));
                EXPECT_FALSE(QFileInfo::exists(app.ParamPath()));
            }
            EXPECT_EQ(folder.entryList({QStringLiteral("kavo.PST.*")}, QDir::Files), QStringList());
        },
        [] {});
    EXPECT_GT(refused, 0);
}

// The program's start and end as main() runs them (InitInstance with the login in the file
// dialog, then ExitInstance), the disk failing at each of their writes in turn, full and with an
// I/O error: no exception leaves the start or the end. The start goes on, the user told what the
// operation log misses, or ends in order saying what failed; the year's file stays whole.
TEST(Startup, ADiskThatFailsAtTheStartNeverAbortsTheStartNorTheEnd) {
    QTemporaryDir folder;
    const QString year = folder.filePath(QStringLiteral("账套/2007.kvd"));
    platform::app::ScriptedMessages messages;
    {
        // An earlier start made the set, its log and the parameter database.
        ShellTestApp maker(TestModules({1, 2, 3}), folder.path());
        ASSERT_TRUE(maker.Start());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(year).path()));
        MakeYearFile(maker, year, 2007);
        ASSERT_TRUE(
            maker.GetSession().Open(year, QStringLiteral("101"), false, QStringLiteral("kvd")));
        maker.GetSession().LoadRights();
        maker.LogStartOfWork(QStringLiteral("()"));
        maker.ExitInstance();
    }
    // Every run starts from the files as the earlier start left them.
    const QString log = QFileInfo(year).path() + QStringLiteral("/2007_kvd.slg");
    const QByteArray yearBytes = FileBytes(year);
    const QByteArray logBytes = FileBytes(log);
    QDir set(QFileInfo(year).path());
    // The files that keep rows the log did not take beside it, for the next program that opens it,
    // and their lock files.
    const auto held = [&] {
        return set.entryList({QStringLiteral("2007_kvd.slg.*.held")}, QDir::Files | QDir::Hidden);
    };
    const auto putBack = [&] {
        messages.Clear();
        ASSERT_TRUE(PutFileBack(year, yearBytes));
        ASSERT_TRUE(PutFileBack(log, logBytes));
        for (const QString& name : held()) set.remove(name);
        for (const QString& name : set.entryList({QStringLiteral(".2007_kvd.slg.*.held.lock")},
                                                 QDir::Files | QDir::Hidden))
            set.remove(name);
    };
    // The year's file whole, and the log where it was: a disk that fails its opening is no
    // reason to set it aside. Rows stay kept beside it only when the user was told so as the work
    // ended.
    const auto filesKept = [&](const QStringList& texts) {
        EXPECT_EQ(platform::db::test::WholeFileFaults(year), QString());
        QStringList beside = set.entryList({QStringLiteral("2007_kvd.slg.*")},
                                           QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : held()) beside.removeOne(name);
        EXPECT_EQ(beside, QStringList());
        EXPECT_EQ(!held().isEmpty(), std::any_of(texts.begin(), texts.end(),
                                                 [](const QString& text) {
                                                     return text.contains(QStringLiteral(
                                                         "这些操作已暂存在日志文件旁"));
                                                 }))
            << texts.join(u'|').toStdString();
    };
    FailingDisk disk;
    // Starts with the year's file on the command line, logs in as the file dialog offers, and
    // ends; whether the start went on.
    const auto startAndEnd = [&] {
        ShellTestApp app(TestModules({1, 2, 3}), folder.path());
        bool started = false;
        EXPECT_NO_THROW(WithModalDialog([&] { started = app.InitInstance({year}); },
                                        [](QWidget* dialog) {
                                            auto* operators = qobject_cast<QComboBox*>(
                                                Control(dialog, CQvzwFileDlg::kOperatorBox));
                                            ASSERT_NE(operators, nullptr) << "not the file dialog";
                                            if (operators->currentIndex() < 0)
                                                ClickListItem(operators, 0);
                                            ClickFileDialogOpen(dialog);
                                            if (dialog->isVisible()) dialog->close();
                                        }));
        // A note held back while a file was locked is shown once events run again.
        QCoreApplication::processEvents();
        if (started) {
            EXPECT_NO_THROW(EXPECT_EQ(app.ExitInstance(), 0));
        } else {
            EXPECT_TRUE(app.StartupFailed());
            EXPECT_NO_THROW(app.ExitInstance());
        }
        return started;
    };
    // Without a fault the start goes on and says nothing.
    ASSERT_TRUE(startAndEnd());
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    // Not FailEachCall: a full disk that fails the log at the start goes on failing the other
    // files to the end, whose messages (a window's place not saved) the run may show as well.
    disk.FailAt(0, FailingDisk::Fault::Full);
    putBack();
    ASSERT_TRUE(startAndEnd());
    const int calls = disk.Count();
    ASSERT_GT(calls, 0);
    int toldUnlogged = 0;
    for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError}) {
        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE(platform::db::test::FaultAtCall(fault, n, calls));
            putBack();
            disk.FailAt(n, fault);
            const bool wentOn = startAndEnd();
            const bool failed = disk.Failed();
            const bool onTheLog = platform::db::test::FellOnTheLog(disk);
            disk.RoomAgain();
            if (!failed) continue;
            const QStringList texts = messages.Texts();
            if (onTheLog) {
                EXPECT_TRUE(wentOn) << "a log the disk fails ended the start";
                // A fault that fell on a write the log undid anyway (the operator it already
                // holds) loses no row and is not told.
                if (std::any_of(texts.begin(), texts.end(), [](const QString& text) {
                        return text.startsWith(platform::db::test::kToldUnlogged);
                    }))
                    ++toldUnlogged;
            } else if (!wentOn) {
                EXPECT_FALSE(texts.isEmpty()) << "the start ended without a word";
            }
            filesKept(texts);
        }
    }
    EXPECT_GT(toldUnlogged, 0);
}

TEST(Startup, SavedModuleTabNamesOneOfTheTabsOrTabZero) {
    const struct {
        const char* value;  // null: no row
        int tab;
    } cases[] = {{nullptr, 0}, {"2", 2}, {"1", 1}, {"3", 0}, {"-1", 0}, {"x", 0}};
    for (const auto& c : cases) {
        ShellTestApp app;
        if (c.value) PutParam(app.ParamPath(), 1201, -2, QString::fromLatin1(c.value));
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.GetSavedModuleTab(3), c.tab) << (c.value ? c.value : "no row");
    }
}

TEST(Startup, IdentityAndModulesInRegistrationOrder) {
    QStringList events;
    std::vector<DataTypeFactory> factories;
    for (int moduleNo : {1, 2, 3})
        factories.push_back([moduleNo, &events] {
            events << QStringLiteral("create %1").arg(moduleNo);
            return std::make_unique<TestDataType>(moduleNo);
        });
    ShellTestApp app(std::move(factories));
    ASSERT_TRUE(app.Start());

    EXPECT_EQ(app.GetProductNo(), 7);
    EXPECT_EQ(app.GetVersionText(), QStringLiteral("A4.2标准"));
    EXPECT_EQ(app.GetDataFileExtension(), QStringLiteral("kvd"));
    EXPECT_EQ(app.GetDataFileTypeName(), QStringLiteral("Qelmar财务数据文件"));
    EXPECT_EQ(app.GetInternalName(), QStringLiteral("Kavo"));
    EXPECT_EQ(app.GetProductName(), QStringLiteral("Qelmar财务软件"));
    EXPECT_EQ(app.GetShortExtension(), QStringLiteral("KV"));

    // Each module is registered right after it is made, and listed once.
    EXPECT_EQ(events, (QStringList{"create 1", "create 2", "create 3"}));
    ASSERT_EQ(app.GetDataTypes().size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(app.GetDataTypes()[size_t(i)]->GetModuleNo(), i + 1);
    app.GetDataTypes()[0]->AddDocTemplate(nullptr);
    EXPECT_EQ(app.GetDataTypes().size(), 3u);
    EXPECT_EQ(FindDataType(2), app.GetDataTypes()[1]);
    EXPECT_EQ(FindDataType(4), nullptr);
}

TEST(Startup, StepsRunInOrderAndSelectTheSavedTab) {
    StartupApp app;
    PutParam(app.ParamPath(), 1201, -2, QStringLiteral("2"));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/data/set/2007.kvd")}));

    EXPECT_EQ(app.frame.steps,
              (QStringList{"frame 3", "show", "open /data/set/2007.kvd", "select 0", "select 2"}));
    EXPECT_EQ(GetCurrentDataType(), FindDataType(3));
}

TEST(Startup, EndsOnShellCommandsOtherThanOpenAndOnFailedLogin) {
    {
        StartupApp app;
        EXPECT_FALSE(app.InitInstance({QStringLiteral("/p"), QStringLiteral("2007.kvd")}));
        EXPECT_EQ(app.frame.steps, QStringList{"frame 3"});
    }
    {
        StartupApp app;
        app.loginSucceeds = false;
        EXPECT_FALSE(app.InitInstance({}));
        EXPECT_EQ(app.frame.steps, (QStringList{"frame 3", "show", "open "}));
    }
}

}  // namespace
