#include "core/files/StagingHold.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace {

// The file system takes no byte locks (some network file systems and FUSE mounts).
bool LocksUnsupported(int error) {
    return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

// Another holder's lock conflicts.
bool Busy(int error) {
    return error == EAGAIN || error == EACCES;
}

// Whether the name still leads to the open file.
bool StillNamed(int fd, const QByteArray& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

}  // namespace

StagingHold::~StagingHold() {
    Release();
}

QString StagingHold::FileName() {
    return QStringLiteral(".held");
}

StagingHold::Result StagingHold::TakeNew(const QString& folder) {
    Release();
    const QByteArray path = QFile::encodeName(folder + u'/' + FileName());
    const int fd =
        ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // EEXIST: a program clearing folders away made it first; ENOENT: it removed the folder.
    if (fd < 0) return errno == EEXIST || errno == ENOENT ? Held : Failed;
    const Result result = Lock(fd, F_WRLCK, path);
    // Without byte locks the folder is this program's all the same: nobody else can take it.
    if (result == Held && LocksUnsupported(errno) && StillNamed(fd, path)) {
        m_fd = fd;
        m_path = path;
        return Taken;
    }
    if (result != Taken) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return result;
}

StagingHold::Result StagingHold::TakeLeft(const QString& folder) {
    Release();
    const QByteArray path = QFile::encodeName(folder + u'/' + FileName());
    short type = F_WRLCK;
    int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENOENT) return Held;  // the folder is gone: another program cleared it
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int error = errno;
        type = F_RDLCK;
        fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) errno = error;
    }
    if (fd < 0) return Failed;
    const Result result = Lock(fd, type, path);
    if (result != Taken) {
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return result;
}

StagingHold::Result StagingHold::Lock(int fd, short type, const QByteArray& path) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    int rc;
    do {
        rc = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) return Busy(errno) || LocksUnsupported(errno) ? Held : Failed;
    // Locked a file that a program clearing the folder away had already removed.
    if (!StillNamed(fd, path)) {
        errno = ENOENT;
        return Held;
    }
    m_fd = fd;
    m_path = path;
    return Taken;
}

bool StagingHold::RemoveFile() {
    if (m_path.isEmpty()) return true;
    return ::unlink(m_path.constData()) == 0 || errno == ENOENT;
}

void StagingHold::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}
