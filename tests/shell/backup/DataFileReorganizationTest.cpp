// Reorganising the year data file and the log file: the compacted copy replaces the file by
// rename only when smaller and keeps the file's access, a killed run's leftovers removed, the
// report, the log, and a file that cannot be opened again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/files/FileRename.h"
#include "platform/db/Transaction.h"
#include "platform/io/FileUseLock.h"
#include "shell/backup/DataFileReorganization.h"
#include "tests/shell/backup/BackupFixture.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/DiskFaultRuns.h"
#include "tests/support/PlantedLinks.h"

namespace {

using platform::db::test::FailingDisk;

// Runs the reorganisation of the year data file and of the log file on real files, then checks the
// file on disk, the one message shown and the log row. Several tests first call LeaveFreePages,
// because a file without free pages gives no smaller copy and is not replaced. Rows, bytes and
// sizes taken before the run are then compared with those after it. The functions' result tells
// whether the program can go on, not whether the file shrank: a failed write or a file in use
// still gives true, with the message telling the cases apart, while a year file that cannot be
// opened again gives false.
class DataFileReorganizationTest : public BackupFixture {
protected:
    // Rows written and deleted again leave free pages for the reorganisation to drop.
    void LeaveFreePages() {
        {
            platform::db::Transaction transaction(Db());
            // The keys run from 90 to 91999, so they share a first digit that the fixture's 1001
            // and 1002 lack. The 30 letters fit the 40 characters of NA and give the rows enough
            // bulk to fill whole pages.
            for (int i = 0; i < 2000; ++i)
                Db().Execute(QStringLiteral("INSERT INTO P1 VALUES('9%1',0,0,0,'%2')")
                                 .arg(i)
                                 .arg(QString(30, u'x')));
            transaction.Commit();
        }
        // The star is the wildcard here. The delete must come after the commit above and leave the
        // fixture's two rows, which the tests compare before and after.
        Db().Execute(QStringLiteral("DELETE FROM P1 WHERE KNO LIKE '9*'"));
    }

    // The copy lies beside the file it is to replace, so one rename within the folder can swap
    // them. Tests plant leftovers and links under this name, and would test nothing if it differed
    // from the name the reorganisation uses.
    QString CopyPath(const QString& path) const { return path + QStringLiteral("_qvCopy"); }
    QString CopyPath() const { return CopyPath(YearPath(2007)); }

    // The title brings the opening quotation mark and the text after the path the closing one. The
    // numbers are filled into the literal before it is joined to the path, so a percent sign in a
    // path does no harm. Sizes of 20480 and 8192 give a saving of 12288.
    static QString Report(const QString& title, const QString& path, qint64 before, qint64 after) {
        return title + path +
               QStringLiteral("”\n\t整理前：%1个字节\n\t整理后：%2个字节\n\t压缩了：%3个字节")
                   .arg(before)
                   .arg(after)
                   .arg(before - after);
    }
};

TEST_F(DataFileReorganizationTest, TheCompactedCopyReplacesTheFileAndTheSizesAreReported) {
    LeaveFreePages();
    const DatabaseRows rows = ReadDatabaseRows(YearPath(2007));
    const qint64 before = QFileInfo(YearPath(2007)).size();

    ASSERT_TRUE(ReorganizeDataFile(app));
    const qint64 after = QFileInfo(YearPath(2007)).size();
    EXPECT_LT(after, before);
    EXPECT_EQ(messages.Texts(), QStringList{Report(QStringLiteral("当前年度文件：“"),
                                                   YearPath(2007), before, after)});
    EXPECT_EQ(messages.Shown()[0].icon, 0);
    EXPECT_EQ(ReadDatabaseRows(YearPath(2007)), rows);
    EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    // The operator must still be logged in after the run, not just the file open.
    EXPECT_EQ(app.GetSession().GetOperatorNo(), QStringLiteral("101"));
    EXPECT_FALSE(QFile::exists(CopyPath()));
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{8, QStringLiteral("整理数据文件")}}));

    // Compact already: equal sizes, a saving of 0, the file not replaced.
    messages.Clear();
    // Bytes are compared because equal sizes alone would not show that the content stayed the
    // same.
    const QByteArray compact = FileBytes(YearPath(2007));
    ASSERT_TRUE(ReorganizeDataFile(app));
    EXPECT_EQ(messages.Texts(),
              QStringList{Report(QStringLiteral("当前年度文件：“"), YearPath(2007), after, after)});
    EXPECT_EQ(FileBytes(YearPath(2007)), compact);
}

