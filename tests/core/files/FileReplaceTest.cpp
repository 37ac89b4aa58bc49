// A replaced file keeps who may use it: its mode, owner and group, whether it is replaced by a
// rename (restore, reorganisation, import) or by a copy. Renames that never replace and never
// copy, and files written whole that never write through a link: what has the name stays (a link
// as a link, the file it points to untouched), and a rename the system refuses leaves both names
// as they were.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"
#include "core/files/ReplacingFile.h"
#include "tests/support/FailingDisk.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlantedLinks.h"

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

bool IsLink(const QString& path) {
    return PlantedLinks::IsLink(path);
}

void Link(const QString& pointee, const QString& link) {
    PlantedLinks::Link(pointee, link);
}

// What a test puts beneath the renames: the system's call, or one that answers for it.
// The renames here are of paths: the folders are the working folder's.
std::function<int(const char*, const char*, unsigned int)> beneath;
RenameCall systemRename = nullptr;

int Beneath(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    return beneath ? beneath(from, to, flags) : systemRename(fromFolder, from, toFolder, to, flags);
}

class RenameCallScope {
public:
    explicit RenameCallScope(std::function<int(const char*, const char*, unsigned int)> call) {
        beneath = std::move(call);
        systemRename = SetRenameCallForTests(Beneath);
    }
    ~RenameCallScope() {
        SetRenameCallForTests(systemRename);
        beneath = nullptr;
    }
};

// What stands under the name a built file is to take.
enum class Taken { Nothing, File, LinkToFile, LinkToNowhere, Folder };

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

TEST(FileRename, RenamingWithoutReplacingLeavesWhatHasTheNameAsItIs) {
    using platform::db::test::FailingDisk;
    const struct {
        Taken taken;
        const char* what;
    } cases[] = {
        {Taken::Nothing, "nothing"},   {Taken::File, "a file"},
        {Taken::LinkToFile, "a link"}, {Taken::LinkToNowhere, "a link that leads nowhere"},
        {Taken::Folder, "a folder"},
    };
    const struct {
        unsigned lacks;
        const char* what;
    } disks[] = {
        {0, "renameat2"},
        {FailingDisk::kNoReplaceRename, "a file system without the flag"},
        {FailingDisk::kNoReplaceRename | FailingDisk::kHardLinks,
         "a file system without the flag and without hard links"},
    };
    FailingDisk disk;
    for (const auto& d : disks) {
        SCOPED_TRACE(d.what);
        disk.Lack(d.lacks);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            QTemporaryDir dir;
            const QString built = dir.filePath(QStringLiteral("2008.kvd.new"));
            const QString target = dir.filePath(QStringLiteral("2008.kvd"));
            const QString pointee = dir.filePath(QStringLiteral("other/2008.kvd"));
            ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
            Write(built, "built");
            switch (c.taken) {
                case Taken::Nothing:
                    break;
                case Taken::File:
                    Write(target, "first");
                    break;
                case Taken::LinkToFile:
                    Write(pointee, "first");
                    Link(pointee, target);
                    break;
                case Taken::LinkToNowhere:
                    Link(pointee, target);
                    break;
                case Taken::Folder:
                    ASSERT_TRUE(QDir().mkpath(target));
                    break;
            }
            errno = 0;
            const bool renamed = RenameWithoutReplacing(built, target);
            const int error = errno;
            EXPECT_EQ(renamed, c.taken == Taken::Nothing);
            if (renamed) {
                EXPECT_EQ(Read(target), QByteArray("built"));
                EXPECT_FALSE(NameExists(built));
                continue;
            }
            EXPECT_EQ(error, EEXIST);
            EXPECT_EQ(Read(built), QByteArray("built"));
            EXPECT_EQ(IsLink(target),
                      c.taken == Taken::LinkToFile || c.taken == Taken::LinkToNowhere);
            EXPECT_EQ(Read(c.taken == Taken::File ? target : pointee),
                      c.taken == Taken::File || c.taken == Taken::LinkToFile ? QByteArray("first")
                                                                             : QByteArray());
            EXPECT_EQ(QFileInfo::exists(pointee), c.taken == Taken::LinkToFile);
        }
    }
}

// Without the no-replace rename the file is linked under the new name and its old name removed:
// when that removal fails, the call fails with its cause and the new name goes again, so that the
// names are as they were.
TEST(FileRename, ALinkWhoseOldNameCannotBeRemovedIsUndone) {
    using platform::db::test::FailingDisk;
    FailingDisk disk;
    disk.Lack(FailingDisk::kNoReplaceRename);
    for (const int error : {EACCES, EBUSY, EIO}) {
        SCOPED_TRACE(std::strerror(error));
        QTemporaryDir dir;
        const QString built = dir.filePath(QStringLiteral("kavo.PST.1.0000000a.new"));
        const QString target = dir.filePath(QStringLiteral("kavo.PST"));
        Write(built, "built");
        disk.RefuseRemoving(built, error);
        errno = 0;
        EXPECT_FALSE(RenameWithoutReplacing(built, target));
        EXPECT_EQ(errno, error);
        disk.RefuseRemoving(QString(), 0);
        EXPECT_FALSE(NameExists(target));
        EXPECT_EQ(Read(built), QByteArray("built"));
        EXPECT_EQ(StatOf(built).st_nlink, 1u);
    }
}

