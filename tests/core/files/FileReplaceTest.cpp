// A replaced file keeps who may use it: its mode, owner and group, whether it is replaced by a
// rename (restore, reorganisation, import) or by a copy.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/files/FileReplace.h"

namespace {

struct stat StatOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A shared file: mode 0666 and, when this user may give files away, another user's.
QString SharedTarget(const QTemporaryDir& dir, bool& otherOwner) {
    const QString target = dir.filePath(QStringLiteral("2007.kvd"));
    Write(target, "old");
    ::chmod(QFile::encodeName(target).constData(), 0666);
    otherOwner =
        ::geteuid() == 0 && ::chown(QFile::encodeName(target).constData(), 4321, 4322) == 0;
    return target;
}

}  // namespace

TEST(FileReplace, ReplacementsKeepModeOwnerAndGroup) {
    for (const bool byRename : {true, false}) {
        SCOPED_TRACE(byRename ? "rename" : "copy");
        QTemporaryDir dir;
        bool otherOwner = false;
        const QString target = SharedTarget(dir, otherOwner);
        const QString source = dir.filePath(QStringLiteral("new"));
        Write(source, "new");
        ::chmod(QFile::encodeName(source).constData(), 0600);

        ASSERT_TRUE(byRename ? ReplaceFileByRename(source, target)
                             : CopyFileReplacing(source, target));
        EXPECT_EQ(Read(target), QByteArray("new"));
        const struct stat after = StatOf(target);
        EXPECT_EQ(after.st_mode & 07777, 0666u);
        if (otherOwner) {
            EXPECT_EQ(after.st_uid, 4321u);
            EXPECT_EQ(after.st_gid, 4322u);
        }
    }
}

TEST(FileReplace, ANewTargetGetsTheSourcesAccess) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("new"));
    const QString target = dir.filePath(QStringLiteral("2007.kvd"));
    Write(source, "new");
    ::chmod(QFile::encodeName(source).constData(), 0640);
    ASSERT_TRUE(ReplaceFileByRename(source, target));
    EXPECT_EQ(StatOf(target).st_mode & 07777, 0640u);
}
