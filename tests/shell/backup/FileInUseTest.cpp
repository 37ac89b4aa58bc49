// Two programs on one year data file: while another program has the file open (here inside a
// transaction), a restore, a reorganisation or an import refuses to replace it, so that the
// other program's commit lands in the file; once that program has ended, or was killed, the
// file can be replaced again.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QProcess>

#include "core/data/SingleQueries.h"
#include "shell/app/DataFileSession.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"
#include "tests/shell/backup/BackupFixture.h"
#include "tests/support/Waiting.h"

namespace {

class FileInUseTest : public BackupFixture {
protected:
    // Starts the other program on the year file and waits until it is inside its transaction.
    std::unique_ptr<QProcess> StartHolder() {
        auto child = std::make_unique<QProcess>();
        child->setProgram(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/shell_archive_kill_child"));
        child->setArguments({QStringLiteral("hold"), YearPath(2007)});
        child->start();
        EXPECT_TRUE(child->waitForStarted());
        while (!child->canReadLine() && child->state() == QProcess::Running)
            child->waitForReadyRead(10000);
        EXPECT_EQ(child->readLine(), QByteArray("go\n"));
        return child;
    }

    QString ArchivePath() const { return app.Folder() + QStringLiteral("/2007.kvd.bak"); }
    qint32 HeldRows() {
        return QuerySingleLong(Db(), QStringLiteral("Select Count(*) From SysCsTab Where CS=77"));
    }
};

TEST_F(FileInUseTest, AnotherProgramsOpenFileIsNotReplacedUnderIt) {
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
    const std::unique_ptr<QProcess> holder = StartHolder();
    ASSERT_EQ(holder->state(), QProcess::Running);

    messages.Clear();
    EXPECT_TRUE(ReorganizeDataFile(app));
    EXPECT_FALSE(RestoreDataFile(app, ArchivePath()));
    EXPECT_EQ(messages.Texts(), QStringList(2, CDataFileSession::FileInUseText()));
    EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    EXPECT_TRUE(LogRows().empty());

    // The other program's commit lands in the file the program still works in.
    holder->write("commit\n");
    ASSERT_TRUE(holder->waitForFinished(kEffectWaitMs));
    EXPECT_EQ(holder->exitCode(), 0);
    EXPECT_EQ(HeldRows(), 1);

    // Once it has ended the file is the program's alone again.
    messages.Clear();
    EXPECT_TRUE(RestoreDataFile(app, ArchivePath()));
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("数据恢复成功！\n  请退出重新注册。"));
    EXPECT_EQ(HeldRows(), 0);
}

TEST_F(FileInUseTest, AKilledProgramLeavesTheFileFree) {
    const std::unique_ptr<QProcess> holder = StartHolder();
    ASSERT_EQ(holder->state(), QProcess::Running);
    ::kill(pid_t(holder->processId()), SIGKILL);
    ASSERT_TRUE(holder->waitForFinished(kEffectWaitMs));

    messages.Clear();
    EXPECT_TRUE(ReorganizeDataFile(app));
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("当前年度文件：“")));
    EXPECT_EQ(HeldRows(), 0);  // its transaction never committed
}

}  // namespace
