// A backup, a restore and a reorganisation killed part-way (SIGKILL at random moments, a bounded
// number of times): every time, the year data file opens, passes SQLite's integrity check and
// holds its rows from before or, for a completed restore, the archive's rows, never a mixture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <functional>
#include <random>

#include "core/files/IntegrityCheck.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/backup/QvMDBBak.h"
#include "tests/shell/backup/killchild/KillChildModule.h"
#include "tests/shell/support/ShellTestApp.h"
#include "tests/support/DatabaseRows.h"

namespace {

using platform::db::Database;

// Each test runs the operation once in a child process to the end to learn its length, then
// repeats it from the same starting file and kills the child after a random part of that length.
// After each kill the year file is opened, checked and compared with the row sets the test allows.
// The bytes and rows kept in the fixture are the reference for both the reset and the comparison,
// so a test that changes the year file first has to take them again.
constexpr int kRows = 20000;
constexpr int kKillsPerOperation = 10;

class ArchiveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(app.Start());
        // Set before the year file is made, because the inserts below need KILLROWS to exist in
        // it.
        app.Module(1)->createStatements = {KillChildModule::TableSql()};
        MakeYearFile(app, YearPath(), 2007);
        {
            const std::unique_ptr<Database> database = Database::Open(YearPath());
            // One transaction covers all 20000 inserts, so SQLite commits once instead of once per
            // row.
            platform::db::Transaction transaction(*database);
            // Row 3, for example, is 3, 3, 3.75, 0.42857142857142855 and its text; 17 significant
            // digits are enough to bring a double back exactly.
            for (int i = 0; i < kRows; ++i)
                database->Execute(QStringLiteral("INSERT INTO KILLROWS VALUES(%1,%2,%3,%4,'%5')")
                                      .arg(i)
                                      .arg(i % 30000)
                                      .arg(i * 1.25)
                                      .arg(i / 7.0, 0, 'g', 17)
                                      .arg(QStringLiteral("摘要%1").arg(i)));
            transaction.Commit();
        }
        // Read only after the block above has closed its connection, so the bytes are those of the
        // committed file.
        original = FileBytes(YearPath());
        before = ReadDatabaseRows(YearPath());
    }

    QString YearPath() const { return app.Folder() + QStringLiteral("/2007.kvd"); }
    QString ArchivePath() const { return app.Folder() + QStringLiteral("/restore_2007_kvd.bak"); }

    // Puts the original year file back and removes whatever a killed run left beside it.
    void ResetFiles() {
        const QDir folder(app.Folder());
        // A journal of the killed run must not stay beside the restored bytes, since SQLite could
        // roll it back into them. Subfolders are not listed and the restore archive is exempt, so
        // what a test prepared there lasts through every round.
        for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
            if (name != u"kavo.PST" && folder.filePath(name) != ArchivePath())
                QFile::remove(folder.filePath(name));
        QFile file(YearPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }

    // Starts the child and waits until it begins the operation.
    std::unique_ptr<QProcess> StartChild(const QStringList& arguments) {
        auto child = std::make_unique<QProcess>();
        child->setProgram(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/shell_archive_kill_child"));
        child->setArguments(arguments);
        child->start();
        EXPECT_TRUE(child->waitForStarted());
        // Waiting ends with a full line or with the child's exit; a child that dies early thus
        // fails the comparison below instead of hanging the test.
        while (!child->canReadLine() && child->state() == QProcess::Running)
            child->waitForReadyRead(10000);
        EXPECT_EQ(child->readLine(), QByteArray("go\n"));
        return child;
    }

    // One run to the end; its length in milliseconds.
    qint64 RunToTheEnd(const QStringList& arguments) {
        const std::unique_ptr<QProcess> child = StartChild(arguments);
        // Started after the child's "go", so the length leaves out process start, just as the
        // delay before a kill does.
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        return timer.elapsed();
    }

    void KillAtRandomMoments(const QStringList& arguments, qint64 length,
                             const std::function<void()>& check) {
        // The fixed seed gives the same sequence of random numbers in every run, but the moments
        // still scale with the measured length: 200 ms gives delays from 0 to 180 ms.
        std::mt19937 random(20070510);
        // Within the first nine tenths, so that the child is still at work when it is killed.
        std::uniform_int_distribution<qint64> moment(0, std::max<qint64>(length * 9 / 10, 1));
        int killedRunning = 0;
        for (int kill = 0; kill < kKillsPerOperation; ++kill) {
            ResetFiles();
            const qint64 after = moment(random);
            SCOPED_TRACE(after);
            const std::unique_ptr<QProcess> child = StartChild(arguments);
            QThread::msleep(static_cast<unsigned long>(after));
            if (child->state() == QProcess::Running) ++killedRunning;
            child->kill();
            // The child has to be gone before the check reads the files it was writing.
            child->waitForFinished(10000);
            check();
        }
        EXPECT_GE(killedRunning, kKillsPerOperation / 2);
    }

    // Passes when the rows equal one allowed set as a whole, so a mixture of two sets matches
    // neither. The connection is closed before the rows are read through the path again.
    void ExpectOpensWithRows(const std::vector<DatabaseRows>& allowed) {
        const std::unique_ptr<Database> database = Database::Open(YearPath());
        EXPECT_TRUE(PassesIntegrityCheck(*database));
        database->Close();
        const DatabaseRows rows = ReadDatabaseRows(YearPath());
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), rows), allowed.end());
    }

    ShellTestApp app{TestModules({1})};
    platform::app::ScriptedMessages messages;
    // The year file's bytes, which ResetFiles writes back before each kill.
    QByteArray original;
    DatabaseRows before;
};

