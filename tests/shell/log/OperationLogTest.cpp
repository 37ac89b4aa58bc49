// The operation log: tasks and start and end of work at login, log rows and their notes, an
// unusable log file, and the log viewer's queries.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/files/FileRename.h"
#include "platform/app/MessageCodes.h"
#include "platform/db/EngineErrorText.h"
#include "platform/io/Clock.h"
#include "platform/io/FileUseLock.h"
#include "shell/log/LogQueries.h"
#include "shell/log/OperationLog.h"
#include "tests/shell/log/LogBusyWait.h"
#include "tests/shell/log/LogFileRows.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/LockWaiters.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/Waiting.h"

namespace {

using platform::db::Database;

int Count(const QString& logPath, const QString& table) {
    const std::unique_ptr<Database> database = Database::Open(logPath);
    return QuerySingleLong(*database, QStringLiteral("Select Count(*) From ") + table);
}

class OperationLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTime(8, 0);
        ASSERT_TRUE(app.Start());
        app.Module(1)->logOperations = {{7, QStringLiteral("分录模板变量表")}};
        MakeYearFile(app, YearPath(2007), 2007);
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    void SetTime(int hour, int minute) {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(hour, minute, 5)));
    }
    QString YearPath(int year) const { return app.Folder() + QStringLiteral("/%1.kvd").arg(year); }
    QString LogPath(int year) const {
        return app.Folder() + QStringLiteral("/%1_kvd.slg").arg(year);
    }
    // What stands beside the 2007 log under names of its own (builds, logs set aside, the files
    // that keep rows waiting for it), links too.
    QStringList BesideTheLog() const {
        return QDir(app.Folder())
            .entryList({QStringLiteral("2007_kvd.slg.*")},
                       QDir::Files | QDir::Hidden | QDir::System);
    }
    // The files beside the 2007 log that keep rows waiting for it.
    QStringList HeldBesideTheLog() const {
        return QDir(app.Folder())
            .entryList({QStringLiteral("2007_kvd.slg.*.held")},
                       QDir::Files | QDir::Hidden | QDir::System);
    }
    // The program said, and only that, that it cannot go on without the 2007 log, and why: the
    // sentence of the cause follows, then the engine's or the system's words.
    void ExpectEndedForTheLog(const QString& causeSentence) {
        EXPECT_EQ(app.GetLogDatabase(), nullptr);
        EXPECT_EQ(app.endedWith, std::vector<int>{1});
        ASSERT_EQ(messages.Texts().size(), 1);
        const QStringList lines = messages.Texts()[0].split(u'\n');
        EXPECT_EQ(lines[0], QStringLiteral("无法打开或建立日志文件“%1”，程序将结束！")
                                .arg(QDir::toNativeSeparators(LogPath(2007))));
        ASSERT_GE(lines.size(), 3) << messages.Texts()[0].toStdString();
        EXPECT_EQ(lines[1], causeSentence);
    }

    // Logs the operator in to the file, as opening a year data file does.
    void Login(const QString& path, const QString& operatorNo) {
        CDataFileSession& session = app.GetSession();
        const QString previous = session.GetOperatorText();
        ASSERT_TRUE(session.Open(path, operatorNo, true, QStringLiteral("kvd")));
        session.LoadRights();
        app.LogStartOfWork(previous);
    }

    ShellTestApp app{TestModules({1, 2, 3})};
    platform::app::ScriptedMessages messages;
};

