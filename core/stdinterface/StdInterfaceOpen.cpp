/*
 * Opens exchange files without following a final link or blocking on a pipe, and ties the files
 * checked to those imported later. OpenStdInterfaceFile judges the descriptor it has opened, then
 * asks the live StdInterfaceCheckedFiles, if there is one, whether the file agrees. Before Hold
 * that call records identity and digest; after it, the call only compares identity, and Digest
 * serves the comparison of contents. The order is therefore: construct, check the folder, Hold,
 * import.
 */
#include "core/stdinterface/StdInterfaceOpen.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "core/stdinterface/StdInterfaceFileReader.h"

namespace {

StdInterfaceCheckedFiles* g_checkedFiles = nullptr;

// The path as the check and the import both name it, whatever "." or "//" the folder holds.
QString CheckedKey(const QString& path) {
    // Works on the text of the path without resolving links: "/a/./b//x.txt" and "/a/b/x.txt" give
    // one key.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

// A NUL would end the C string handed to open, which would then name a different, shorter file.
bool IsStdInterfaceFolderName(const QString& name) {
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') &&
           !name.contains(QChar(0));
}

StdInterfaceFileKind OpenStdInterfaceFile(const QString& path, QFile& file, QString* error) {
    // O_NOFOLLOW covers the last component only, so the folder itself may still be reached through
    // a link.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since later calls may overwrite errno.
        const int cause = errno;
        if (cause == ENOENT || cause == ENOTDIR) return StdInterfaceFileKind::Missing;
        if (cause == ELOOP) return StdInterfaceFileKind::Link;
        if (cause == ENXIO || cause == ENODEV) return StdInterfaceFileKind::Special;
        if (error) *error = QString::fromLocal8Bit(std::strerror(cause));
        return StdInterfaceFileKind::Unreadable;
    }
    // Asked of the descriptor, not the path, so the file judged is the file read even if the name
    // is replaced meanwhile. When fstat fails, `found` stays zeroed and the result is Special.
    struct stat found {};
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode)) {
        const bool folder = S_ISDIR(found.st_mode);
        ::close(fd);
        return folder ? StdInterfaceFileKind::Folder : StdInterfaceFileKind::Special;
    }
    if (StdInterfaceCheckedFiles* checked = StdInterfaceCheckedFiles::Active()) {
        const StdInterfaceCheckedFiles::Identity identity{
            qint64(found.st_dev), qint64(found.st_ino), qint64(found.st_size)};
        if (!checked->Agrees(path, identity, fd)) {
            ::close(fd);
            return StdInterfaceFileKind::Changed;
        }
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        if (error) *error = file.errorString();
        return StdInterfaceFileKind::Unreadable;
    }
    return StdInterfaceFileKind::Regular;
}

// The local QFile closes the descriptor on return; what StdInterfaceCheckedFiles recorded during
// the opening remains.
StdInterfaceFileKind StdInterfaceFolderFileKind(const QString& folder, const QString& name,
                                                QString* error) {
    if (!IsStdInterfaceFolderName(name)) return StdInterfaceFileKind::BadName;
    QFile file;
    return OpenStdInterfaceFile(QDir(folder).filePath(name), file, error);
}

QString StdInterfaceFileProblem(StdInterfaceFileKind kind, const QString& error) {
    switch (kind) {
        case StdInterfaceFileKind::Regular:
            return QString();
        case StdInterfaceFileKind::Missing:
            return QStringLiteral("不存在");
        case StdInterfaceFileKind::Folder:
            return QStringLiteral("是文件夹，不是文件");
        case StdInterfaceFileKind::Link:
            return QStringLiteral("是链接，只能导入文件夹中的文件本身");
        case StdInterfaceFileKind::Special:
            return QStringLiteral("不是普通文件（是管道、设备或套接字）");
        case StdInterfaceFileKind::BadName:
            return QStringLiteral("不是该文件夹中的文件名（不能含有“/”）");
        case StdInterfaceFileKind::Unreadable:
            return QStringLiteral("不能打开：%1").arg(error);
        case StdInterfaceFileKind::Changed:
            return QStringLiteral("在导入过程中被其他程序改动或替换");
    }
    return QString();
}

StdInterfaceCheckedFiles::StdInterfaceCheckedFiles() {
    g_checkedFiles = this;
}

// Clears the pointer only if it still names this object, so a newer one stays active.
StdInterfaceCheckedFiles::~StdInterfaceCheckedFiles() {
    if (g_checkedFiles == this) g_checkedFiles = nullptr;
}

StdInterfaceCheckedFiles* StdInterfaceCheckedFiles::Active() {
    return g_checkedFiles;
}

bool StdInterfaceCheckedFiles::Agrees(const QString& path, const Identity& identity, int fd) {
    const QString key = CheckedKey(path);
    const auto found = m_files.find(key);
    // Size and inode cannot show a rewrite in place to the same size; that is left to the digest.
    if (m_held) return found != m_files.end() && found->second.identity == identity;
    // An unchanged identity keeps the digest of the first opening, and repeated checks do not read
    // the file again. A different identity before Hold replaces the record.
    if (found != m_files.end() && found->second.identity == identity) return true;
    // Read through the descriptor without moving it, so that the caller reads from the start.
    QCryptographicHash digest(kStdInterfaceDigest);
    QByteArray block(int(kStdInterfaceReadBlock), Qt::Uninitialized);
    // `at` advances only by bytes received, so an interrupted read is repeated at the same offset.
    // A file of 2,500,000 bytes read in full blocks comes as 1,048,576 twice and then 402,848; the
    // next read gives 0 and ends the loop.
    for (off_t at = 0;;) {
        const ssize_t read = ::pread(fd, block.data(), size_t(block.size()), at);
        if (read < 0 && errno == EINTR) continue;
        // A file that cannot be read whole is recorded with what was read: its reading then
        // fails, or finds it changed.
        if (read <= 0) break;
        digest.addData(QByteArrayView(block.constData(), read));
        at += read;
    }
    m_files[key] = {identity, digest.result()};
    return true;
}

QByteArray StdInterfaceCheckedFiles::Digest(const QString& path) const {
    const auto found = m_files.find(CheckedKey(path));
    return found == m_files.end() ? QByteArray() : found->second.digest;
}
