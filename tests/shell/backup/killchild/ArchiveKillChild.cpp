// The child process of the kill test: logs in to a year data file as operator 101 and runs one
// backup, restore or reorganisation of it, announcing the start on its standard output, so that
// the test can kill it part-way.
//
//   shell_archive_kill_child backup|restore|reorganize <year file> [archive]
//   shell_archive_kill_child hold <year file>
//   shell_archive_kill_child holdlog <year file>
//   shell_archive_kill_child login <year file>
//   shell_archive_kill_child heldrows <year file>
//   shell_archive_kill_child share-backup|share-restore <year file> [archive]
//   shell_archive_kill_child noproc-backup <year file> <target> covered|failing
//
// "share-backup" and "share-restore" are a backup and a restore in a folder without unnamed
// files (a network share): the file each of them writes whole has a name beside its target from
// the start. When that file is written and about to take the target's name, the child announces
// "named" and waits, to be killed there; a line or the end of its standard input ends it at once
// with exit code 2, the file still under its own name.
//
// "hold" is another program working in the file: it opens a transaction, inserts the row
// (77, 1) into SysCsTab, announces the start and waits for a line on its standard input, then
// commits and ends (or is killed while it waits). "holdlog" does the same in the file's operation
// log, which it locks against reading and writing: its row is another program's operation (task
// 9, 其他(109), 2007-03-15 08:10:00, code 13, 另一个程序的操作). "login" is another program that
// starts work in the file with the operation log on (making the log when it is missing) and ends.
// "heldrows" works in the file while another program holds its log: it starts work (2007-03-15
// 08:00:05) and does an operation (08:10:05, code 13, 被终止的程序的操作), both rows waiting for
// the log and kept beside it, announces that and waits, to be killed there; a line or the end of
// its standard input ends it at once with exit code 2, the rows still kept.
//
// "noproc-backup" is a whole backup, the unloading and the copy to the target, where /proc cannot
// be reached (tests/support/WithoutProc.h: "covered" under an empty file system, "failing" with
// every call naming a path under /proc failing): the copy has a name of its own beside the target
// from the start. Once it has written the first bytes there, the child announces "writing" and
// waits, to be killed there; a line or the end of its standard input ends it at once with exit
// code 2, the copy still under its own name. Exit code 253 when the machine gives no namespace to
// cover /proc in.
//
// Exit code 0 when the operation succeeded, 2 when it did not, 3 for a wrong call.

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "core/files/ReplacingFile.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/io/Clock.h"
#include "shell/app/AccountsApp.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"
#include "shell/log/OperationLog.h"
#include "shell/yearfiles/YearFileBuilds.h"
#include "tests/shell/backup/killchild/KillChildModule.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/KillChildApp.h"
#include "tests/support/OtherProgram.h"
#include "tests/support/WithoutProc.h"

namespace {

// The target of the backup's copy, which stops after its first write.
QString copyTarget;

// The copy's first write, after which the child waits to be killed.
ssize_t WriteThenWait(const QString& target, int fd, const void* data, size_t size) {
    const ssize_t written = ::write(fd, data, size);
    if (target != copyTarget || written <= 0) return written;
    std::fputs("writing\n", stdout);
    std::fflush(stdout);
    char line[16];
    (void)!std::fgets(line, sizeof line, stdin);
    std::_Exit(2);
}

}  // namespace