TEST_F(OperationLogTest, FirstLoginStartsATask) {
    Login(YearPath(2007), QStringLiteral("101"));

    ASSERT_TRUE(QFile::exists(LogPath(2007)));
    EXPECT_EQ(LogRows(LogPath(2007)), (std::vector<LogRow>{{1, "管理员(101)", "20070315080005", 0,
                                                            "操作员：管理员(101) 开始工作"}}));
    const std::unique_ptr<Database> log = Database::Open(LogPath(2007));
    CLogEntry task;
    ASSERT_TRUE(LoadLogTask(1, task, *log));
    EXPECT_EQ(task.sT1, QStringLiteral("20070315080005"));
    EXPECT_EQ(task.sT2, task.sT1);
    EXPECT_EQ(task, app.GetLogTask());
    CTextArray operators;
    EXPECT_EQ(LoadLogOperators(operators, *log), 1);
    EXPECT_EQ(operators.GetAt(0), QStringLiteral("管理员(101)"));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(OperationLogTest, ChangingOperatorEndsOneAndStartsTheOther) {
    Login(YearPath(2007), QStringLiteral("101"));
    SetTime(9, 0);
    Login(YearPath(2007), QStringLiteral("101"));
    EXPECT_EQ(LogRows(LogPath(2007)).size(), 1u);

    // An unknown number logs in the default operator, and the log says so.
    Login(YearPath(2007), QStringLiteral("109"));
    EXPECT_EQ(LogRows(LogPath(2007)),
              (std::vector<LogRow>{
                  {1, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {1, "管理员(101)", "20070315090005", 0, "操作员：管理员(101) 结束工作"},
                  {1, "×××(102)", "20070315090005", 0, "操作员：×××(102) 开始工作"}}));
    EXPECT_EQ(Count(LogPath(2007), QStringLiteral("QvTask")), 1);
    EXPECT_EQ(Count(LogPath(2007), QStringLiteral("QvLogOp")), 2);
}

TEST_F(OperationLogTest, AnotherYearEndsTheTaskAndContinuesItInTheNewLog) {
    MakeYearFile(app, YearPath(2008), 2008);
    Login(YearPath(2007), QStringLiteral("101"));
    SetTime(10, 30);
    Login(YearPath(2008), QStringLiteral("101"));

    const std::unique_ptr<Database> oldLog = Database::Open(LogPath(2007));
    CLogEntry oldTask;
    ASSERT_TRUE(LoadLogTask(1, oldTask, *oldLog));
    EXPECT_EQ(oldTask.sT2, QStringLiteral("20070315103005"));
    EXPECT_EQ(LogRows(LogPath(2007)).back(),
              (LogRow{1, "管理员(101)", "20070315103005", 1, "操作员：管理员(101) 结束工作"}));

    const std::unique_ptr<Database> newLog = Database::Open(LogPath(2008));
    CLogEntry newTask;
    ASSERT_TRUE(LoadLogTask(1, newTask, *newLog));
    EXPECT_EQ(newTask.nThreadID, oldTask.nThreadID);
    EXPECT_EQ(newTask.sT1, oldTask.sT1);
    EXPECT_EQ(LogRows(LogPath(2008)).size(), 1u);

    // The end of work at exit closes the task in the new log.
    SetTime(17, 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(LogRows(LogPath(2008)).back(),
              (LogRow{1, "管理员(101)", "20070315170005", 1, "操作员：管理员(101) 结束工作"}));
    EXPECT_EQ(app.GetLogDatabase(), nullptr);
    EXPECT_EQ(app.GetDataFileDatabase(), nullptr);
}

TEST_F(OperationLogTest, SwitchedOffNothingIsLogged) {
    app.SetLogSwitch(false);
    Login(YearPath(2007), QStringLiteral("101"));
    WriteLogRow(0, 3, QString());
    EXPECT_FALSE(app.OpenLogDatabase());
    EXPECT_FALSE(QFile::exists(LogPath(2007)));
}

TEST_F(OperationLogTest, NotesNameTheOperationOrAreCutAtACharacter) {
    Login(YearPath(2007), QStringLiteral("101"));
    const QString han(115, QChar(0x6C49));  // 230 GBK bytes
    const struct {
        int code;
        QString note;
        QString stored;
    } cases[] = {
        {3, QString(), QStringLiteral("口令更改")},
        {107, QString(), QStringLiteral("分录模板变量表")},
        {9907, QString(), QString()},
        {13, han, han},
        {13, han + QStringLiteral("b"), han + QStringLiteral("...")},
        {13, QStringLiteral("a") + han,
         QStringLiteral("a") + han.left(114) + QStringLiteral("...")},
    };
    for (const auto& c : cases) {
        WriteLogRow(c.code, c.note);
        const LogRow row = LogRows(LogPath(2007)).back();
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.note, c.stored) << c.code;
    }
    WriteLogRow(0, 2, QStringLiteral("O'Brien 修改"));
    EXPECT_EQ(LogRows(LogPath(2007)).back().note, QStringLiteral("O'Brien 修改"));
}

// A row the log file cannot take (a full disk, an I/O error) waits, and the operation it reports
// stands: no error leaves the call. The user is told of the first row that waits, with its note,
// the log file and why, and of none after it until the rows are written; while the year file is
// inside a transaction the note waits until the command is over. The rows that wait go into the
// log with the next row it takes, before it. A statement the log refuses is a fault of the
// program and goes on to its handler.
TEST_F(OperationLogTest, ARowTheLogFileCannotTakeWaitsForTheNextAndIsToldOnce) {
    using platform::db::test::FailingDisk;
    Login(YearPath(2007), QStringLiteral("101"));
    FailingDisk disk;
    const auto notes = [&] {
        QStringList all;
        for (const LogRow& row : LogRows(LogPath(2007))) all << row.note;
        return all;
    };
    const struct {
        const char* note;
        int fault;  // 0 none, 1 a full disk, 2 an I/O error
        bool told;
        bool held;  // written inside a transaction of the year file
    } rows[] = {
        {"删除凭证：03_0006", 1, true, false},
        {"复核：03_0001", 2, false, false},
        {"复核：03_0002", 0, false, false},
        {"删除凭证：03_0007", 2, true, true},
    };
    Database& year = *app.GetDataFileDatabase();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.note);
        const QString note = QString::fromUtf8(row.note);
        messages.Clear();
        if (row.held) year.BeginTrans();
        disk.FailAt(row.fault == 0 ? 0 : 1,
                    row.fault == 1 ? FailingDisk::Fault::Full : FailingDisk::Fault::IoError);
        EXPECT_NO_THROW(WriteLogRow(1, 5, note));
        EXPECT_EQ(disk.Failed(), row.fault != 0);
        disk.RoomAgain();
        EXPECT_EQ(notes().contains(note), row.fault == 0);
        if (row.held) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << "told while the year file is held";
            year.CommitTrans();
            if (row.told) QTRY_COMPARE(messages.Texts().size(), 1);
        }
        if (!row.told) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
            continue;
        }
        ASSERT_EQ(messages.Texts().size(), 1);
        const QString told = messages.Texts().front();
        EXPECT_TRUE(told.startsWith(QStringLiteral("操作已经完成，但没有记入操作日志：\n") + note))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(LogPath(2007)))) << told.toStdString();
        EXPECT_EQ(told.contains(QStringLiteral("磁盘空间不够！")), row.fault == 1);
        EXPECT_EQ(messages.Shown().front().icon, platform::app::MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(notes(), (QStringList{"操作员：管理员(101) 开始工作", "删除凭证：03_0006",
                                    "复核：03_0001", "复核：03_0002"}));
    messages.Clear();
    WriteLogRow(1, 5, QStringLiteral("复核：03_0004"));
    EXPECT_EQ(notes().mid(4), (QStringList{"删除凭证：03_0007", "复核：03_0004"}));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();

    app.GetLogDatabase()->Execute(
        QStringLiteral("Create Trigger Refused Before Insert On QvLog "
                       "Begin Select Raise(Abort, 'refused'); End"));
    messages.Clear();
    EXPECT_THROW(WriteLogRow(1, 5, QStringLiteral("复核：03_0003")), platform::db::DbException);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

// An unusable log is kept under a name of its own, on a local disk as in a folder whose file
// system has neither the no-replace rename nor hard links (the shared folder of a virtual
// machine), and work goes on in a new one.
TEST_F(OperationLogTest, UnusableLogIsKeptAsideAndANewOneStarted) {
    using platform::db::test::FailingDisk;
    FailingDisk disk;
    for (const unsigned lacks : {0u, FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks}) {
        SCOPED_TRACE(lacks ? "a share" : "a local disk");
        disk.Lack(lacks);
        app.CloseLogDatabase();
        for (const QString& name : BesideTheLog()) QFile::remove(app.Folder() + u'/' + name);
        messages.Clear();
        QFile damaged(LogPath(2007));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("damaged log");
        damaged.close();

        Login(YearPath(2007), QStringLiteral("101"));

        EXPECT_EQ(LogRows(LogPath(2007)).size(), 1u);
        const QStringList aside =
            QDir(app.Folder()).entryList({QStringLiteral("2007_kvd.slg.*.bad")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(app.Folder() + u'/' + aside.front());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("damaged log"));
        ASSERT_EQ(messages.Texts().size(), 1);
        EXPECT_TRUE(messages.Texts().front().contains(aside.front()));
        EXPECT_TRUE(app.endedWith.empty());
    }
}

// Another program found the log damaged as well and is setting it aside (it holds the naming
// lock) while this one logs in: this one waits, looks at the log again once the lock is free,
// finds the other program's new log and writes into it. The damaged log is kept once, under the
// other program's name for it, and this program tells of nothing set aside.
TEST_F(OperationLogTest, ALogAnotherProgramSetAsideMeanwhileIsUsedAndNotSetAsideAgain) {
    Login(YearPath(2007), QStringLiteral("101"));
    app.CloseLogDatabase();
    const QString theirs = app.Folder() + QStringLiteral("/theirs.slg");
    ASSERT_TRUE(QFile::copy(LogPath(2007), theirs));
    {
        QFile damaged(LogPath(2007));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("damaged log");
    }
    messages.Clear();
    const QString theirAside = QStringLiteral("2007_kvd.slg.20070315080004.bad");
    const QString lockFile = platform::io::FileUseLock::LockFilePath(LogPath(2007));
    {
        platform::io::FileUseLock naming;
        ASSERT_EQ(naming.Lock(LogPath(2007), platform::io::FileUseLock::Naming),
                  platform::io::FileUseLock::Locked);
        ASSERT_TRUE(LockListedOn(lockFile)) << "the kernel lists no locks in /proc/locks";
    }
    std::atomic<bool> locked{false};
    std::atomic<bool> done{false};
    std::thread other([&] {
        platform::io::FileUseLock naming;
        naming.WaitForLock(LogPath(2007), platform::io::FileUseLock::Naming);
        locked = true;
        EXPECT_TRUE(WaitUntil([&] { return done || SomeoneWaitsForLockOn(lockFile); }));
        EXPECT_TRUE(QFile::rename(LogPath(2007), app.Folder() + u'/' + theirAside));
        EXPECT_TRUE(QFile::rename(theirs, LogPath(2007)));
    });
    EXPECT_TRUE(WaitUntil([&] { return bool(locked); }));
    Login(YearPath(2007), QStringLiteral("102"));
    done = true;
    other.join();

    EXPECT_EQ(BesideTheLog(), QStringList{theirAside});
    EXPECT_EQ(FileBytes(app.Folder() + u'/' + theirAside), QByteArray("damaged log"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
    // The other program's log with this program's start of work after its own row.
    EXPECT_EQ(LogRows(LogPath(2007)),
              (std::vector<LogRow>{
                  {1, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {1, "×××(102)", "20070315080005", 0, "操作员：×××(102) 开始工作"}}));
    EXPECT_TRUE(app.endedWith.empty());
}

TEST_F(OperationLogTest, NoLogAtAllEndsTheProgramWithAMessage) {
    CDataFileSession& session = app.GetSession();
    ASSERT_TRUE(session.Open(YearPath(2007), QStringLiteral("101"), false, QStringLiteral("kvd")));
    // The folder goes away under the open file: no log can be made there.
    ASSERT_TRUE(QDir(app.Folder()).removeRecursively());

    app.LogStartOfWork(QStringLiteral("()"));

    EXPECT_EQ(app.endedWith, std::vector<int>{1});
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().front().startsWith(QStringLiteral("无法打开或建立日志文件")));
    EXPECT_EQ(app.GetLogDatabase(), nullptr);
}

// Every write of making a new log, its close included, failed in turn: the log takes its name
// only whole, or the program says that it cannot go on and why; nothing of the build is left.
TEST_F(OperationLogTest, ALogTheDiskFailsToMakeIsToldWithItsCauseAndLeavesNothing) {
    using platform::db::test::FailingDisk;
    CDataFileSession& session = app.GetSession();
    ASSERT_TRUE(session.Open(YearPath(2007), QStringLiteral("101"), false, QStringLiteral("kvd")));
    const QDir folder(app.Folder());
    // What a build of the log left beside it. The rows a failed write left waiting are kept
    // beside the log in a file of their own, no part of a build; they go into the next log made.
    const auto leftByBuilds = [&] {
        QStringList left =
            folder.entryList({QStringLiteral("2007_kvd.slg.*")}, QDir::Files | QDir::Hidden);
        for (const QString& held : HeldBesideTheLog()) left.removeOne(held);
        return left;
    };
    FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
    int told = 0;
    platform::db::test::FailEachCall(
        disk,
        [&] {
            app.CloseLogDatabase();
            QFile::remove(LogPath(2007));
            QFile::remove(LogPath(2007) + QStringLiteral("-journal"));
            messages.Clear();
            app.endedWith.clear();
        },
        [&] {
            // A row the new log refuses is the rows' matter (ARowTheLogFileCannotTake...), not
            // the making of the file: it goes on to the handler of the login.
            try {
                app.LogStartOfWork(QStringLiteral("()"));
            } catch (const platform::db::DbException&) {
            }
        },
        [&](FailingDisk::Fault fault) {
            EXPECT_EQ(leftByBuilds(), QStringList());
            if (app.endedWith.empty()) {
                // Only a journal the close could not remove, emptied, is no loss: the close
                // removes it itself.
                EXPECT_TRUE(disk.FailedRemoval()) << "a fault of the build was not told";
                EXPECT_EQ(platform::db::test::WholeFileFaults(LogPath(2007)), QString());
                return;
            }
            ++told;
            EXPECT_FALSE(QFileInfo::exists(LogPath(2007)));
            // The cause follows, as the engine gave it.
            ExpectEndedForTheLog(platform::db::test::FaultSentence(fault));
        },
        [&] {
            EXPECT_EQ(leftByBuilds(), QStringList());
            EXPECT_EQ(platform::db::test::WholeFileFaults(LogPath(2007)), QString());
            EXPECT_TRUE(app.endedWith.empty());
        });
    EXPECT_GT(told, 0);
}

// What programs left making the log goes at a login while no program makes it. A program that
// makes it holds the log's lock, which every machine sharing the folder sees: while one does, all
// of it stays, whatever its process number means on this machine.
TEST_F(OperationLogTest, WhatProgramsLeftMakingALogGoesOnlyWhileNoneMakesIt) {
    const QString dead = LogPath(2007) + QStringLiteral(".999999999.new");
    // Process 1 of another machine, which this one cannot ask.
    const QString another = LogPath(2007) + QStringLiteral(".1.0a1b2c3d.new");
    const QStringList left = {dead, dead + QStringLiteral("-journal"), another,
                              another + QStringLiteral("-journal")};
    for (const QString& path : left) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        platform::io::FileUseLock making;
        ASSERT_EQ(making.Lock(LogPath(2007), platform::io::FileUseLock::Shared),
                  platform::io::FileUseLock::Locked);
        Login(YearPath(2007), QStringLiteral("101"));
        for (const QString& path : left) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_EQ(LogRows(LogPath(2007)).size(), 1u);
    }
    ASSERT_TRUE(app.OpenLogDatabase());
    for (const QString& path : left) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(LogRows(LogPath(2007)).size(), 1u);
}

// The rename that gives the built log its name, refused by the system: the disk full, an I/O
// error, the name taken at that moment, an operation the file system does not permit. Nothing is
// left under the log's name (an empty file there would end every later start), the program says
// why it cannot go on, and the next start makes the log. The same in a folder whose file system
// has neither the no-replace rename nor hard links (the shared folder of a virtual machine), where
// the log takes its name by a plain rename.
TEST_F(OperationLogTest, ALogWhoseRenameTheSystemRefusesLeavesNothingAndIsMadeNextTime) {
    using platform::db::DbError;
    using platform::db::test::FailingDisk;
    CDataFileSession& session = app.GetSession();
    ASSERT_TRUE(session.Open(YearPath(2007), QStringLiteral("101"), false, QStringLiteral("kvd")));
    const struct {
        int error;
        DbError told;
    } cases[] = {
        {ENOSPC, DbError::DiskFull},
        {EIO, DbError::IoError},
        // Nothing under the name that was taken: no log to use.
        {EEXIST, DbError::CannotOpen},
        // Not a read-only folder: the system's words say what it refused.
        {EPERM, DbError::Other},
    };
    FailingDisk disk;
    for (const unsigned lacks : {0u, FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks}) {
        SCOPED_TRACE(lacks ? "a share" : "a local disk");
        disk.Lack(lacks);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::strerror(c.error));
            app.CloseLogDatabase();
            QFile::remove(LogPath(2007));
            messages.Clear();
            app.endedWith.clear();
            disk.FailRenameAt(1, c.error);
            app.LogStartOfWork(QStringLiteral("()"));
            EXPECT_TRUE(disk.RenameFailed());
            disk.RoomAgain();
            EXPECT_FALSE(NameExists(LogPath(2007)));
            EXPECT_EQ(BesideTheLog(), QStringList());
            ExpectEndedForTheLog(platform::db::EngineErrorSentence(c.told));
            if (c.error != EEXIST && !messages.Texts().isEmpty()) {
                EXPECT_TRUE(messages.Texts()[0].endsWith(qt_error_string(c.error)))
                    << messages.Texts()[0].toStdString();
            }

            messages.Clear();
            app.endedWith.clear();
            app.LogStartOfWork(QStringLiteral("()"));
            EXPECT_TRUE(app.endedWith.empty());
            EXPECT_EQ(LogRows(LogPath(2007)).size(), 1u);
            EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
        }
    }
}

// Two programs make the same log at once. This program's build is widened: as the engine opens
// the file it builds, another program (a process of its own) makes the log and works in it. When
// this program comes to give the log its name, it finds the name taken; its build goes and it
// works in the log that is there, with the other program's rows.
TEST_F(OperationLogTest, TwoProgramsMakingTheSameLogKeepEachOthersRows) {
    using platform::db::test::FailingDisk;
    FailingDisk disk;
    int others = 0;
    disk.BeforeLookUp([&](const QString& path) {
        const QString name = QFileInfo(path).fileName();
        if (!name.startsWith(QFileInfo(LogPath(2007)).fileName() + u'.') ||
            !name.endsWith(QStringLiteral(".new")) || others > 0)
            return;
        ++others;
        QProcess other;
        other.start(
            QCoreApplication::applicationDirPath() + QStringLiteral("/shell_archive_kill_child"),
            {QStringLiteral("login"), YearPath(2007)});
        ASSERT_TRUE(other.waitForStarted());
        ASSERT_TRUE(other.waitForFinished(120000));
        EXPECT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
    });
    Login(YearPath(2007), QStringLiteral("101"));
    EXPECT_EQ(others, 1);
    const std::vector<LogRow> rows = LogRows(LogPath(2007));
    ASSERT_EQ(rows.size(), 3u);
    // The other program's start and end of work, then this one's start under a task of its own.
    EXPECT_EQ(rows[0].task, 1);
    EXPECT_EQ(rows[0].note, QStringLiteral("操作员：管理员(101) 开始工作"));
    EXPECT_EQ(rows[1].code, 1);
    EXPECT_EQ(rows[2].task, 2);
    EXPECT_EQ(rows[2].note, QStringLiteral("操作员：管理员(101) 开始工作"));
    EXPECT_EQ(rows[2].time, QStringLiteral("20070315080005"));
    EXPECT_EQ(Count(LogPath(2007), QStringLiteral("QvTask")), 2);
    EXPECT_EQ(BesideTheLog(), QStringList());
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
}

// A log that another program keeps busy (it holds the log locked longer than a write waits) is in
// use, not unusable: it is never renamed away under its writer. The login goes on, the user is
// told that the start of work is not in the log, and the rows are written once the other program
// lets go, the start of work first, as the operator and the time were when it happened.
TEST_F(OperationLogTest, ABusyLogIsWrittenOnceItIsFreeAndNeverSetAside) {
    const LogBusyWait wait(200);
    Login(YearPath(2007), QStringLiteral("101"));
    app.CloseLogDatabase();
    OtherProgram other(LogPath(2007));
    ASSERT_TRUE(
        other.Run("BEGIN EXCLUSIVE; INSERT INTO QvLog(nTask,sOp,sT,nTaskID,sNote) "
                  "VALUES(9,'其他(109)','20070315075900',13,'另一个程序的操作')"));
    messages.Clear();
    Login(YearPath(2007), QStringLiteral("102"));
    EXPECT_TRUE(app.endedWith.empty());
    // Only the file that keeps the rows waiting for the log is beside it.
    EXPECT_EQ(HeldBesideTheLog().size(), 1u);
    EXPECT_EQ(BesideTheLog(), HeldBesideTheLog());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(
        QStringLiteral("操作已经完成，但没有记入操作日志：\n操作员：×××(102) 开始工作")))
        << messages.Texts()[0].toStdString();

    ASSERT_TRUE(other.Run("COMMIT"));
    SetTime(9, 0);
    WriteLogRow(0, 3, QString());
    const std::vector<LogRow> rows = LogRows(LogPath(2007));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].note, QStringLiteral("操作员：管理员(101) 开始工作"));
    EXPECT_EQ(rows[1].note, QStringLiteral("另一个程序的操作"));
    EXPECT_EQ(rows[2], (LogRow{1, "×××(102)", "20070315080005", 0, "操作员：×××(102) 开始工作"}));
    EXPECT_EQ(rows[3], (LogRow{1, "×××(102)", "20070315090005", 3, "口令更改"}));
    EXPECT_EQ(Count(LogPath(2007), QStringLiteral("QvLogOp")), 2);
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(BesideTheLog(), QStringList());
}

