// Another program (a process of its own) keeps the operation log locked while a person works: the
// start of work and the operations done meanwhile wait, each with its task, operator and time, and
// go into the log in the order they happened once the log is free; once the log was found busy an
// operation only tries it instead of waiting for it; the end of work waits for it once, and when
// it is still busy names the operations that went unlogged, with their times. The rows that wait
// are kept beside the log, so that the next program that opens it writes them, also when the
// program they belong to was killed, and only then.
//
// Waits are measured by the tries of the log's lock that the other program refused, never by the
// clock: a wait for a busy file tries it a number of times that depends only on its length.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <iterator>
#include <memory>

#include "core/data/SingleQueries.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/io/Clock.h"
#include "platform/io/FileUseLock.h"
#include "shell/app/SystemCommands.h"
#include "shell/login/QvzwFileDlg.h"
#include "tests/shell/log/LogBusyWait.h"
#include "tests/shell/log/LogFileRows.h"
#include "tests/shell/support/ShownMainFrame.h"
#include "tests/support/ComboDriving.h"
#include "tests/support/CommandDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/Waiting.h"

namespace {

using platform::app::IDOK;

// The first line of what the user is told of operations the log has not taken.
const QString kUnlogged = QStringLiteral("操作已经完成，但没有记入操作日志：\n");
// How long finding the log busy waits here: the other program holds it far longer.
constexpr int kFoundBusyWaitMs = 200;

class BusyLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTime(8, 0);
        ASSERT_TRUE(app.Start());
        MakeYearFile(app, YearPath(), 2007);
        main = ShowMainFrame(app);
    }
    void TearDown() override {
        disk.OnBusyLock(nullptr);
        if (holder) LetGo();
        platform::io::SetNowForTests(QDateTime());
    }

    static void SetTime(int hour, int minute) {
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(hour, minute, 5)));
    }
    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    QString LogPath() const { return app.Folder() + QStringLiteral("/2007_kvd.slg"); }

    static std::unique_ptr<QProcess> StartOtherProgram(const QString& operation,
                                                       const QString& yearPath) {
        auto other = std::make_unique<QProcess>();
        other->setProgram(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/shell_archive_kill_child"));
        other->setArguments({operation, yearPath});
        other->start();
        EXPECT_TRUE(other->waitForStarted(kEffectWaitMs));
        return other;
    }
    // The files beside the log that keep rows waiting for it.
    QStringList HeldBesideTheLog() const {
        return QDir(app.Folder())
            .entryList({QStringLiteral("2007_kvd.slg.*.held")}, QDir::Files | QDir::Hidden);
    }
    // How often the log's lock was refused to this program while the work ran: one try, and one
    // more after each pause of a wait for the busy log.
    int RefusedTries(const std::function<void()>& work) {
        int refused = 0;
        disk.OnBusyLock([&](const QString& path) {
            if (QFileInfo(path).fileName() == QFileInfo(LogPath()).fileName()) ++refused;
        });
        work();
        disk.OnBusyLock(nullptr);
        return refused;
    }

    // Another program starts work in the file and ends: the log is there, with its task 1.
    void AnotherProgramWorks() {
        const std::unique_ptr<QProcess> other =
            StartOtherProgram(QStringLiteral("login"), YearPath());
        ASSERT_TRUE(other->waitForFinished(kEffectWaitMs));
        EXPECT_EQ(other->exitCode(), 0) << other->readAllStandardError().toStdString();
    }
    // Another program locks the log against reading and writing, with a row of its own (task 9,
    // 08:10:00), until LetGo.
    void HoldTheLog() {
        holder = StartOtherProgram(QStringLiteral("holdlog"), YearPath());
        QTRY_VERIFY(holder->canReadLine() || holder->state() != QProcess::Running);
        ASSERT_EQ(holder->readLine(), QByteArray("go\n"))
            << holder->readAllStandardError().toStdString();
    }
    void LetGo() {
        holder->write("commit\n");
        ASSERT_TRUE(holder->waitForFinished(kEffectWaitMs));
        EXPECT_EQ(holder->exitCode(), 0);
        holder.reset();
    }

    // Answers the file dialog that opening the file or re-login shows: the operator chosen in its
    // drop-down list, the next login by this dialog again, and its Open button.
    static std::function<void(QWidget*)> FileDialog(const QString& operatorEntry) {
        return [=](QWidget* modal) {
            ASSERT_NE(qobject_cast<CQvzwFileDlg*>(modal), nullptr) << "not the file dialog";
            ASSERT_TRUE(ChooseInDropDown(
                qobject_cast<QComboBox*>(Control(modal, CQvzwFileDlg::kOperatorBox)),
                operatorEntry));
            if (qobject_cast<QCheckBox*>(Control(modal, CQvzwFileDlg::kUseLoginDialogBox))
                    ->isChecked())
                ClickRadio(modal, CQvzwFileDlg::kUseLoginDialogBox);
            ClickFileDialogOpen(modal);
            if (modal->isVisible()) {
                ADD_FAILURE() << "the file dialog stayed open";
                modal->close();
            }
        };
    }
    // Opens the year file as the command line names it.
    void Open(const QString& operatorEntry) {
        bool opened = false;
        WithModalDialog([&] { opened = app.OpenDataFile(YearPath()); }, FileDialog(operatorEntry));
        ASSERT_TRUE(opened);
    }
    // 文件 → 重新注册.
    void ReLogin(const QString& operatorEntry, const QString& operatorNo) {
        WithModalDialog([&] { ASSERT_TRUE(PressCommand(main, shell::ID_RELOGIN)); },
                        FileDialog(operatorEntry));
        ASSERT_EQ(app.GetSession().GetOperatorNo(), operatorNo);
    }
    // 系统 → 口令更改: the old password, then the new one twice; the row "操作员(…)设置口令".
    void ChangePassword(const QString& old, const QString& password) {
        WithModalDialog([&] { ASSERT_TRUE(PressCommand(main, shell::ID_PASSWORD)); },
                        [&](QWidget* dialog) {
                            TypeInto(dialog, 1005, old);
                            ClickButton(dialog, IDOK);
                            TypeInto(dialog, 1005, password);
                            TypeInto(dialog, 1006, password);
                            ClickButton(dialog, IDOK);
                            if (dialog->isVisible()) {
                                ADD_FAILURE() << "the password dialog stayed open";
                                dialog->close();
                            }
                        });
        EXPECT_EQ(app.GetSession().GetPassword(), password);
    }
    // The log is there, and another program holds it from before the administrator logs in (at
    // 08:00) and changes his password (at 08:10), which only tries the log (`aTry` refused tries
    // of its lock); the clock then stands at 08:20.
    void WorkInAHeldLog() {
        AnotherProgramWorks();
        HoldTheLog();
        Open(QStringLiteral("101  管理员"));
        ASSERT_EQ(Unlogged().size(), 1);
        EXPECT_TRUE(
            Unlogged()[0].startsWith(kUnlogged + QStringLiteral("操作员：管理员(101) 开始工作")));
        SetTime(8, 10);
        aTry = RefusedTries([&] { ChangePassword(QString(), QStringLiteral("a1")); });
        EXPECT_GT(aTry, 0);
        EXPECT_EQ(Unlogged().size(), 1);
        SetTime(8, 20);
    }
    // The rows of that work, written under the task the log gave it.
    static std::vector<LogRow> HeldWork(int task) {
        return {
            {task, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
            {task, "管理员(101)", "20070315081005", 3, "操作员(101)设置口令"},
            {task, "管理员(101)", "20070315082005", 1, "操作员：管理员(101) 结束工作"},
        };
    }
    // What the user was told of operations the log has not taken.
    QStringList Unlogged() const {
        QStringList told = messages.Texts();
        told.removeIf([](const QString& text) { return !text.startsWith(kUnlogged); });
        return told;
    }
    int LogCount(const QString& sql) const {
        const std::unique_ptr<platform::db::Database> log = platform::db::Database::Open(LogPath());
        return QuerySingleLong(*log, sql);
    }

    // Beneath the program's files from its start, failing nothing: it tells of the refused locks.
    platform::db::test::FailingDisk disk;
    ShellTestApp app{TestModules({1, 2, 3})};
    platform::app::ScriptedMessages messages;
    CQvMainFrm* main = nullptr;
    std::unique_ptr<QProcess> holder;
    int aTry = 0;
};

}  // namespace

