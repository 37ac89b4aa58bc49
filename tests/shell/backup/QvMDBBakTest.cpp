// The application's backup archive: its header from the login context, saving under a temporary
// name, restoring with the file errors reported, and a kept archive read back.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <QBuffer>

#include "platform/db/Transaction.h"
#include "platform/io/ArchiveWriter.h"
#include "shell/backup/DataFileReorganization.h"
#include "shell/backup/DataFileRestore.h"
#include "shell/backup/QvMDBBak.h"
#include "tests/shell/backup/BackupFixture.h"

namespace {

// KAVO_SOURCE_DIR has to be a string literal, since it is joined to the rest of the path when
// compiled. The kept archive is therefore found whatever folder the tests run in.
QString FixturePath() {
    return QStringLiteral(KAVO_SOURCE_DIR "/tests/fixtures/backup-2007.bak");
}

class QvMDBBakTest : public BackupFixture {
protected:
    // Lies in the year folder itself, so FolderFiles lists the archive too once it is saved.
    QString ArchivePath() const { return app.Folder() + QStringLiteral("/2007.kvd.bak"); }

    // The files of the year folder, so that a test sees what a save or restore left there.
    QStringList FolderFiles() const {
        // Hidden files are included so that a leftover under a dotted name would show, and sorting
        // by name lets two lists be compared directly.
        return QDir(app.Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Opens the year file again after a restore replaced it.
    void Reopen() { ASSERT_TRUE(ReopenDataFile(app.GetSession(), YearPath(2007))); }
};

TEST_F(QvMDBBakTest, TheHeaderDescribesTheOpenYearDataFile) {
    const CQvMDBBak archive(app.GetDataFileDatabase());
    EXPECT_EQ(archive.m_productNo, 7);
    EXPECT_EQ(archive.m_year, 2007);
    EXPECT_EQ(archive.m_unitName, QStringLiteral("U"));
    EXPECT_EQ(archive.m_operatorText, QStringLiteral("管理员(101)"));
    EXPECT_EQ(archive.m_backupTime, QStringLiteral("2007年5月10\t日9时5分"));
    EXPECT_EQ(archive.m_databaseName, YearPath(2007));
    // Compared as two hex digits per character, so the 18 digits stand for nine characters and a
    // mismatch stays readable.
    EXPECT_EQ(archive.m_marker.toLatin1().toHex(), QByteArray("0203060408"
                                                              "1b151007"));
}

TEST_F(QvMDBBakTest, SavedArchiveRestoresTheRowsExactly) {
    const DatabaseRows kept = KeptRows();
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
    // The folder as a freshly opened file leaves it: a connection that has written keeps its
    // journal beside the file until it closes.
    Reopen();
    const QStringList files = FolderFiles();

    // One table loses its rows and another keeps its row with a changed value, so the restore has
    // to bring back what is missing and also overwrite what is there.
    Db().Execute(QStringLiteral("DELETE FROM P1"));
    Db().Execute(QStringLiteral("UPDATE SYSTAB SET NA='改'"));
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase())
                    .RestoreFromFile(ArchivePath(), CQvMDBBak::kCheckedRestore));
    // A successful restore leaves the session's database closed, so the file must be opened again
    // before it is used. The failing restores tested below leave it open.
    EXPECT_FALSE(app.GetDataFileDatabase()->IsOpen());
    Reopen();
    EXPECT_EQ(KeptRows(), kept);
    EXPECT_EQ(FolderFiles(), files);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(QvMDBBakTest, AFailedBackupLeavesTheOlderArchiveAndNothingElse) {
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
    const QByteArray older = FileBytes(ArchivePath());
    const QStringList files = FolderFiles();

    // The MEMO column is what the archive cannot hold; LONG alone would be accepted.
    Db().Execute(QStringLiteral("CREATE TABLE ZNOTE(A LONG,B MEMO)"));
    EXPECT_FALSE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
    // ZNOTE is still in the file here, yet the message expected is the one about the file name: an
    // impossible target is reported before the unsuitable table is.
    EXPECT_FALSE(CQvMDBBak(app.GetDataFileDatabase())
                     .SaveToFile(app.Folder() + QStringLiteral("/无此目录/x.bak")));
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("ZNOTE表中有无效的栏，备份失败！"),
                                             QStringLiteral("无效的文件名。")}));
    EXPECT_EQ(messages.Shown()[0].icon, platform::app::MB_ICONSTOP);
    EXPECT_EQ(FileBytes(ArchivePath()), older);
    EXPECT_EQ(FolderFiles(), files);
}