TEST_F(ArchiveKillTest, AKilledBackupLeavesTheFileAndNoBrokenArchive) {
    const QStringList arguments{QStringLiteral("backup"), YearPath()};
    const qint64 length = RunToTheEnd(arguments);
    KillAtRandomMoments(arguments, length, [&] {
        ExpectOpensWithRows({before});
        const QString archive = YearPath() + QStringLiteral(".bak");
        // No archive is an accepted outcome. One found here comes from this round, because
        // ResetFiles has removed that of the full run and of earlier rounds.
        if (!QFile::exists(archive)) return;
        // An archive that is there is complete: it restores into a scratch file.
        const QString scratch = app.Folder() + QStringLiteral("/2007.kvd.scratch");
        QFile::remove(scratch);
        std::unique_ptr<Database> database = Database::Create(scratch);
        EXPECT_TRUE(
            CQvMDBBak(database.get()).RestoreFromFile(archive, CQvMDBBak::kUncheckedRestore));
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join(u'\n').toStdString();
    });
}

TEST_F(ArchiveKillTest, AKilledRestoreLeavesTheOldRowsOrTheArchivedOnes) {
    // The archive holds the file with one row changed.
    {
        // The change is made in a copy, so the year file keeps its old rows while the archive gets
        // the new one.
        const QString copy = app.Folder() + QStringLiteral("/copy/2007.kvd");
        ASSERT_TRUE(QDir().mkpath(app.Folder() + QStringLiteral("/copy")));
        ASSERT_TRUE(QFile::copy(YearPath(), copy));
        ASSERT_EQ(app.GetSession().Open(copy, QStringLiteral("101"), false, QStringLiteral("kvd")),
                  1);
        app.GetDataFileDatabase()->Execute(
            QStringLiteral("UPDATE KILLROWS SET NOTE='已改' WHERE ID=1"));
        ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
        app.GetSession().CloseDatabase();
    }
    const QStringList arguments{QStringLiteral("restore"), YearPath(), ArchivePath()};
    const qint64 length = RunToTheEnd(arguments);
    // Taken from the year file after a complete restore, so the second allowed set is what the
    // operation really produces.
    const DatabaseRows restored = ReadDatabaseRows(YearPath());
    // With equal sets the test could not tell a restored file from an untouched one.
    ASSERT_NE(restored, before);
    KillAtRandomMoments(arguments, length, [&] { ExpectOpensWithRows({before, restored}); });
}

TEST_F(ArchiveKillTest, AKilledReorganisationLeavesTheRows) {
    // Deleted rows leave free pages, so that the copy is smaller and replaces the file.
    {
        const std::unique_ptr<Database> database = Database::Open(YearPath());
        database->Execute(QStringLiteral("DELETE FROM KILLROWS WHERE ID>=10000"));
    }
    // The fixture's values still hold all 20000 rows; each reset must instead bring back the file
    // with IDs 0 to 9999 and its free pages.
    original = FileBytes(YearPath());
    before = ReadDatabaseRows(YearPath());
    const QStringList arguments{QStringLiteral("reorganize"), YearPath()};
    const qint64 length = RunToTheEnd(arguments);
    // A smaller file shows that the full run did replace it, so the kills interrupt real work.
    EXPECT_LT(FileBytes(YearPath()).size(), original.size());
    KillAtRandomMoments(arguments, length, [&] { ExpectOpensWithRows({before}); });
}

}  // namespace
