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

const QByteArray& HeldName() {
    static const QByteArray name = QFile::encodeName(StagingHold::FileName());
    return name;
}

// Whether the name in the folder still leads to the open file.
bool StillNamed(int fd, int folder) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 &&
           ::fstatat(folder, HeldName().constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

void CloseKeepingErrno(int fd) {
    const int error = errno;
    ::close(fd);
    errno = error;
}

}  // namespace

StagingHold::~StagingHold() {
    Release();
}

QString StagingHold::FileName() {
    return QStringLiteral(".held");
}

StagingHold::Result StagingHold::TakeNew(int folder) {
    Release();
    const int fd = ::openat(folder, HeldName().constData(),
                            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // EEXIST: a program clearing folders away made it first; ENOENT: it removed the folder.
    if (fd < 0) return errno == EEXIST || errno == ENOENT ? Held : Failed;
    const Result result = Lock(fd, F_WRLCK, folder);
    // Without byte locks the folder is this program's all the same: nobody else can take it.
    if (result == Held && LocksUnsupported(errno) && StillNamed(fd, folder)) {
        m_fd = fd;
        return Taken;
    }
    if (result != Taken) CloseKeepingErrno(fd);
    return result;
}

StagingHold::Result StagingHold::TakeLeft(int folder) {
    Release();
    // Never made here: a folder without the file, or with something else under its name, is not
    // one this system's program made and marked (O_NONBLOCK: a pipe under the name never stops
    // the open).
    constexpr int kHow = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    short type = F_WRLCK;
    int fd = ::openat(folder, HeldName().constData(), O_RDWR | kHow);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        const int error = errno;
        type = F_RDLCK;
        fd = ::openat(folder, HeldName().constData(), O_RDONLY | kHow);
        if (fd < 0 && errno != ENOENT && errno != ELOOP) errno = error;
    }
    // ENOENT: no hold file, or another program cleared the folder; ELOOP: a link.
    if (fd < 0) return errno == ENOENT || errno == ELOOP || errno == ENXIO ? Held : Failed;
    struct stat found {};
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        ::close(fd);
        return Held;
    }
    const Result result = Lock(fd, type, folder);
    if (result != Taken) CloseKeepingErrno(fd);
    return result;
}

StagingHold::Result StagingHold::Lock(int fd, short type, int folder) {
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
    if (!StillNamed(fd, folder)) {
        errno = ENOENT;
        return Held;
    }
    m_fd = fd;
    return Taken;
}

bool StagingHold::Remove(int folder) {
    Release();
    return ::unlinkat(folder, HeldName().constData(), 0) == 0 || errno == ENOENT;
}

void StagingHold::Release() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}