int main(int argc, char** argv) {
    // Covered before anything starts a thread: a process with threads may not enter a namespace.
    const bool withoutProc = argc > 4 && std::strcmp(argv[1], "noproc-backup") == 0;
    if (withoutProc && std::strcmp(argv[4], "covered") == 0 && !CoverProc())
        return kNoNamespaceHere;
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = qapp.arguments();
    if (arguments.size() < 3) return 3;
    const QString operation = arguments[1];
    const QString yearFile = arguments[2];

    platform::app::ScriptedMessages messages;  // every question takes its default answer
    KillChildApp app(QFileInfo(yearFile).absolutePath(),
                     {[] { return std::make_unique<KillChildModule>(); }});
    if (!app.Start(yearFile)) return 3;

    // Waits for the test's line on the standard input, after announcing the start.
    const auto goAndWait = [] {
        std::fputs("go\n", stdout);
        std::fflush(stdout);
        char line[16];
        return std::fgets(line, sizeof line, stdin) != nullptr;
    };
    if (operation == u"holdlog") {
        OtherProgram log(app.GetLogFilePath());
        if (!log.Run("BEGIN EXCLUSIVE; INSERT INTO QvLog(nTask,sOp,sT,nTaskID,sNote) "
                     "VALUES(9,'其他(109)','20070315081000',13,'另一个程序的操作')"))
            return 2;
        if (!goAndWait()) return 2;
        return log.Run("COMMIT") ? 0 : 2;
    }
    bool done = false;
    if (operation == u"hold") {
        platform::db::Database& database = *app.GetDataFileDatabase();
        database.BeginTrans();
        database.Execute(
            QStringLiteral("INSERT INTO SYSCSTAB(CS,CSN,CSNA,CSVAL) "
                           "VALUES(77,1,'hold','row of the other program')"));
        if (!goAndWait()) return 2;
        database.CommitTrans();
        app.GetSession().CloseDatabase();
        return 0;
    }
    if (operation == u"heldrows") {
        SetLogBusyWaitForTests(200);
        app.SetLogSwitch(true);
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0, 5)));
        app.LogStartOfWork(QStringLiteral("()"));
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 10, 5)));
        app.WriteLogEntry(13, QStringLiteral("被终止的程序的操作"));
        // Told once, that the rows are written whenever the log takes them.
        if (messages.Texts().size() != 1 || !messages.Texts()[0].endsWith(QStringLiteral(
                                                "日志文件可以写入时，这次和以后没有记入的操作将按发"
                                                "生的顺序补记；在此之前不再提示。")))
            return 2;
        goAndWait();
        std::_Exit(2);
    }
    std::fputs("go\n", stdout);
    std::fflush(stdout);
    std::optional<platform::db::test::FailingDisk> share;
    if (operation.startsWith(u"share-")) {
        share.emplace();
        share->Lack(platform::db::test::FailingDisk::kUnnamedFiles);
        share->BeforeRename([](const QString& from, const QString&) {
            if (!from.endsWith(u".part")) return;
            std::fputs("named\n", stdout);
            std::fflush(stdout);
            char line[16];
            (void)!std::fgets(line, sizeof line, stdin);
            std::_Exit(2);
        });
    }
    if (withoutProc) {
        std::optional<platform::db::test::FailingDisk> failing;
        if (arguments[4] == u"failing") {
            failing.emplace();
            failing->Lack(platform::db::test::FailingDisk::kProcFileSystem |
                          platform::db::test::FailingDisk::kLinkByDescriptor);
        }
        copyTarget = arguments[3];
        SetReplacingFileCallsForTests({WriteThenWait, nullptr});
        CQvMDBBak archive(app.GetDataFileDatabase());
        done = archive.UnloadDataFile() &&
               CQvMDBBak::CopyUnloaded(UnloadArchivePath(yearFile), copyTarget);
        app.GetSession().CloseDatabase();
        return done ? 0 : 2;
    }
    if (operation == u"login") {
        app.SetLogSwitch(true);
        app.LogStartOfWork(QStringLiteral("()"));
        done = app.GetLogDatabase() != nullptr && messages.Texts().isEmpty();
        app.ExitInstance();
        return done ? 0 : 2;
    }
    if (operation == u"backup" || operation == u"share-backup") {
        done = CQvMDBBak(app.GetDataFileDatabase()).UnloadDataFile();
    } else if ((operation == u"restore" || operation == u"share-restore") && arguments.size() > 3) {
        done = RestoreDataFile(app, arguments[3]);
    } else if (operation == u"reorganize") {
        done = ReorganizeDataFile(app) && messages.Texts().size() == 1 &&
               messages.Texts()[0].startsWith(QStringLiteral("当前年度文件："));
    } else {
        return 3;
    }
    app.GetSession().CloseDatabase();
    return done ? 0 : 2;
}