TEST_F(QvMDBBakTest, AHeaderTextGbkCannotHoldNamesTheCause) {
    // A set made before its folder name was checked, and a unit name from the SQL window.
    const QString folder = app.Folder() + QStringLiteral("/账套€/2007.kvd");
    // The header fields are filled on construction but written only by SaveToFile, so changing one
    // in between is enough. No folder of that name has to exist.
    CQvMDBBak inFolder(app.GetDataFileDatabase());
    inFolder.m_databaseName = folder;
    EXPECT_FALSE(inFolder.SaveToFile(ArchivePath()));
    CQvMDBBak ofUnit(app.GetDataFileDatabase());
    ofUnit.m_unitName = QStringLiteral("单位\U0001F600");
    EXPECT_FALSE(ofUnit.SaveToFile(ArchivePath()));
    // Each message names the header field at fault and quotes its whole text, so the two failures
    // can be told apart.
    EXPECT_EQ(
        messages.Texts(),
        (QStringList{
            QStringLiteral("数据文件的路径“%1”中有GBK编码不能表示的字符，备份失败！").arg(folder),
            QStringLiteral("单位名称“单位\U0001F600”中有GBK编码不能表示的字符，备份失败！")}));
    EXPECT_FALSE(QFile::exists(ArchivePath()));
}

TEST_F(QvMDBBakTest, FileErrorsOfARestoreAreReportedAndLeaveTheFile) {
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
    const QByteArray archive = FileBytes(ArchivePath());
    const QString truncated = app.Folder() + QStringLiteral("/cut_2007_kvd.bak");
    const QString empty = app.Folder() + QStringLiteral("/empty_2007_kvd.bak");
    {
        // The block closes the file, and so flushes it, before a restore reads it.
        QFile file(truncated);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Only the last five bytes are missing, so everything before them still reads well. The
        // year file staying unchanged shows that it is not replaced before the archive has been
        // read to its end.
        file.write(archive.left(archive.size() - 5));
    }
    // The temporary QFile creates the file and closes it again at the end of the statement,
    // leaving zero bytes.
    ASSERT_TRUE(QFile(empty).open(QIODevice::WriteOnly));
    const QByteArray before = FileBytes(YearPath(2007));

    const struct {
        QString path;
        QStringList shown;
    } cases[] = {
        {app.Folder() + QStringLiteral("/none_2007_kvd.bak"),
         {QStringLiteral("无法找到该文件。\n请验证给出的路径和文件名是否正确。")}},
        {truncated, {QStringLiteral("非预期的文件格式。")}},
        {empty, {}},
    };
    // The cases share one open database, which works only because a failed restore neither closes
    // nor changes it. The empty archive fails without a message, so the return value alone tells
    // of it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        messages.Clear();
        EXPECT_FALSE(CQvMDBBak(app.GetDataFileDatabase())
                         .RestoreFromFile(c.path, CQvMDBBak::kCheckedRestore));
        EXPECT_EQ(messages.Texts(), c.shown);
        EXPECT_EQ(FileBytes(YearPath(2007)), before);
        EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    }
}

TEST_F(QvMDBBakTest, AnArchiveNotOfOneYearFileIsRefusedAndTheFileKept) {
    // The first case gives the archive a second SYSTAB row, the second a second operator numbered
    // 101.
    const struct {
        const char* add;
        const char* remove;
    } cases[] = {
        {"INSERT INTO SYSTAB(NA,AN,PY) VALUES('X','ID-2',2007)",
         "DELETE FROM SYSTAB WHERE AN='ID-2'"},
        {"INSERT INTO OPR(OPNO,NA) VALUES('101','又一个')", "DELETE FROM OPR WHERE NA='又一个'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.add);
        Db().Execute(QString::fromUtf8(c.add));
        ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).SaveToFile(ArchivePath()));
        // The extra row is taken out again after the save, so only the archive is unacceptable.
        // The bytes to compare with must be read after this, because the deletion itself changes
        // the file.
        Db().Execute(QString::fromUtf8(c.remove));
        const QByteArray before = FileBytes(YearPath(2007));
        messages.Clear();
        EXPECT_FALSE(RestoreDataFile(app, ArchivePath()));
        EXPECT_EQ(messages.Texts(),
                  (QStringList{QStringLiteral("非预期的文件格式。"),
                               QStringLiteral("数据恢复失败！\n  系统将试图复原原数据！")}));
        EXPECT_EQ(FileBytes(YearPath(2007)), before);
        EXPECT_TRUE(app.GetDataFileDatabase()->IsOpen());
    }
}

