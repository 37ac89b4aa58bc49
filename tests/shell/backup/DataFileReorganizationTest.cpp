// Reorganising the year data file and the log file: the compacted copy replaces the file by
// rename only when smaller and keeps the file's access, a killed run's leftovers removed, the
// report, the log, and a file that cannot be opened again.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/db/Transaction.h"
#include "shell/backup/DataFileReorganization.h"
#include "tests/shell/backup/BackupFixture.h"

namespace {

class DataFileReorganizationTest : public BackupFixture {
protected:
    // Rows written and deleted again leave free pages for the reorganisation to drop.
    void LeaveFreePages() {
        {
            platform::db::Transaction transaction(Db());
            for (int i = 0; i < 2000; ++i)
                Db().Execute(QStringLiteral("INSERT INTO P1 VALUES('9%1',0,0,0,'%2')")
                                 .arg(i)
                                 .arg(QString(30, u'x')));
            transaction.Commit();
        }
        Db().Execute(QStringLiteral("DELETE FROM P1 WHERE KNO LIKE '9*'"));
    }

    QString CopyPath() const { return YearPath(2007) + QStringLiteral("_qvCopy"); }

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
    EXPECT_EQ(app.GetSession().GetOperatorNo(), QStringLiteral("101"));
    EXPECT_FALSE(QFile::exists(CopyPath()));
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{8, QStringLiteral("整理数据文件")}}));

    // Compact already: equal sizes, a saving of 0, the file not replaced.
    messages.Clear();
    const QByteArray compact = FileBytes(YearPath(2007));
    ASSERT_TRUE(ReorganizeDataFile(app));
    EXPECT_EQ(messages.Texts(),
              QStringList{Report(QStringLiteral("当前年度文件：“"), YearPath(2007), after, after)});
    EXPECT_EQ(FileBytes(YearPath(2007)), compact);
}

TEST_F(DataFileReorganizationTest, AKilledRunsLeftoversAreRemovedAndTheRunGoesOn) {
    LeaveFreePages();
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

TEST_F(DataFileReorganizationTest, TheReplacedFileKeepsItsModeOwnerAndGroup) {
    LeaveFreePages();
    const QByteArray path = QFile::encodeName(YearPath(2007));
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    const bool otherOwner = ::geteuid() == 0 && ::chown(path.constData(), 4321, 4322) == 0;
    const qint64 before = QFileInfo(YearPath(2007)).size();

    ASSERT_TRUE(ReorganizeDataFile(app));
    ASSERT_LT(QFileInfo(YearPath(2007)).size(), before);  // the file was replaced
    struct stat after {};
    ASSERT_EQ(::stat(path.constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    if (otherOwner) {
        EXPECT_EQ(after.st_uid, 4321u);
        EXPECT_EQ(after.st_gid, 4322u);
    }
}

TEST_F(DataFileReorganizationTest, AFileThatCannotBeOpenedAgainEndsTheProgram) {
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
    const qint64 after = std::min(before, QFileInfo(logPath).size());
    EXPECT_EQ(messages.Texts(),
              QStringList{Report(QStringLiteral("当前日志文件：“"), logPath, before, after)});
    EXPECT_EQ(ReadDatabaseRows(logPath).at(QStringLiteral("QVTASK")),
              rows.at(QStringLiteral("QVTASK")));
    EXPECT_EQ(LogRows(),
              (std::vector<std::pair<int, QString>>{{9, QStringLiteral("整理日志文件")}}));
}

}  // namespace