// Operators change while the log is busy: each row keeps the operator who did its operation and
// its time. The user is told once; after that an operation only tries the log: each is refused
// fewer tries of its lock than the usual wait that found the log busy was.
// The rows kept beside the log leave their file in the write that takes them: a file whose removal
// then failed (as when the program is killed right after that write) gives the next opening
// nothing.
TEST_F(BusyLogTest, RowsWaitWithTheirOperatorAndTimeAndGoInOrderOnceTheLogIsFree) {
    const LogBusyWait wait(kFoundBusyWaitMs);
    Open(QStringLiteral("101  管理员"));
    HoldTheLog();
    SetTime(8, 10);
    const int foundBusy =
        RefusedTries([&] { ReLogin(QStringLiteral("102  ×××"), QStringLiteral("102")); });
    ASSERT_EQ(Unlogged().size(), 1);
    EXPECT_TRUE(Unlogged()[0].startsWith(kUnlogged + QStringLiteral("操作员：×××(102) 开始工作")))
        << Unlogged()[0].toStdString();

    const struct {
        int minute;
        std::function<void()> operation;
    } operations[] = {
        {20, [&] { ChangePassword(QString(), QStringLiteral("a1")); }},
        {30, [&] { ReLogin(QStringLiteral("101  管理员"), QStringLiteral("101")); }},
        {40, [&] { ChangePassword(QString(), QStringLiteral("b2")); }},
    };
    for (const auto& operation : operations) {
        SCOPED_TRACE(operation.minute);
        SetTime(8, operation.minute);
        const int tries = RefusedTries(operation.operation);
        EXPECT_GT(tries, 0);
        EXPECT_LT(tries, foundBusy);
    }
    EXPECT_EQ(Unlogged().size(), 1);
    const QStringList held = HeldBesideTheLog();
    ASSERT_EQ(held.size(), 1u);

    LetGo();
    disk.RefuseRemoving(app.Folder() + u'/' + held[0], EACCES);
    SetTime(8, 50);
    ChangePassword(QStringLiteral("b2"), QStringLiteral("c3"));
    EXPECT_EQ(HeldBesideTheLog(), held);
    disk.RefuseRemoving(QString(), 0);
    EXPECT_EQ(LogCount(QStringLiteral("Select Count(*) From QvTask")), 1);
    EXPECT_EQ(LogCount(QStringLiteral("Select Count(*) From QvLogOp")), 2);
    EXPECT_EQ(app.ExitInstance(), 0);
    SetTime(9, 0);
    Open(QStringLiteral("101  管理员"));
    EXPECT_EQ(LogRows(LogPath()),
              (std::vector<LogRow>{
                  {1, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {9, "其他(109)", "20070315081000", 13, "另一个程序的操作"},
                  {1, "管理员(101)", "20070315081005", 0, "操作员：管理员(101) 结束工作"},
                  {1, "×××(102)", "20070315081005", 0, "操作员：×××(102) 开始工作"},
                  {1, "×××(102)", "20070315082005", 3, "操作员(102)设置口令"},
                  {1, "×××(102)", "20070315083005", 0, "操作员：×××(102) 结束工作"},
                  {1, "管理员(101)", "20070315083005", 0, "操作员：管理员(101) 开始工作"},
                  {1, "管理员(101)", "20070315084005", 3, "操作员(101)设置口令"},
                  {1, "管理员(101)", "20070315085005", 3, "操作员(101)设置口令"},
                  {1, "管理员(101)", "20070315085005", 1, "操作员：管理员(101) 结束工作"},
                  {2, "管理员(101)", "20070315090005", 0, "操作员：管理员(101) 开始工作"},
              }));
    EXPECT_EQ(Unlogged().size(), 1);
    EXPECT_EQ(HeldBesideTheLog(), QStringList());
}

// The log is busy from the login on, so that it cannot even be opened. When the other program
// lets go before the work ends, the end of work writes what waited: the start of work under a task
// of this run, the operation, and the end with its time.
TEST_F(BusyLogTest, TheEndOfWorkWritesWhatWaitedOnceTheLogIsFree) {
    const LogBusyWait wait(kFoundBusyWaitMs);
    WorkInAHeldLog();
    LetGo();
    EXPECT_EQ(app.ExitInstance(), 0);
    const std::vector<LogRow> rows = LogRows(LogPath());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], (LogRow{9, "其他(109)", "20070315081000", 13, "另一个程序的操作"}));
    EXPECT_EQ(std::vector<LogRow>(rows.begin() + 3, rows.end()),
              (std::vector<LogRow>{
                  {2, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {2, "管理员(101)", "20070315081005", 3, "操作员(101)设置口令"},
                  {2, "管理员(101)", "20070315082005", 1, "操作员：管理员(101) 结束工作"},
              }));
    EXPECT_EQ(LogCount(QStringLiteral("Select Count(*) From QvTask Where nTask=2 And "
                                      "sT1='20070315080005' And sT2='20070315082005'")),
              1);
    EXPECT_EQ(Unlogged().size(), 1);
}