TEST_F(QvMDBBakTest, AFullDiskHasItsOwnMessage) {
    // A small file system of its own, mounted in a mount namespace of this test process alone so
    // that nothing outside ever sees it; without the right to, there is no full disk to try.
    const QString medium = Folder(QStringLiteral("medium"));
    // The order matters: the namespace comes first, then every mount in it is made private, as a
    // shared one would pass the new mount on to the outside. The first call that fails ends the
    // chain and skips the test.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(medium).constData(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a small file system here";
    // Made only once the mount has succeeded. Its destructor also runs when an assertion leaves
    // the test early, and before the fixture's TearDown, which then finds an ordinary folder.
    // MNT_DETACH detaches the file system even while something in it is in use.
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(medium)};
    {
        // The 2000 texts of 30 characters come to 60,000 characters, far beyond the 16,384 bytes
        // of the medium. A single transaction saves a commit for each row.
        platform::db::Transaction transaction(Db());
        for (int i = 0; i < 2000; ++i)
            Db().Execute(QStringLiteral("INSERT INTO P1 VALUES('9%1',0,0,0,'%2')")
                             .arg(i)
                             .arg(QString(30, u'x')));
        transaction.Commit();
    }
    messages.Clear();
    EXPECT_FALSE(CQvMDBBak(app.GetDataFileDatabase())
                     .SaveToFile(medium + QStringLiteral("/U20070510_2007_kvd.bak")));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("目的磁盘驱动器已满。")});
    EXPECT_TRUE(QDir(medium).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(QvMDBBakTest, TheKeptArchiveRebuildsItsRows) {
    // The fixture was written by this code from the rows of this fixture; reading it rebuilds
    // them exactly, and the table block written today is byte for byte the kept one.
    CQvMDBBak reader(app.GetDataFileDatabase());
    // The path expected below is not that of this test's year file, so it can only have come from
    // the archive and not from the constructor.
    ASSERT_TRUE(reader.RestoreFromFile(FixturePath(), CQvMDBBak::kHeaderRead));
    EXPECT_EQ(reader.m_databaseName, QStringLiteral("/home/kavo/Qelmar数据/U/2007.kvd"));
    EXPECT_EQ(reader.m_unitName, QStringLiteral("U"));
    EXPECT_EQ(reader.m_backupTime, QStringLiteral("2007年5月10\t日9时5分"));

    QBuffer block;
    block.open(QIODevice::WriteOnly);
    platform::io::ArchiveWriter writer(block);
    // Must come before the DELETE below, while P1 still has the rows the archive was made from.
    // The block is searched for within the archive, which holds more than this one table.
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase()).WriteTable(QStringLiteral("P1"), writer));
    EXPECT_TRUE(FileBytes(FixturePath()).contains(block.data()));

    Db().Execute(QStringLiteral("DELETE FROM P1"));
    Db().Execute(QStringLiteral("UPDATE SYSTAB SET NA='改'"));
    ASSERT_TRUE(CQvMDBBak(app.GetDataFileDatabase())
                    .RestoreFromFile(FixturePath(), CQvMDBBak::kUncheckedRestore));
    Reopen();
    DatabaseRows rows = ReadDatabaseRows(YearPath(2007));
    // Each value follows a letter for its type, and doubles appear as their 16 hex digits, so that
    // a difference in the last bit shows. For example 3fd3333333333334 is the result of 0.1 + 0.2,
    // one step above the double nearest to 0.3.
    EXPECT_EQ(
        rows[QStringLiteral("P1")],
        (QStringList{"KNO=t1001|MY=d40934a4584fcd47c|NA=t现金|NJD=i-3|SL=d43bbc16d674ec800",
                     "KNO=t1002|MY=d3fd3333333333334|NA=tD'2 银行|NJD=i7|SL=d8245c72a06ba4d9e"}));
    // NA is U again, so the changed value was overwritten from the archive.
    EXPECT_EQ(rows[QStringLiteral("SYSTAB")],
              QStringList{"AN=tID-1|JT=t031|KJ=t×××|MM=i0|NA=tU|PY=i2007|T1=t×××|T13=t"});
}

}  // namespace
