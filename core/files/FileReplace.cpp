#include "core/files/FileReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

constexpr qint64 kCopyChunk = 1 << 20;

bool SyncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool StatPath(const QString& path, struct stat& info) {
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

bool ApplyAccess(const struct stat& access, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat current {};
    if (::stat(name.constData(), &current) != 0) return false;
    // Owner first: changing it may clear the set-id bits that the mode then sets again. A user
    // who may not give the file away still keeps the group where he belongs to it.
    if (current.st_uid != access.st_uid || current.st_gid != access.st_gid) {
        if (::chown(name.constData(), access.st_uid, access.st_gid) != 0)
            (void)!::chown(name.constData(), uid_t(-1), access.st_gid);
    }
    return ::chmod(name.constData(), access.st_mode & 07777) == 0;
}

}  // namespace

bool SyncFolderToDisk(const QString& path) {
    return SyncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

bool SyncFileToDisk(const QString& path) {
    return SyncPath(path, O_RDONLY);
}

bool ReplaceFileByRename(const QString& from, const QString& to) {
    struct stat access {};
    if (StatPath(to, access) && !ApplyAccess(access, from)) return false;
    if (!SyncFileToDisk(from)) return false;
    // rename(2) replaces an existing target in one step; QFile::rename would refuse it.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    SyncFolderToDisk(to);
    return true;
}

bool CopyFileReplacing(const QString& source, const QString& target) {
    struct stat access {};
    const bool existed = StatPath(target, access);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    // QSaveFile writes beside the target, flushes to the disk and renames only on commit.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kCopyChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return false;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            return false;
        }
    }
    if (in.error() != QFileDevice::NoError || !out.commit()) return false;
    if (existed) ApplyAccess(access, target);
    SyncFolderToDisk(target);
    return true;
}