// The end of work waits for the busy log: the other program lets go only while the end has been
// refused more tries of the lock than a try makes, and what waited is written.
TEST_F(BusyLogTest, TheEndOfWorkWaitsForTheLogAndWritesWhatWaitedWhenItIsFreed) {
    LogBusyWait wait(kFoundBusyWaitMs);
    WorkInAHeldLog();
    wait.Set(kEffectWaitMs);
    int refused = 0;
    disk.OnBusyLock([&](const QString& path) {
        if (QFileInfo(path).fileName() == QFileInfo(LogPath()).fileName() && ++refused == aTry + 1)
            LetGo();
    });
    EXPECT_EQ(app.ExitInstance(), 0);
    disk.OnBusyLock(nullptr);
    EXPECT_GT(refused, aTry);
    if (holder) LetGo();
    const std::vector<LogRow> rows = LogRows(LogPath());
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(std::vector<LogRow>(rows.begin() + 3, rows.end()), HeldWork(2));
    EXPECT_EQ(Unlogged().size(), 1);
    EXPECT_EQ(HeldBesideTheLog(), QStringList());
}

// When the log is still busy as the work ends, after the end waited for it longer than a try,
// the user is told which operations went unlogged, with their times and operators, and that they
// are kept beside the log. The log holds none of them until it is opened next: they go in first,
// in their order, with their task, operator and time.
TEST_F(BusyLogTest, AWorkThatEndsWhileTheLogIsBusyNamesWhatWentUnlogged) {
    const LogBusyWait wait(kFoundBusyWaitMs);
    WorkInAHeldLog();
    int exitCode = -1;
    EXPECT_GT(RefusedTries([&] { exitCode = app.ExitInstance(); }), aTry);
    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(Unlogged().size(), 2);
    const QString told = Unlogged()[1];
    EXPECT_TRUE(told.startsWith(kUnlogged + QStringLiteral("2007-03-15 08:00:05 管理员(101) "
                                                           "操作员：管理员(101) 开始工作\n"
                                                           "2007-03-15 08:10:05 管理员(101) "
                                                           "操作员(101)设置口令\n"
                                                           "2007-03-15 08:20:05 管理员(101) "
                                                           "操作员：管理员(101) 结束工作\n\n"
                                                           "日志文件“%1”无法写入：\n")
                                                .arg(QDir::toNativeSeparators(LogPath()))))
        << told.toStdString();
    EXPECT_TRUE(
        told.endsWith(QStringLiteral("工作已经结束，这些操作已暂存在日志文件旁，"
                                     "下次打开这个日志文件时将按发生的顺序补记。")))
        << told.toStdString();
    LetGo();
    std::vector<LogRow> rows = LogRows(LogPath());
    EXPECT_EQ(rows.size(), 3u);
    EXPECT_TRUE(std::none_of(rows.begin(), rows.end(), [](const LogRow& row) {
        return row.time.startsWith(QStringLiteral("2007031508")) && row.task != 9;
    }));
    EXPECT_EQ(HeldBesideTheLog().size(), 1u);

    SetTime(9, 0);
    Open(QStringLiteral("101  管理员"));
    rows = LogRows(LogPath());
    ASSERT_EQ(rows.size(), 7u);
    std::vector<LogRow> expected = HeldWork(2);
    expected.push_back({3, "管理员(101)", "20070315090005", 0, "操作员：管理员(101) 开始工作"});
    EXPECT_EQ(std::vector<LogRow>(rows.begin() + 3, rows.end()), expected);
    EXPECT_EQ(LogCount(QStringLiteral("Select Count(*) From QvTask Where nTask=2 And "
                                      "sT1='20070315080005' And sT2='20070315082005'")),
              1);
    EXPECT_EQ(HeldBesideTheLog(), QStringList());
    EXPECT_EQ(Unlogged().size(), 2);
}