// Rows the busy log cannot take are promised to the log only as far as the disk keeps them beside
// it: where it refuses them, the user is told that they are written only if the log takes them
// before this program's work ends, and lost if the program is killed, also when he was told
// before that they would be written. Rows kept later, the disk having room again, are all kept.
// A work that ends so leaves nothing to be written later.
TEST_F(OperationLogTest, RowsTheDiskCannotKeepAreNotPromisedBeyondTheRun) {
    using platform::db::test::FailingDisk;
    const LogBusyWait wait(50);
    Login(YearPath(2007), QStringLiteral("101"));
    FailingDisk disk;
    std::unique_ptr<OtherProgram> other;
    const QString kept = QStringLiteral(
        "日志文件可以写入时，这次和以后没有记入的操作将按发生的顺序补记；在此之前不再提示。");
    const QString unkept =
        QStringLiteral("本程序如果被意外终止，这些操作将会丢失。在此之前不再提示。");
    const struct {
        int minute;
        const char* note;
        bool busy;         // another program holds the log
        bool full;         // the disk refuses every write
        const char* told;  // what the note the row brings ends with; null for none
        size_t held;       // files that keep rows beside the log
    } rows[] = {
        {10, "复核：03_0001", true, true, "unkept", 0},
        {20, "复核：03_0002", true, false, nullptr, 1},
        {30, "复核：03_0003", false, false, nullptr, 0},
        {40, "复核：03_0004", true, false, "kept", 1},
        {50, "复核：03_0005", true, true, "unkept", 1},
        {55, "复核：03_0006", true, true, nullptr, 1},
        {59, "复核：03_0007", false, false, nullptr, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.note);
        SetTime(8, row.minute);
        if (row.busy && !other) {
            other = std::make_unique<OtherProgram>(LogPath(2007));
            ASSERT_TRUE(other->Run("BEGIN EXCLUSIVE"));
        } else if (!row.busy && other) {
            ASSERT_TRUE(other->Run("COMMIT"));
            other.reset();
        }
        disk.FailAt(row.full ? 1 : 0, FailingDisk::Fault::Full);
        messages.Clear();
        WriteLogRow(1, 5, QString::fromUtf8(row.note));
        disk.RoomAgain();
        if (!row.told) {
            EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'|').toStdString();
        } else {
            ASSERT_EQ(messages.Texts().size(), 1);
            const QString told = messages.Texts()[0];
            EXPECT_TRUE(told.startsWith(QStringLiteral("操作已经完成，但没有记入操作日志：\n") +
                                        QString::fromUtf8(row.note)))
                << told.toStdString();
            EXPECT_TRUE(told.endsWith(row.told == std::string("kept") ? kept : unkept))
                << told.toStdString();
            EXPECT_EQ(told.contains(QStringLiteral("磁盘空间不够！")), row.full);
        }
        EXPECT_EQ(HeldBesideTheLog().size(), row.held);
    }
    QStringList notes;
    for (const LogRow& row : LogRows(LogPath(2007))) notes << row.note;
    EXPECT_EQ(notes.mid(1),
              (QStringList{"复核：03_0001", "复核：03_0002", "复核：03_0003", "复核：03_0004",
                           "复核：03_0005", "复核：03_0006", "复核：03_0007"}));

    // The work ends while the log is busy and the disk refuses to keep its end: the rows kept
    // before are not written either, as the user is told.
    other = std::make_unique<OtherProgram>(LogPath(2007));
    ASSERT_TRUE(other->Run("BEGIN EXCLUSIVE"));
    SetTime(9, 0);
    WriteLogRow(1, 5, QStringLiteral("复核：03_0008"));
    EXPECT_EQ(HeldBesideTheLog().size(), 1u);
    messages.Clear();
    disk.FailAt(1, FailingDisk::Fault::Full);
    app.LogEndOfWork(QString());
    disk.RoomAgain();
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].contains(QStringLiteral("复核：03_0008\n")));
    EXPECT_TRUE(messages.Texts()[0].endsWith(QStringLiteral("工作已经结束，这些操作不再补记。")))
        << messages.Texts()[0].toStdString();
    EXPECT_EQ(HeldBesideTheLog(), QStringList());
    ASSERT_TRUE(other->Run("COMMIT"));
    EXPECT_EQ(LogRows(LogPath(2007)).size(), 8u);
}

