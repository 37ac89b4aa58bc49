#include "core/files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"

namespace {

// What is held back before it is handed to the system: a write call per line of a long text
// file would cost more than the writing.
constexpr qsizetype kHeldBytes = 1 << 16;

ssize_t SystemWrite(const QString&, int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int SystemSync(const QString&, int fd) {
    return ::fsync(fd);
}

ReplacingFileCalls calls{SystemWrite, SystemSync};

// A name beside the target that nothing has yet, for the new file while it has a name.
QString NameBeside(const QString& target) {
    return QStringLiteral("%1.%2.part")
        .arg(target)
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

// The path through which an unnamed file open at fd is given a name.
QByteArray ThroughProc(int fd) {
    return QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
}

// Whether the unnamed file open at fd can be given a name at commit: through /proc, which a
// chroot, a container or a rescue system may not have mounted (then only a user whom the system
// lets name a file by its descriptor could).
bool CanBeNamed(int fd) {
    return ::faccessat(AT_FDCWD, ThroughProc(fd).constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0;
}

// Gives the unnamed file open at fd a name beside the target that nothing had; FALSE with errno
// set.
bool NameOpenFile(int fd, const QString& target, QString& name) {
    const QByteArray proc = ThroughProc(fd);
    for (int attempt = 0; attempt < 8; ++attempt) {
        name = NameBeside(target);
        const QByteArray encoded = QFile::encodeName(name);
        int linked =
            ::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, encoded.constData(), AT_SYMLINK_FOLLOW);
        // Without /proc the file can still be named by its descriptor where this user may.
        if (linked != 0 && errno == ENOENT)
            linked = ::linkat(fd, "", AT_FDCWD, encoded.constData(), AT_EMPTY_PATH);
        if (linked == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

}  // namespace

ReplacingFile::ReplacingFile(const QString& path) : m_target(path) {}

ReplacingFile::~ReplacingFile() {
    Discard();
}

bool ReplacingFile::open(OpenMode mode) {
    if (isOpen() || !(mode & QIODevice::WriteOnly)) return false;
    m_error = 0;
    m_heldSize = 0;
    const QByteArray target = QFile::encodeName(m_target);
    struct stat found {};
    if (::lstat(target.constData(), &found) == 0) {
        if (S_ISDIR(found.st_mode)) return Fail(EISDIR);
        // As QSaveFile: a file this user may not write is not replaced either.
        if (S_ISREG(found.st_mode) && ::access(target.constData(), W_OK) != 0) return Fail(errno);
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd >= 0 && !CanBeNamed(fd)) {
        ::close(fd);
        fd = -1;
        errno = EOPNOTSUPP;
    }
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files, or no way to name one: the new file has a name of
        // its own from the start, made new (O_EXCL never follows a link).
        for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
            m_named = NameBeside(m_target);
            fd = ::open(QFile::encodeName(m_named).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) m_named.clear();
    }
    if (fd < 0) return Fail(errno);
    if (!QFile::open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Fail(EIO);
    }
    return true;
}

qint64 ReplacingFile::writeData(const char* data, qint64 size) {
    if (m_error != 0) return -1;
    if (m_heldSize + size > kHeldBytes && !WriteHeld()) return -1;
    if (size >= kHeldBytes) return WriteThrough(data, size) ? size : -1;
    // The hold is made once and kept: an archive's many small writes would otherwise grow it
    // anew from nothing after every write to the disk.
    if (!m_held) m_held = std::make_unique_for_overwrite<char[]>(kHeldBytes);
    std::memcpy(m_held.get() + m_heldSize, data, size_t(size));
    m_heldSize += size;
    return size;
}

bool ReplacingFile::seek(qint64 offset) {
    return isOpen() && WriteHeld() && QFile::seek(offset);
}

bool ReplacingFile::WriteHeld() {
    if (m_error != 0) return false;
    const bool written = WriteThrough(m_held.get(), m_heldSize);
    m_heldSize = 0;
    return written;
}

bool ReplacingFile::WriteThrough(const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t written = calls.write(m_target, handle(), data, size_t(size));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            m_error = written < 0 ? errno : EIO;
            setErrorString(qt_error_string(m_error));
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool ReplacingFile::commit() {
    if (!isOpen()) return false;
    if (!WriteHeld()) return Fail(m_error);
    const int fd = handle();
    if (calls.sync(m_target, fd) != 0) return Fail(errno);
    if (!TakeAccessOf(m_target, fd)) return Fail(errno);
    if (m_named.isEmpty()) {
        QString name;
        if (!NameOpenFile(fd, m_target, name)) return Fail(errno);
        m_named = name;
    }
    QFile::close();
    if (!RenameReplacing(m_named, m_target)) return Fail(errno);
    m_named.clear();
    return true;
}

void ReplacingFile::cancelWriting() {
    Discard();
}

bool ReplacingFile::NoRoom() const {
    return m_error == ENOSPC || m_error == EDQUOT || m_error == EFBIG ||
           error() == QFileDevice::ResourceError;
}

void ReplacingFile::Discard() {
    if (isOpen()) QFile::close();
    m_heldSize = 0;
    if (!m_named.isEmpty()) ::unlink(QFile::encodeName(m_named).constData());
    m_named.clear();
}

bool ReplacingFile::Fail(int error) {
    m_error = error;
    Discard();
    setErrorString(qt_error_string(error));
    errno = error;
    return false;
}

ReplacingFileCalls SetReplacingFileCallsForTests(ReplacingFileCalls replacement) {
    const ReplacingFileCalls before = calls;
    calls.write = replacement.write ? replacement.write : SystemWrite;
    calls.sync = replacement.sync ? replacement.sync : SystemSync;
    return before;
}