TEST_F(DataFileReorganizationTest, AKilledRunsLeftoversAreRemovedAndTheRunGoesOn) {
    LeaveFreePages();
    // The text is no database, so a run that tried to use the old copy or its journal would fail.
    // Each QFile closes at the end of its turn, which puts the text on disk before the run starts.
    for (const QString& path : {CopyPath(), CopyPath() + QStringLiteral("-journal")}) {
        QFile leftover(path);
        ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
        leftover.write("an earlier run's copy");
    }
    const DatabaseRows rows = ReadDatabaseRows(YearPath(2007));
    const qint64 before = QFileInfo(YearPath(2007)).size();

    ASSERT_TRUE(ReorganizeDataFile(app));
    const qint64 after = QFileInfo(YearPath(2007)).size();
    EXPECT_LT(after, before);
    EXPECT_EQ(messages.Texts(), QStringList{Report(QStringLiteral("当前年度文件：“"),
                                                   YearPath(2007), before, after)});
    EXPECT_EQ(ReadDatabaseRows(YearPath(2007)), rows);
    EXPECT_FALSE(QFile::exists(CopyPath()));
    EXPECT_FALSE(QFile::exists(CopyPath() + QStringLiteral("-journal")));
}

// Every write of a reorganisation of either file failed in turn: each run either puts the whole
// compacted copy in the file's place and reports the sizes, or says that it failed and why, the
// file as it was; none leaves the copy behind.
TEST_F(DataFileReorganizationTest, AReorganisationTheDiskFailsIsToldWithItsCauseAndKeepsTheFile) {
    LeaveFreePages();
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "the log file" : "the year data file");
        const QString path = log ? app.GetLogDatabase()->Name() : YearPath(2007);
        const QString title =
            log ? QStringLiteral("当前日志文件：“") : QStringLiteral("当前年度文件：“");
        // The helpers let the same steps serve both files. The program's connection has to be
        // closed while the bytes under it are exchanged.
        const auto close = [&] {
            if (log)
                app.CloseLogDatabase();
            else
                app.GetSession().CloseDatabase();
        };
        const auto reopen = [&] {
            if (log) {
                ASSERT_TRUE(app.OpenLogDatabase());
            } else {
                ASSERT_TRUE(ReopenDataFile(app.GetSession(), path));
            }
        };
        if (log) {
            // Rows written and deleted again leave the log free pages too.
            platform::db::Transaction transaction(*app.GetLogDatabase());
            // These rows carry the number 9 so that the delete below can pick them out by nTaskID.
            for (int i = 0; i < 500; ++i) WriteLogRow(0, 9, QString(100, u'x'));
            transaction.Commit();
            app.GetLogDatabase()->Execute(QStringLiteral("Delete From QvLog Where nTaskID=9"));
        }
        // Rows and bytes are taken with the file closed, so both describe the same state, the one
        // later runs are put back to.
        close();
        const DatabaseRows before = ReadDatabaseRows(path);
        const QByteArray original = FileBytes(path);
        reopen();
        // The first lines a failure may have: making the copy failed, or putting it in place did.
        // The refused renames further down expect the second.
        const QStringList failures = {QStringLiteral("创建 “%1” 失败！").arg(CopyPath(path)),
                                      QStringLiteral("更新数据库文件“%1” 失败！").arg(path)};
        FailingDisk disk(FailingDisk::Calls::WritesAndDeletes);
        int told = 0;
        platform::db::test::FailEachCall(
            disk,
            [&] {
                // Without this reset a run that succeeded would leave a compact file, and the next
                // would have nothing to replace. Messages are cleared last, so that those checked
                // come from the run itself.
                close();
                ASSERT_TRUE(PutFileBack(path, original));
                reopen();
                messages.Clear();
            },
            [&] { ASSERT_TRUE(log ? ReorganizeLogFile(app) : ReorganizeDataFile(app)); },
            [&](FailingDisk::Fault fault) {
                EXPECT_EQ(platform::db::test::WholeFileFaults(path), QString());
                EXPECT_FALSE(QFileInfo::exists(CopyPath(path)));
                EXPECT_FALSE(QFileInfo::exists(CopyPath(path) + QStringLiteral("-journal")));
                DatabaseRows after = ReadDatabaseRows(path);
                const QStringList texts = platform::db::test::WithoutLogNote(messages.Texts());
                ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
                const QStringList lines = texts[0].split(u'\n');
                // Both outcomes return true, so the first line decides. A run that met a fault may
                // still succeed, and then has to show a smaller file with the same rows.
                if (lines[0].startsWith(title)) {
                    EXPECT_LT(QFileInfo(path).size(), original.size());
                    // The log holds the row of the reorganisation besides its rows.
                    if (log) after.erase(QStringLiteral("QVLOG"));
                    DatabaseRows kept = before;
                    // The log's own table is taken out of both sides, since the new row would make
                    // them differ; the other tables are still compared.
                    if (log) kept.erase(QStringLiteral("QVLOG"));
                    EXPECT_EQ(after, kept);
                    return;
                }
                ++told;
                EXPECT_TRUE(failures.contains(lines[0])) << texts[0].toStdString();
                // The cause follows, as the engine gave it.
                ASSERT_GE(lines.size(), 3) << texts[0].toStdString();
                EXPECT_EQ(lines[1], platform::db::test::FaultSentence(fault));
                // For the log file this also shows that a failed run adds no row to it.
                EXPECT_EQ(after, before);
            },
            [&] {
                EXPECT_EQ(platform::db::test::WholeFileFaults(path), QString());
                EXPECT_LT(QFileInfo(path).size(), original.size());
            });
        // Guards against a disk that failed nothing, with which the checks of a failure would pass
        // without having run.
        EXPECT_GT(told, 0);

        // The rename that puts the copy in the file's place, refused: the file as it was.
        for (const int error : {ENOSPC, EIO}) {
            SCOPED_TRACE(std::strerror(error));
            close();
            ASSERT_TRUE(PutFileBack(path, original));
            reopen();
            messages.Clear();
            // Refuses the first rename. The check of RenameFailed below proves that the run got
            // that far, and the fault is lifted before the results are read.
            disk.FailRenameAt(1, error);
            ASSERT_TRUE(log ? ReorganizeLogFile(app) : ReorganizeDataFile(app));
            EXPECT_TRUE(disk.RenameFailed());
            disk.RoomAgain();
            const QStringList texts = platform::db::test::WithoutLogNote(messages.Texts());
            ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
            const QStringList lines = texts[0].split(u'\n');
            EXPECT_EQ(lines[0], failures[1]);
            ASSERT_GE(lines.size(), 3);
            EXPECT_EQ(lines[1], platform::db::test::FaultSentence(
                                    error == ENOSPC ? FailingDisk::Fault::Full
                                                    : FailingDisk::Fault::IoError));
            EXPECT_EQ(FileBytes(path), original);
            EXPECT_FALSE(NameExists(CopyPath(path)));
        }
    }
}