TEST_F(OperationLogTest, ViewerQueries) {
    Login(YearPath(2007), QStringLiteral("101"));
    WriteLogRow(0, 13, QStringLiteral("打开文档：凭证"));
    const std::unique_ptr<Database> log = Database::Open(LogPath(2007));

    QString tasks;
    EXPECT_EQ(FindLogTasks(QString(), tasks, *log), -1);
    EXPECT_EQ(tasks, QStringLiteral("all"));
    EXPECT_EQ(FindLogTasks(QStringLiteral("sOp='nobody'"), tasks, *log), 0);
    EXPECT_EQ(tasks, QString());
    EXPECT_EQ(FindLogTasks(QStringLiteral("nTaskID>=0 And nTaskID<100"), tasks, *log), 2);
    EXPECT_EQ(tasks, QStringLiteral(" 1  1 "));

    // Lines of one time come with the higher operation code first.
    CLogLineArray lines;
    ASSERT_EQ(LoadLogLines(1, lines, *log), 2);
    EXPECT_EQ(lines[0].nTaskID, 13);
    EXPECT_EQ(lines[0].operationName, QStringLiteral("打开文档"));
    EXPECT_EQ(lines[1].operationName, QStringLiteral("操作员注册"));

    CLogEntryArray entries;
    EXPECT_EQ(LoadLogTasks(QStringLiteral("nTask=1"), entries, *log), 1);
    CTextArray computers;
    EXPECT_EQ(LoadLogComputers(computers, *log), 1);

    // A second run with the same operator text adds no operator row.
    AddLogOperator(QStringLiteral("管理员(101)"), *log);
    EXPECT_EQ(QuerySingleLong(*log, QStringLiteral("Select Count(*) From QvLogOp")), 1);

    DeleteLogTask(1, *log);
    EXPECT_EQ(QuerySingleLong(*log, QStringLiteral("Select Count(*) From QvLog")), 0);
    EXPECT_EQ(LoadLogTasks(QString(), entries, *log), 0);
}

}  // namespace
