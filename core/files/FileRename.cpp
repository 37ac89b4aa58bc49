#include "core/files/FileRename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

namespace {

int SystemRename(const char* from, const char* to, unsigned int flags) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

RenameCall renameCall = SystemRename;

// The file system cannot rename without replacing (NFS, some FUSE file systems), or the kernel
// has no renameat2 at all.
bool LacksNoReplace(int error) {
    return error == EINVAL || error == ENOSYS || error == EOPNOTSUPP;
}

// The file system has no hard links (vboxsf and vfat refuse them with EPERM, others say that they
// do not support them).
bool LacksHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS;
}

}  // namespace

bool RenameWithoutReplacing(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameCall(source.constData(), target.constData(), RENAME_NOREPLACE) == 0) return true;
    if (!LacksNoReplace(errno)) return false;
    // link(2) refuses a name that is taken, as the rename would have.
    if (::link(source.constData(), target.constData()) == 0) {
        if (::unlink(source.constData()) == 0) return true;
        const int error = errno;
        ::unlink(target.constData());
        errno = error;
        return false;
    }
    if (!LacksHardLinks(errno)) return false;
    if (NameExists(to)) {
        errno = EEXIST;
        return false;
    }
    return renameCall(source.constData(), target.constData(), 0) == 0;
}

bool RenameReplacing(const QString& from, const QString& to) {
    return renameCall(QFile::encodeName(from).constData(), QFile::encodeName(to).constData(), 0) ==
           0;
}

bool NameExists(const QString& path) {
    struct stat found {};
    return ::lstat(QFile::encodeName(path).constData(), &found) == 0;
}

RenameCall SetRenameCallForTests(RenameCall call) {
    const RenameCall before = renameCall;
    renameCall = call ? call : SystemRename;
    return before;
}
