// Checking file names and making their folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/files/FileNameCheck.h"

namespace {

// Tests CFileNameCheck by the results it reports. Tables of paths pin the status and the parts
// split from each name, and the message that goes with a status; the other tests let the object
// look at the disk or make folders. A status is there as soon as the object is constructed, and
// CheckExisting and CreateFolders may replace it, so the status is read after those calls. Files
// and folders on disk live in a QTemporaryDir, which deletes them when its test ends.
struct ParseCase {
    QString path;
    int status;
    QString drive;
    QString title;
    QString extension;
    QString server;
};

TEST(FileNameCheckTest, ParsesPaths) {
    QTemporaryDir dir;
    // Only the temporary folder itself is on disk; neither 数据 nor the file in it is made, and
    // status 1 is expected all the same.
    const QString existing = dir.path() + QStringLiteral("/数据/2007.kvd");
    // Parts found before a refusal are kept: "C:\A:B" gives -1 at its second colon but still
    // reports drive C. In a server path the share takes the drive's place. A dot in a folder name
    // starts no extension, so "A.B\FILE" has title FILE and none.
    const ParseCase cases[] = {
        {"", 0, "", "", "", ""},
        {"a*b.txt", -1, "", "", "", ""},
        {"a\"b", -1, "", "", "", ""},
        {"\\\\SERVER", 5, "", "", "", "SERVER"},
        {"\\\\\\SERVER", -1, "", "", "", ""},
        {"//SERVER/SHARE/x.txt", 4, "SHARE", "x", "txt", "SERVER"},
        // No drive letters exist here, so every drive root is missing.
        {"Q:\\X", 4, "Q", "X", "", ""},
        {"C:\\DATA\\2007.kvd", 4, "C", "2007", "kvd", ""},
        {"C:X", 4, "C", "X", "", ""},
        {"C:\\A:B", -1, "C", "", "", ""},
        {"DATA\\NEW", 1, "", "NEW", "", ""},
        {"..\\x.txt", 1, "", "x", "txt", ""},
        {".", 1, "", "", "", ""},
        {".hidden", -1, "", "", "", ""},
        {"A.B\\FILE", 1, "", "FILE", "", ""},
        {existing, 1, "", "2007", "kvd", ""},
    };
    for (const ParseCase& c : cases) {
        const CFileNameCheck check(c.path);
        EXPECT_EQ(check.GetStatus(), c.status) << c.path.toStdString();
        EXPECT_EQ(check.GetDrive(), c.drive) << c.path.toStdString();
        EXPECT_EQ(check.GetTitle(), c.title) << c.path.toStdString();
        EXPECT_EQ(check.GetExtension(), c.extension) << c.path.toStdString();
        EXPECT_EQ(check.GetServer(), c.server) << c.path.toStdString();
        // The path comes back exactly as given, separators included, even when it was refused.
        EXPECT_EQ(check.GetPath(), c.path);
    }
}

TEST(FileNameCheckTest, StatusTexts) {
    const struct {
        QString path;
        int status;
        QString text;
    } cases[] = {
        {"", 0, QStringLiteral("文件名为空！")},
        {"DATA\\NEW", 1, QStringLiteral("文件名正确！")},
        {"Q:\\X", 4, QStringLiteral("文件名中含有无效驱动器名！")},
        {"\\\\SERVER", 5, QStringLiteral("文件名无驱动器名！")},
        {"a|b", -1, QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\"")},
    };
    for (const auto& c : cases) {
        // The old content shows that the text is replaced, not appended to.
        QString text = QStringLiteral("old");
        EXPECT_EQ(CFileNameCheck(c.path).GetStatusText(text), c.status);
        EXPECT_EQ(text, c.text);
    }
    QString text;
    // Without a path the object answers as it does for an empty one.
    EXPECT_EQ(CFileNameCheck().GetStatusText(text), 0);
    EXPECT_EQ(text, QStringLiteral("文件名为空！"));
}

TEST(FileNameCheckTest, CheckExistingRefusesOnlyExistingFiles) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.txt"));
    // Opening for writing creates the empty file; the temporary QFile closes it at the end of the
    // statement.
    QFile(file).open(QIODevice::WriteOnly);

    CFileNameCheck existingFile(file);
    existingFile.CheckExisting();
    QString text;
    EXPECT_EQ(existingFile.GetStatusText(text), 2);
    EXPECT_EQ(text, QStringLiteral("文件名已存在！"));

    // A folder under the name does not count as an existing file, so the status stays 1.
    CFileNameCheck folder(dir.path());
    folder.CheckExisting();
    EXPECT_EQ(folder.GetStatus(), 1);

    CFileNameCheck missing(dir.filePath(QStringLiteral("b.txt")));
    missing.CheckExisting();
    EXPECT_EQ(missing.GetStatus(), 1);
}

TEST(FileNameCheckTest, CreatesSeveralLevelsOfFolders) {
    QTemporaryDir dir;
    // Backslashes are ordinary name characters to this file system, so the levels exist separately
    // only if CreateFolders splits at them.
    const QString path = dir.path() + QStringLiteral("\\新建\\二级\\三级");
    CFileNameCheck check(path);
    check.CreateFolders(path);
    EXPECT_EQ(check.GetStatus(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("新建/二级/三级"))).isDir());

    // Creating folders that exist already changes nothing and succeeds.
    check.CreateFolders(path);
    EXPECT_EQ(check.GetStatus(), 1);
}

TEST(FileNameCheckTest, CreatesRelativeFoldersInTheCurrentFolder) {
    QTemporaryDir dir;
    // The current folder belongs to the whole process, so it is put back before the expectations
    // and before the temporary folder is deleted.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    CFileNameCheck check(QStringLiteral("DATA\\NEW"));
    check.CreateFolders(QStringLiteral("DATA\\NEW"));
    QDir::setCurrent(previous);
    EXPECT_EQ(check.GetStatus(), 1);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("DATA/NEW"))).isDir());
}

TEST(FileNameCheckTest, FolderCreationStopsAtTheFirstFailure) {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly);

    // A file where a folder should be: the folder below it cannot be made.
    const QString blocked = dir.filePath(QStringLiteral("file/sub"));
    CFileNameCheck check(blocked);
    check.CreateFolders(blocked);
    QString text;
    // A failure on disk has its own status, apart from the -1 of a forbidden character.
    EXPECT_EQ(check.GetStatusText(text), -21);
    EXPECT_EQ(text, QStringLiteral("创建文件夹失败！"));

    // The path itself names an existing file: nothing is created.
    const QString file = dir.filePath(QStringLiteral("file"));
    CFileNameCheck existing(file);
    existing.CreateFolders(file);
    EXPECT_EQ(existing.GetStatus(), 2);

    CFileNameCheck forbidden(QStringLiteral("a<b"));
    // CreateFolders keeps the -1 for the forbidden "<".
    forbidden.CreateFolders(QStringLiteral("a<b"));
    EXPECT_EQ(forbidden.GetStatus(), -1);
}

}  // namespace