// A program of this system works while another holds the log, so that its rows wait, kept beside
// the log, and is killed. While it ran, its rows were its own: an opening of the log left them.
// The next opening after its death writes them into the log, in their order, with its task,
// operator and time, and only once: taken once more (a file whose removal failed, as when the
// taker is killed just after writing them) it gives nothing.
TEST_F(BusyLogTest, RowsKeptByAProgramThatIsKilledGoInOnceWhenTheLogIsOpenedNext) {
    const LogBusyWait wait(kFoundBusyWaitMs);
    AnotherProgramWorks();
    HoldTheLog();
    const std::unique_ptr<QProcess> killed =
        StartOtherProgram(QStringLiteral("heldrows"), YearPath());
    QTRY_VERIFY(killed->canReadLine() || killed->state() != QProcess::Running);
    ASSERT_EQ(killed->readLine(), QByteArray("go\n"))
        << killed->readAllStandardError().toStdString();
    const qint64 killedId = killed->processId();
    const QStringList held = HeldBesideTheLog();
    ASSERT_EQ(held.size(), 1u);
    LetGo();

    SetTime(8, 30);
    Open(QStringLiteral("101  管理员"));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(HeldBesideTheLog(), held);
    EXPECT_EQ(LogRows(LogPath()).size(), 5u);

    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(kEffectWaitMs));
    const QString heldPath = app.Folder() + u'/' + held[0];
    disk.RefuseRemoving(heldPath, EACCES);
    SetTime(8, 40);
    Open(QStringLiteral("101  管理员"));
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(HeldBesideTheLog(), held);
    disk.RefuseRemoving(QString(), 0);
    SetTime(8, 50);
    Open(QStringLiteral("101  管理员"));

    const std::vector<LogRow> rows = LogRows(LogPath());
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[2], (LogRow{9, "其他(109)", "20070315081000", 13, "另一个程序的操作"}));
    EXPECT_EQ(std::vector<LogRow>(rows.begin() + 3, rows.end()),
              (std::vector<LogRow>{
                  {2, "管理员(101)", "20070315083005", 0, "操作员：管理员(101) 开始工作"},
                  {2, "管理员(101)", "20070315083005", 1, "操作员：管理员(101) 结束工作"},
                  {3, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {3, "管理员(101)", "20070315081005", 13, "被终止的程序的操作"},
                  {4, "管理员(101)", "20070315084005", 0, "操作员：管理员(101) 开始工作"},
                  {4, "管理员(101)", "20070315084005", 1, "操作员：管理员(101) 结束工作"},
                  {5, "管理员(101)", "20070315085005", 0, "操作员：管理员(101) 开始工作"},
              }));
    // The killed program's task, never ended.
    EXPECT_EQ(LogCount(QStringLiteral("Select Count(*) From QvTask Where nTask=3 And nThreadID=%1 "
                                      "And sT1='20070315080005' And sT2=sT1")
                           .arg(killedId)),
              1);
    EXPECT_EQ(HeldBesideTheLog(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(platform::io::FileUseLock::LockFilePath(heldPath)));
}

// A program killed while another held the log left its rows beside it, and this program's own
// rows waited for the same log. The first write the log takes once it is free writes those rows
// too, each once, and removes their file: they do not wait for the log's next opening.
TEST_F(BusyLogTest, RowsLeftBesideABusyLogGoInWhenItFrees) {
    const LogBusyWait wait(kFoundBusyWaitMs);
    Open(QStringLiteral("101  管理员"));
    HoldTheLog();
    const std::unique_ptr<QProcess> killed =
        StartOtherProgram(QStringLiteral("heldrows"), YearPath());
    QTRY_VERIFY(killed->canReadLine() || killed->state() != QProcess::Running);
    ASSERT_EQ(killed->readLine(), QByteArray("go\n"))
        << killed->readAllStandardError().toStdString();
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(kEffectWaitMs));
    SetTime(8, 20);
    ChangePassword(QString(), QStringLiteral("a1"));
    ASSERT_EQ(HeldBesideTheLog().size(), 2u);

    LetGo();
    SetTime(8, 30);
    ChangePassword(QStringLiteral("a1"), QStringLiteral("b2"));
    EXPECT_EQ(HeldBesideTheLog(), QStringList());
    const std::vector<LogRow> rows = LogRows(LogPath());
    const auto ofTask = [&rows](int task) {
        std::vector<LogRow> found;
        std::copy_if(rows.begin(), rows.end(), std::back_inserter(found),
                     [task](const LogRow& row) { return row.task == task; });
        return found;
    };
    EXPECT_EQ(ofTask(2),
              (std::vector<LogRow>{
                  {2, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {2, "管理员(101)", "20070315081005", 13, "被终止的程序的操作"},
              }));
    EXPECT_EQ(ofTask(1),
              (std::vector<LogRow>{
                  {1, "管理员(101)", "20070315080005", 0, "操作员：管理员(101) 开始工作"},
                  {1, "管理员(101)", "20070315082005", 3, "操作员(101)设置口令"},
                  {1, "管理员(101)", "20070315083005", 3, "操作员(101)设置口令"},
              }));
    EXPECT_EQ(rows.size(), 6u);
}

// Rows wait for a log another program holds, kept beside it; the disk fails one call, full or
// with an I/O error, each call in turn: of the file beside the log as a second row is added to it
// (its sync after the commit among them), of the log's files as the first write after the log is
// freed takes the rows, or as the next login takes them.
// Each row goes into the log once, never twice and never lost: a failed addition tells the user
// that the row could not be kept beside the log exactly when the file does not hold it.
TEST_F(BusyLogTest, AHeldRowGoesInOnceWhateverTheDiskAnswers) {
    using platform::db::test::FailingDisk;
    // Each run finds the log busy twice: a short wait keeps the table short.
    const LogBusyWait wait(kLogRetryWaitMs);
    const QString admin = QStringLiteral("101  管理员");
    const QString changed = QStringLiteral("操作员(101)设置口令");
    const QString ended = QStringLiteral("操作员：管理员(101) 结束工作");
    QString password;
    int passwords = 0;
    const auto changePassword = [&] {
        const QString next = QStringLiteral("p%1").arg(++passwords);
        ChangePassword(password, next);
        password = next;
    };
    // How many rows with the time and note the files beside the log hold, as the next program
    // that opens them would find them.
    const auto heldBeside = [&](const QString& time, const QString& note) {
        int held = 0;
        for (const QString& name : HeldBesideTheLog()) {
            const std::unique_ptr<platform::db::Database> file =
                platform::db::Database::Open(app.Folder() + u'/' + name);
            if (file->HasTable(QStringLiteral("QvHeldLog")))
                held += QuerySingleLong(
                    *file, QStringLiteral("Select Count(*) From QvHeldLog Where sT='%1' And "
                                          "sNote='%2'")
                               .arg(time, note));
        }
        return held;
    };
    const auto inTheLog = [&](const QString& time, const QString& note) {
        return LogCount(QStringLiteral("Select Count(*) From QvLog Where sT='%1' And sNote='%2'")
                            .arg(time, note));
    };
    const auto removeTheLog = [&] {
        const QDir folder(app.Folder());
        for (const QString& name :
             folder.entryList({QStringLiteral("2007_kvd.slg*")}, QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(folder.filePath(name))) << name.toStdString();
    };

    enum class Step { Adding, Freeing, TakingOver };
    int failedAfterCommit = 0;
    // One run, the disk failing at call n (0 for none, counting) of the step; the calls the step
    // counted.
    const auto run = [&](Step step, int n, FailingDisk::Fault fault) {
        int counted = 0;
        const auto failFrom = [&](Step at, const QString& files) {
            if (step != at) return;
            disk.CountOnlyFilesNamed(files);
            disk.FailAt(n, fault);
        };
        const auto roomAgain = [&](Step at) {
            if (step != at) return;
            counted = disk.Count();
            disk.RoomAgain();
            disk.CountOnlyFilesNamed(QString());
        };
        removeTheLog();
        SetTime(8, 0);
        Open(admin);
        HoldTheLog();
        SetTime(8, 10);
        changePassword();
        EXPECT_EQ(heldBeside(QStringLiteral("20070315081005"), changed), 1);
        const qsizetype told = Unlogged().size();

        SetTime(8, 20);
        failFrom(Step::Adding, QStringLiteral(".held"));
        changePassword();
        const bool failed = disk.Failed();
        roomAgain(Step::Adding);
        const int held = heldBeside(QStringLiteral("20070315082005"), changed);
        EXPECT_EQ(held, Unlogged().size() == told ? 1 : 0)
            << "the user is told otherwise than the file holds";
        if (step == Step::Adding && failed && held == 1) ++failedAfterCommit;

        SetTime(8, 30);
        if (step == Step::Freeing) {
            // The log is free again: the next write takes the rows out of their file.
            LetGo();
            failFrom(Step::Freeing, QStringLiteral(".slg"));
            changePassword();
            roomAgain(Step::Freeing);
            SetTime(8, 40);
            EXPECT_EQ(app.ExitInstance(), 0);
        } else {
            EXPECT_EQ(app.ExitInstance(), 0);
            EXPECT_TRUE(Unlogged().back().endsWith(
                QStringLiteral("下次打开这个日志文件时将按发生的顺序补记。")))
                << Unlogged().back().toStdString();
            LetGo();
        }
        SetTime(9, 0);
        failFrom(Step::TakingOver, QStringLiteral(".slg"));
        Open(admin);
        roomAgain(Step::TakingOver);
        EXPECT_EQ(app.ExitInstance(), 0);
        // What a failed take left beside the log goes in at the login after it.
        SetTime(9, 10);
        Open(admin);
        EXPECT_EQ(app.ExitInstance(), 0);

        EXPECT_EQ(inTheLog(QStringLiteral("20070315081005"), changed), 1);
        EXPECT_EQ(inTheLog(QStringLiteral("20070315082005"), changed), 1);
        if (step == Step::Freeing) {
            EXPECT_EQ(inTheLog(QStringLiteral("20070315083005"), changed), 1);
            EXPECT_EQ(inTheLog(QStringLiteral("20070315084005"), ended), 1);
        } else {
            EXPECT_EQ(inTheLog(QStringLiteral("20070315083005"), ended), 1);
        }
        EXPECT_EQ(HeldBesideTheLog(), QStringList());
        return counted;
    };

    for (const Step step : {Step::Adding, Step::Freeing, Step::TakingOver}) {
        SCOPED_TRACE(step == Step::Adding    ? "adding"
                     : step == Step::Freeing ? "the log freed"
                                             : "taking over");
        const int calls = run(step, 0, FailingDisk::Fault::Full);
        ASSERT_GT(calls, 0);
        for (const auto fault : {FailingDisk::Fault::Full, FailingDisk::Fault::IoError})
            for (int n = 1; n <= calls; ++n) {
                SCOPED_TRACE(platform::db::test::FaultAtCall(fault, n, calls));
                run(step, n, fault);
                if (HasFailure()) return;
            }
    }
    // The disk took a row and failed what followed it.
    EXPECT_GT(failedAfterCommit, 0);
}
