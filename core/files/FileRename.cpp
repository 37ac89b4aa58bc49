#include "core/files/FileRename.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstdio>

// A C library older than the wrapper of renameat2 (glibc 2.28) still reaches the kernel's call.
#ifndef RENAME_NOREPLACE
#include <linux/fs.h>
#define KAVO_RENAMEAT2_BY_SYSCALL
#endif

namespace {

int SystemRename(int fromFolder, const char* from, int toFolder, const char* to,
                 unsigned int flags) {
#ifdef KAVO_RENAMEAT2_BY_SYSCALL
    return int(::syscall(SYS_renameat2, fromFolder, from, toFolder, to, flags));
#else
    return ::renameat2(fromFolder, from, toFolder, to, flags);
#endif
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

bool RenameWithoutReplacingAt(int fromFolder, const QByteArray& from, int toFolder,
                              const QByteArray& to) {
    const char* source = from.constData();
    const char* target = to.constData();
    if (renameCall(fromFolder, source, toFolder, target, RENAME_NOREPLACE) == 0) return true;
    if (!LacksNoReplace(errno)) return false;
    // link(2) refuses a name that is taken, as the rename would have.
    if (::linkat(fromFolder, source, toFolder, target, 0) == 0) {
        if (::unlinkat(fromFolder, source, 0) == 0) return true;
        const int error = errno;
        ::unlinkat(toFolder, target, 0);
        errno = error;
        return false;
    }
    if (!LacksHardLinks(errno)) return false;
    if (NameExistsAt(toFolder, to)) {
        errno = EEXIST;
        return false;
    }
    return renameCall(fromFolder, source, toFolder, target, 0) == 0;
}

bool RenameWithoutReplacing(const QString& from, const QString& to) {
    return RenameWithoutReplacingAt(AT_FDCWD, QFile::encodeName(from), AT_FDCWD,
                                    QFile::encodeName(to));
}

bool RenameReplacingAt(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) {
    return renameCall(fromFolder, from.constData(), toFolder, to.constData(), 0) == 0;
}

bool RenameReplacing(const QString& from, const QString& to) {
    return RenameReplacingAt(AT_FDCWD, QFile::encodeName(from), AT_FDCWD, QFile::encodeName(to));
}

bool NameExistsAt(int folder, const QByteArray& name) {
    struct stat found {};
    return ::fstatat(folder, name.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0;
}

bool NameExists(const QString& path) {
    return NameExistsAt(AT_FDCWD, QFile::encodeName(path));
}

RenameCall SetRenameCallForTests(RenameCall call) {
    const RenameCall before = renameCall;
    renameCall = call ? call : SystemRename;
    return before;
}