// Links planted under the names of the compacted copies of both files and their journals, each
// leading to a file of its own elsewhere: the reorganisations succeed and none of those files is
// written or removed.
TEST_F(DataFileReorganizationTest, TheCopiesNamesAreNeverFollowedThroughALink) {
    LeaveFreePages();
    PlantedLinks links(app.Folder() + QStringLiteral("/elsewhere"));
    // Four links in all: a copy and a journal for each of the two files.
    for (const QString& path : {YearPath(2007), app.GetLogDatabase()->Name()}) {
        links.ToFile(CopyPath(path));
        links.ToFile(CopyPath(path) + QStringLiteral("-journal"));
    }
    const DatabaseRows rows = ReadDatabaseRows(YearPath(2007));
    ASSERT_TRUE(ReorganizeDataFile(app));
    ASSERT_TRUE(ReorganizeLogFile(app));
    EXPECT_EQ(messages.Texts().size(), 2);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("当前年度文件：“")));
    EXPECT_TRUE(messages.Texts()[1].startsWith(QStringLiteral("当前日志文件：“")));
    EXPECT_EQ(ReadDatabaseRows(YearPath(2007)), rows);
    links.ExpectUntouched();
}

TEST_F(DataFileReorganizationTest, NeitherFileIsReplacedWhileAnotherProgramHasTheYearOpen) {
    LeaveFreePages();
    // The other program's lock, as it holds it while it has the year file open and writes its
    // rows into the log beside it.
    platform::io::FileUseLock other;
    ASSERT_EQ(other.Lock(YearPath(2007), platform::io::FileUseLock::Shared),
              platform::io::FileUseLock::Locked);
    // The lock is on the year file alone, yet it has to hold back the log file's reorganisation
    // too.
    for (const bool log : {false, true}) {
        SCOPED_TRACE(log ? "the log file" : "the year data file");
        const QString path = log ? app.GetLogDatabase()->Name() : YearPath(2007);
        const QByteArray before = FileBytes(path);
        messages.Clear();
        EXPECT_TRUE(log ? ReorganizeLogFile(app) : ReorganizeDataFile(app));
        EXPECT_EQ(messages.Texts(), QStringList{CDataFileSession::FileInUseText()});
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
        EXPECT_NE(app.GetLogDatabase(), nullptr);
    }
    EXPECT_TRUE(LogRows().empty());
}

