// The child process of the export's kill tests: another program that logs in to a year data file
// as operator 101, with the general ledger and the reports, and exports the standard interface
// into a folder. It counts the renames by which the export's files step aside from and take their
// names in that folder.
//
//   ledger_export_kill_child <year file> <folder> before|after|removing <n> [share]
//   ledger_export_kill_child <year file> <folder> wait [share]
//
// "before n" kills the child (SIGKILL) just before its n-th such rename, "after n" just after it;
// "removing n" just before its n-th removal of a name in the folder or below it, as it clears its
// staging folder away once its files have taken their names.
// "wait" announces "placing" on the standard output just before the first one and waits for a
// line on the standard input, a program at work placing its export. "share" runs it in a folder
// whose file system has neither the no-replace rename nor hard links nor unnamed files.
//
// Exit code 0 when the export succeeded, 2 when it did not, 3 for a wrong call.

#include <signal.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <clocale>
#include <cstdio>
#include <memory>

#include "core/files/FileRename.h"
#include "ledger/ZwDataType.h"
#include "platform/app/ScriptedMessages.h"
#include "report/BbDataType.h"
#include "shell/app/AccountsApp.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/KillChildApp.h"

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = qapp.arguments();
    if (arguments.size() < 3) return 3;
    const QString yearFile = arguments[1];
    const QString folder = QDir(arguments[2]).absolutePath();
    const QString how = arguments.value(3);
    const int at = arguments.value(4).toInt();
    if (how != u"wait" && ((how != u"before" && how != u"after" && how != u"removing") || at < 1))
        return 3;
    // The folder as the names of what is renamed and removed in it lead there.
    const QString canonical = QDir(folder).canonicalPath();

    platform::app::ScriptedMessages messages;  // every question takes its default answer
    KillChildApp app(QFileInfo(yearFile).absolutePath(),
                     {[] { return std::make_unique<CZwDataType>(); },
                      [] { return std::make_unique<CBbDataType>(); }});
    if (!app.Start(yearFile)) return 3;

    using platform::db::test::FailingDisk;
    FailingDisk disk;
    if (arguments.contains(QStringLiteral("share")))
        disk.Lack(FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks |
                  FailingDisk::kUnnamedFiles);
    int renames = 0;
    disk.BeforeRename([&](const QString& from, const QString& to) {
        if (QFileInfo(from).absolutePath() != canonical &&
            QFileInfo(to).absolutePath() != canonical)
            return;
        ++renames;
        if (how == u"wait" && renames == 1) {
            std::fputs("placing\n", stdout);
            std::fflush(stdout);
            char line[16];
            (void)!std::fgets(line, sizeof line, stdin);
        }
        if (how == u"before" && renames == at) ::raise(SIGKILL);
        // The rename made here passes beneath the disk untouched; the export's own never comes.
        if (how == u"after" && renames == at && RenameReplacing(from, to)) ::raise(SIGKILL);
    });
    int removals = 0;
    disk.BeforeRemoving([&](const QString& path) {
        if (how == u"removing" && path.startsWith(canonical + u'/') && ++removals == at)
            ::raise(SIGKILL);
        return 0;
    });
    const bool done = app.ExportStdInterface(folder).isEmpty();
    app.GetSession().CloseDatabase();
    return done ? 0 : 2;
}
