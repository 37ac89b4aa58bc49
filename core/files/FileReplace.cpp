#include "core/files/FileReplace.h"

#include <fcntl.h>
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

}  // namespace

bool SyncFolderToDisk(const QString& path) {
    return SyncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
}

bool SyncFileToDisk(const QString& path) {
    return SyncPath(path, O_RDONLY);
}

bool ReplaceFileByRename(const QString& from, const QString& to) {
    if (!SyncFileToDisk(from)) return false;
    // rename(2) replaces an existing target in one step; QFile::rename would refuse it.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    SyncFolderToDisk(to);
    return true;
}

bool CopyFileReplacing(const QString& source, const QString& target) {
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
    SyncFolderToDisk(target);
    return true;
}
