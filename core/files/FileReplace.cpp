/*
 * A file is replaced here by one rename, with a flush of the folder after it. ReplaceFileByRename
 * prepares a finished file through a single descriptor, first its access and then its flush, and
 * only then renames it. CopyFileReplacing streams the source into a ReplacingFile, whose commit
 * does the same preparation. Both share SyncFolderToDisk for the last step.
 */
#include "core/files/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>

#include "core/files/FileRename.h"
#include "core/files/ReplacingFile.h"

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

bool SyncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

}  // namespace

bool SyncFolderToDisk(const QString& path) {
    return SyncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

bool SyncFileToDisk(const QString& path) {
    return SyncPath(path, O_RDONLY);
}

bool TakeAccessOf(const QString& path, int fd) {
    return TakeAccessOfAt(AT_FDCWD, QFile::encodeName(path), fd);
}

bool TakeAccessOfAt(int folder, const QByteArray& name, int fd) {
    struct stat access {};
    if (::fstatat(folder, name.constData(), &access, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(access.st_mode))
        return true;
    struct stat current {};
    if (::fstat(fd, &current) != 0) return false;
    // Owner first: changing it may clear the set-id bits that the mode then sets again. A user
    // who may not give the file away still keeps the group where he belongs to it.
    if (current.st_uid != access.st_uid || current.st_gid != access.st_gid) {
        // Where the owner cannot be given, uid_t(-1) leaves it unchanged and asks for the group
        // alone. That result is dropped, as only the mode decides success.
        if (::fchown(fd, access.st_uid, access.st_gid) != 0)
            (void)!::fchown(fd, uid_t(-1), access.st_gid);
    }
    // The mask drops the file type bits: 0100644 becomes 0644.
    return ::fchmod(fd, access.st_mode & 07777) == 0;
}

bool ReplaceFileByRename(const QString& from, const QString& to) {
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ready = TakeAccessOf(to, fd) && ::fsync(fd) == 0;
    // Kept because close may overwrite errno, which the caller is to read.
    const int error = errno;
    ::close(fd);
    if (!ready) {
        errno = error;
        return false;
    }
    if (!RenameReplacing(from, to)) return false;
    // The name has already changed hands, so a failed flush here does not turn the result into
    // FALSE.
    SyncFolderToDisk(to);
    return true;
}

bool CopyFileReplacing(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    ReplacingFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    // An empty source skips the loop, and the commit then makes an empty target. Every early
    // return leaves `out` to its destructor, which discards the unfinished copy.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) return false;
        if (out.write(chunk) != chunk.size()) return false;
    }
    if (in.error() != QFileDevice::NoError || !out.commit()) return false;
    SyncFolderToDisk(target);
    return true;
}
