#include "platform/io/FileUseLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace platform::io {

namespace {

// One byte of the lock file stands for the whole data file, the next one for its name.
bool SetLock(int fd, short type, FileUseLock::Mode mode, bool wait) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = mode == FileUseLock::Naming ? 1 : 0;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

short LockType(FileUseLock::Mode mode) {
    return mode == FileUseLock::Shared ? F_RDLCK : F_WRLCK;
}

}  // namespace

FileUseLock::~FileUseLock() {
    Unlock();
}

QString FileUseLock::LockFilePath(const QString& path) {
    const QFileInfo file(path);
    return file.absolutePath() + QStringLiteral("/.") + file.fileName() + QStringLiteral(".lock");
}

FileUseLock::Result FileUseLock::Lock(const QString& path, Mode mode) {
    return Take(path, mode, false);
}

FileUseLock::Result FileUseLock::WaitForLock(const QString& path, Mode mode) {
    return Take(path, mode, true);
}

FileUseLock::Result FileUseLock::Take(const QString& path, Mode mode, bool wait) {
    const QString lockPath = LockFilePath(path);
    if (m_fd >= 0 && (m_path != lockPath || (m_mode == Naming) != (mode == Naming))) Unlock();
    if (m_fd < 0) {
        const QByteArray name = QFile::encodeName(lockPath);
        // Read-write so that an exclusive lock can be taken later on the same description; a
        // lock file others made read-only still takes shared locks. A link under the name is
        // followed only to a lock file that is there: nothing is made through it, and its file
        // keeps its mode.
        bool throughLink = false;
        m_fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == ELOOP) {
            throughLink = true;
            m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            if (m_fd < 0 && errno != ENOENT) m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        } else if (m_fd < 0) {
            m_fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (m_fd < 0) {
            struct stat found {};
            return ::stat(name.constData(), &found) == 0 && !S_ISREG(found.st_mode) ? NotAFile
                                                                                    : Unavailable;
        }
        // A folder opens for reading, and takes locks that no other program looks for.
        struct stat opened {};
        if (::fstat(m_fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            Unlock();
            return NotAFile;
        }
        // Everyone who may open the data file must be able to lock it: the umask does not
        // decide that.
        if (!throughLink) (void)::fchmod(m_fd, 0666);
        m_path = lockPath;
        if (!SetLock(m_fd, LockType(mode), mode, wait)) {
            const bool busy = errno == EAGAIN || errno == EACCES;
            Unlock();
            return busy ? InUse : Unavailable;
        }
        m_mode = mode;
        return Locked;
    }
    if (m_mode == mode) return Locked;
    if (!SetLock(m_fd, LockType(mode), mode, wait))
        return errno == EAGAIN || errno == EACCES ? InUse : Unavailable;
    m_mode = mode;
    return Locked;
}

void FileUseLock::Unlock() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

}  // namespace platform::io
