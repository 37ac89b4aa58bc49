#include "core/files/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"

namespace {

// A name beside the target that nothing has yet, for the new file while it has a name.
QString NameBeside(const QString& target) {
    return QStringLiteral("%1.%2.part")
        .arg(target)
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

// Gives the unnamed file open at fd a name beside the target that nothing had; FALSE with errno
// set.
bool NameOpenFile(int fd, const QString& target, QString& name) {
    const QByteArray proc = QByteArrayLiteral("/proc/self/fd/") + QByteArray::number(fd);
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
    const QByteArray target = QFile::encodeName(m_target);
    struct stat found {};
    if (::lstat(target.constData(), &found) == 0) {
        if (S_ISDIR(found.st_mode)) return Fail(EISDIR);
        // As QSaveFile: a file this user may not write is not replaced either.
        if (S_ISREG(found.st_mode) && ::access(target.constData(), W_OK) != 0) return Fail(errno);
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: the new file has a name of its own from the
        // start, made new (O_EXCL never follows a link).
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

bool ReplacingFile::commit() {
    if (!isOpen()) return false;
    if (error() != QFileDevice::NoError)
        return Fail(error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    if (!flush()) return Fail(error() == QFileDevice::ResourceError ? ENOSPC : EIO);
    const int fd = handle();
    if (::fsync(fd) != 0) return Fail(errno);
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
