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

// One byte of the lock file stands for the whole data file.
bool SetLock(int fd, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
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
    const QString lockPath = LockFilePath(path);
    if (m_fd >= 0 && m_path != lockPath) Unlock();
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
        if (!SetLock(m_fd, mode == Exclusive ? F_WRLCK : F_RDLCK)) {
            const bool busy = errno == EAGAIN || errno == EACCES;
            Unlock();
            return busy ? InUse : Unavailable;
        }
        m_mode = mode;
        return Locked;
    }
    if (m_mode == mode) return Locked;
    if (!SetLock(m_fd, mode == Exclusive ? F_WRLCK : F_RDLCK))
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