// A file written whole under a name replaces the name: a link there goes as a link and the file
// it points to keeps its bytes; a rename the disk refuses leaves the name as it was and nothing
// beside it. The same for a copy (a restore's copy of the year's file, a backup).
TEST(FileRename, AFileWrittenWholeReplacesALinkAndNeverWritesThroughIt) {
    const struct {
        Taken taken;
        int renameError;  // 0: the rename goes through
        const char* what;
    } cases[] = {
        {Taken::Nothing, 0, "nothing"},
        {Taken::File, 0, "a file"},
        {Taken::LinkToFile, 0, "a link"},
        {Taken::LinkToNowhere, 0, "a link that leads nowhere"},
        {Taken::File, ENOSPC, "a file, the disk full at the rename"},
        {Taken::LinkToFile, EIO, "a link, an I/O error at the rename"},
    };
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "CopyFileReplacing" : "ReplacingFile");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            QTemporaryDir dir;
            const QString target = dir.filePath(QStringLiteral("2007.kvd.恢复前"));
            const QString pointee = dir.filePath(QStringLiteral("2007.kvd"));
            if (c.taken == Taken::File) Write(target, "old");
            if (c.taken == Taken::LinkToFile) Write(pointee, "the year's own file");
            if (c.taken == Taken::LinkToFile || c.taken == Taken::LinkToNowhere)
                Link(pointee, target);
            const QString source = dir.filePath(QStringLiteral("source"));
            Write(source, "new");
            RenameCallScope scope([&](const char* from, const char* to, unsigned int flags) {
                if (c.renameError == 0) return systemRename(AT_FDCWD, from, AT_FDCWD, to, flags);
                errno = c.renameError;
                return -1;
            });
            bool written = false;
            if (copy) {
                written = CopyFileReplacing(source, target);
            } else {
                ReplacingFile file(target);
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                ASSERT_EQ(file.write("new"), 3);
                written = file.commit();
                if (!written) {
                    EXPECT_EQ(file.NoRoom(), c.renameError == ENOSPC);
                }
            }
            EXPECT_EQ(written, c.renameError == 0);
            if (written) {
                EXPECT_FALSE(IsLink(target));
                EXPECT_EQ(Read(target), QByteArray("new"));
            } else {
                EXPECT_EQ(IsLink(target), c.taken == Taken::LinkToFile);
                EXPECT_EQ(Read(target), c.taken == Taken::File ? QByteArray("old")
                                                               : QByteArray("the year's own file"));
            }
            EXPECT_EQ(Read(pointee), c.taken == Taken::LinkToFile
                                         ? QByteArray("the year's own file")
                                         : QByteArray());
            EXPECT_EQ(QFileInfo::exists(pointee), c.taken == Taken::LinkToFile);
            // Nothing is left beside the name.
            QStringList expected{QStringLiteral("source")};
            if (NameExists(target)) expected << QFileInfo(target).fileName();
            if (c.taken == Taken::LinkToFile) expected << QStringLiteral("2007.kvd");
            expected.sort();
            EXPECT_EQ(
                QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                expected);
        }
    }
}

// A folder that everyone may write holds a file this user may not write (read-only, and for
// the superuser's test another user's): the folder would let him rename a new file over it, but
// the file is not his to replace. A new file in the folder is.
TEST(FileRename, AFolderOrAFileThisUserMayNotWriteIsNotReplaced) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(ReplacingFile(folder).open(QIODevice::WriteOnly));
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    Write(readOnly, "kept");
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QString source = dir.filePath(QStringLiteral("source"));
    Write(source, "new");
    ASSERT_EQ(::chmod(QFile::encodeName(source).constData(), 0644), 0);
    enum Failure { kOpened = 1, kCopiedOver = 2, kNoNewFile = 4 };
    const int failures = AsAnOrdinaryUser([&] {
        int failed = 0;
        if (ReplacingFile(readOnly).open(QIODevice::WriteOnly)) failed |= kOpened;
        if (CopyFileReplacing(source, readOnly)) failed |= kCopiedOver;
        if (!CopyFileReplacing(source, dir.filePath(QStringLiteral("his")))) failed |= kNoNewFile;
        return failed;
    });
    ASSERT_LT(failures, 8) << "the child could not become an ordinary user: " << failures;
    EXPECT_FALSE(failures & kOpened) << "opened to replace the read-only file";
    EXPECT_FALSE(failures & kCopiedOver) << "copied over the read-only file";
    EXPECT_FALSE(failures & kNoNewFile) << "the folder took no new file of his";
    EXPECT_EQ(Read(readOnly), QByteArray("kept"));
    EXPECT_EQ(Read(dir.filePath(QStringLiteral("his"))), QByteArray("new"));
}

// A file replaced by a rename (restore, reorganisation, import) replaces a link under the target's
// name as a link, and takes no access from it; a built file whose own name is a link is refused.
TEST(FileRename, ReplacingByRenameActsOnTheNamesNotOnWhatLinksLeadTo) {
    QTemporaryDir dir;
    const QString pointee = dir.filePath(QStringLiteral("elsewhere"));
    Write(pointee, "elsewhere");
    ASSERT_EQ(::chmod(QFile::encodeName(pointee).constData(), 0600), 0);
    const QString target = dir.filePath(QStringLiteral("2007.kvd"));
    Link(pointee, target);
    const QString built = dir.filePath(QStringLiteral("2007.kvd.restoring"));
    Write(built, "restored");
    ASSERT_EQ(::chmod(QFile::encodeName(built).constData(), 0640), 0);
    ASSERT_TRUE(ReplaceFileByRename(built, target));
    EXPECT_FALSE(IsLink(target));
    EXPECT_EQ(Read(target), QByteArray("restored"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(Read(pointee), QByteArray("elsewhere"));

    const QString linkedBuild = dir.filePath(QStringLiteral("2007.kvd_qvCopy"));
    Link(pointee, linkedBuild);
    EXPECT_FALSE(ReplaceFileByRename(linkedBuild, target));
    EXPECT_EQ(Read(target), QByteArray("restored"));
    EXPECT_TRUE(IsLink(linkedBuild));
}