TEST_F(DataFileReorganizationTest, TheReplacedFileKeepsItsModeOwnerAndGroup) {
    LeaveFreePages();
    const QByteArray path = QFile::encodeName(YearPath(2007));
    // A new file under the common umask 022 would get 0644, so 0666 shows whether the mode was
    // carried over.
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    // Giving a file away takes root. For other users, or where the call is refused, the owner and
    // group are not checked.
    const bool otherOwner = ::geteuid() == 0 && ::chown(path.constData(), 4321, 4322) == 0;
    const qint64 before = QFileInfo(YearPath(2007)).size();

    ASSERT_TRUE(ReorganizeDataFile(app));
    // An untouched file would keep its access anyway, so the checks below count only if it was
    // replaced.
    ASSERT_LT(QFileInfo(YearPath(2007)).size(), before);  // the file was replaced
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    // The mask drops the file type: 0100666 becomes 0666.
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    if (otherOwner) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
    }
}

TEST_F(DataFileReorganizationTest, AFileThatCannotBeOpenedAgainEndsTheProgram) {
    // The name goes while the program still has the file open, so the trouble shows when the file
    // is to be opened again.
    ASSERT_TRUE(QFile::remove(YearPath(2007)));
    EXPECT_FALSE(ReorganizeDataFile(app));
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("打开当前年度文件 “%1” 失败！").arg(YearPath(2007))});
}

TEST_F(DataFileReorganizationTest, TheLogFileIsReorganisedOnlyWithTheSwitchOn) {
    const QString logPath = app.GetLogDatabase()->Name();
    app.SetLogSwitch(false);
    EXPECT_TRUE(ReorganizeLogFile(app));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("日志开关未打开！")});
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    app.SetLogSwitch(true);

    messages.Clear();
    const DatabaseRows rows = ReadDatabaseRows(logPath);
    const qint64 before = QFileInfo(logPath).size();
    ASSERT_TRUE(ReorganizeLogFile(app));
    // No free pages were made here, and the run's own log row can enlarge the file. If it grew
    // from 8192 to 12288, the report is expected to give 8192 twice and a saving of 0.
    const qint64 after = std::min(before, QFileInfo(logPath).size());
    EXPECT_EQ(messages.Texts(),
              QStringList{Report(QStringLiteral("当前日志文件：“"), logPath, before, after)});
    // QVLOG is left out because the run adds its row there, which is checked next.
    EXPECT_EQ(ReadDatabaseRows(logPath).at(QStringLiteral("QVTASK")),
              rows.at(QStringLiteral("QVTASK")));
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{9, QStringLiteral("整理日志文件")}}));
}

}  // namespace
