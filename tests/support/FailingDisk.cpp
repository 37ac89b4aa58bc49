/*
 * Stands between the program and its disk at three levels, so that a test can make a chosen call
 * fail or a feature be missing: a SQLite VFS layer, replaceable calls for renaming and for writing
 * whole files, and definitions of C library functions such as open and unlink. FailsOn numbers the
 * database and whole-file calls in one sequence and decides which fails; renames have a count of
 * their own. The settings and results are variables of the whole process, which the FailingDisk
 * object sets, reads and puts back. The VFS layer is installed before main and stays; the rename
 * and whole-file calls are replaced only while a FailingDisk lives.
 */
#include "tests/support/FailingDisk.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/files/FileRename.h"
#include "core/files/ReplacingFile.h"
#include "platform/db/KeptJournalVfs.h"

namespace platform::db::test {
namespace {

// The layer the wrapped calls go to. It must itself be passed as their VFS argument, since its
// functions expect their own structure and file size.
sqlite3_vfs* beneath = nullptr;
sqlite3_vfs disk;

bool deletesCounted = false;
// Calls are numbered from 1 after each FailAt, so a failAt of 0 matches none and the run only
// counts.
int calls = 0;
int failAt = 0;
FailingDisk::Fault fault = FailingDisk::Fault::Full;
bool failed = false;
bool failedRemoval = false;
bool failedSync = false;
std::string failedFile;

// SQLite sees only the sqlite3_file at the start, so that member must stay first for the casts
// below to hold. The object behind `real` is allocated in Open and freed in Close.
struct File {
    sqlite3_file file;
    sqlite3_file* real;
    const char* name;  // SQLite keeps it until the file is closed; null for a temporary file
};

// Whether calls on the named file count (FailingDisk::CountOnlyFilesNamed).
bool Counted(const char* name);

// Whether the call now counted on the named file fails, and with what.
int FailsOn(const char* name, int ioError) {
    if (!Counted(name)) return SQLITE_OK;
    ++calls;
    // A full disk stays full: after the chosen call every later write fails too, while an I/O
    // error strikes once. With failAt 3 and Full, a sync as call 4 passes and a write as call 5
    // fails; with IoError only call 3 fails.
    const bool full = failed && fault == FailingDisk::Fault::Full && ioError == SQLITE_IOERR_WRITE;
    if (failAt == 0 || (calls != failAt && !full)) return SQLITE_OK;
    // A full disk still removes files.
    if (ioError == SQLITE_IOERR_DELETE && fault == FailingDisk::Fault::Full) return SQLITE_OK;
    // Only the first failure is recorded, so the writes a full disk refuses afterwards don't hide
    // which file and what kind of call began it. A removal let through above leaves `failed`
    // false, and then nothing fails in that run.
    if (!failed) {
        failedFile = name ? name : "";
        failedRemoval = ioError == SQLITE_IOERR_DELETE;
        failedSync = ioError == SQLITE_IOERR_FSYNC;
    }
    failed = true;
    // A full disk gives the same code for writes, syncs and truncates; an I/O error gives the code
    // of the operation that asked.
    return fault == FailingDisk::Fault::Full ? SQLITE_FULL : ioError;
}

int Fails(sqlite3_file* file, int ioError) {
    return FailsOn(reinterpret_cast<File*>(file)->name, ioError);
}

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

// Frees the inner file even when closing it reports an error, since SQLite doesn't use the handle
// again. The wrapper's own memory belongs to the caller.
int Close(sqlite3_file* file) {
    sqlite3_file* real = Real(file);
    const int rc = real->pMethods->xClose(real);
    sqlite3_free(real);
    return rc;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

// On a full disk the first half still reaches the file: of 4096 bytes 2048 are written before the
// error is returned, so recovery has a torn write to deal with. An I/O error writes nothing.
int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = Fails(file, SQLITE_IOERR_WRITE); rc != SQLITE_OK) {
        if (rc == SQLITE_FULL && amount > 1)
            Real(file)->pMethods->xWrite(Real(file), data, amount / 2, offset);
        return rc;
    }
    return Real(file)->pMethods->xWrite(Real(file), data, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int rc = Fails(file, SQLITE_IOERR_TRUNCATE); rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

// A failed sync never reaches the real file, but the bytes written before it stay there.
int Sync(sqlite3_file* file, int flags) {
    if (const int rc = Fails(file, SQLITE_IOERR_FSYNC); rc != SQLITE_OK) return rc;
    return Real(file)->pMethods->xSync(Real(file), flags);
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

std::function<void(const QString&)> onBusyLock;

// The callback runs after the lock was refused, and the refusal is still returned; what the
// callback changes can only show at the caller's next try.
int Lock(sqlite3_file* file, int level) {
    const int rc = Real(file)->pMethods->xLock(Real(file), level);
    const char* name = reinterpret_cast<File*>(file)->name;
    if (rc == SQLITE_BUSY && onBusyLock && name) onBusyLock(QFile::decodeName(name));
    return rc;
}

int Unlock(sqlite3_file* file, int level) {
    return Real(file)->pMethods->xUnlock(Real(file), level);
}

int CheckReservedLock(sqlite3_file* file, int* out) {
    return Real(file)->pMethods->xCheckReservedLock(Real(file), out);
}

int FileControl(sqlite3_file* file, int op, void* arg) {
    return Real(file)->pMethods->xFileControl(Real(file), op, arg);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

// Shared memory (a file another program switched to WAL mode) and mapping pass through: the disk
// fails writes, syncs and truncates of files only.
int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Real(file)->pMethods->xShmMap(Real(file), page, size, extend, out);
}

int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Real(file)->pMethods->xShmLock(Real(file), offset, n, flags);
}

void ShmBarrier(sqlite3_file* file) {
    Real(file)->pMethods->xShmBarrier(Real(file));
}

int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Real(file)->pMethods->xShmUnmap(Real(file), deleteFlag);
}

int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return Real(file)->pMethods->xFetch(Real(file), offset, amount, out);
}

int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return Real(file)->pMethods->xUnfetch(Real(file), offset, page);
}

// The entries follow the member order of sqlite3_io_methods. Version 3 promises SQLite the shared
// memory and mapping calls, which is why Open turns away inner files of a lower version.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    // SQLite calls xClose on a file whose pMethods is set, even after a failed open. Null here
    // keeps Close away from a wrapper that has no inner file.
    file->pMethods = nullptr;
    auto* real = static_cast<sqlite3_file*>(sqlite3_malloc(beneath->szOsFile));
    if (!real) return SQLITE_NOMEM;
    // Zeroed so that pMethods reads as null below if the inner open fails before setting it.
    std::memset(real, 0, size_t(beneath->szOsFile));
    const int rc = beneath->xOpen(beneath, name, real, flags, outFlags);
    // The base layer's files have every method this layer passes on.
    if (rc == SQLITE_OK && real->pMethods && real->pMethods->iVersion < 3) {
        real->pMethods->xClose(real);
        sqlite3_free(real);
        return SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK || !real->pMethods) {
        // The same rule holds towards the layer beneath: a failed open that set pMethods still has
        // to be closed.
        if (real->pMethods) real->pMethods->xClose(real);
        sqlite3_free(real);
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    reinterpret_cast<File*>(file)->real = real;
    reinterpret_cast<File*>(file)->name = name;
    // Set last, once Close and the others can rely on `real` and `name`.
    file->pMethods = &kMethods;
    return SQLITE_OK;
}

// When removals aren't counted they don't take a number either, so the sequence holds only writes,
// syncs and truncates.
int Delete(sqlite3_vfs*, const char* name, int syncFolder) {
    if (deletesCounted) {
        if (const int rc = FailsOn(name, SQLITE_IOERR_DELETE); rc != SQLITE_OK) return rc;
    }
    return beneath->xDelete(beneath, name, syncFolder);
}

// The call that was in place before the FailingDisk; Rename passes on to it and the destructor
// puts it back.
RenameCall systemRename = nullptr;
int renames = 0;
int failRenameAt = 0;
int renameError = 0;
bool renameFailed = false;
std::function<void(const QString&, const QString&)> beforeRename;
// True while beforeRename runs. Renames made by the callback itself then go straight through,
// neither counted nor failed, and don't call it again.
bool acting = false;

// What the disk lacks (FailingDisk::Feature), the file whose removal it refuses (as given, and
// with its folder's links resolved), and the folder whose files take no byte locks.
unsigned lacking = 0;
std::string unremovable;
std::string unremovableResolved;
int removalError = 0;
std::string unlockable;

// The path of `name` taken from the folder open at `at` (AT_FDCWD: the working folder).
std::string PathAt(int at, const char* name);

// Whether the path, taken from the folder open at `at`, is one under /proc, when the disk stands
// for a system without it (FailingDisk::kProcFileSystem): the call given it fails with ENOENT.
bool UnderMissingProc(int at, const char* path) {
    if (!(lacking & FailingDisk::kProcFileSystem) || !path) return false;
    // An absolute path ignores the folder descriptor, so it is checked whatever `at` is.
    if (at != AT_FDCWD && path[0] != '/') return false;
    // The slash in the prefix keeps a name such as "/process" from matching; "/proc" itself is
    // compared whole.
    if (std::strncmp(path, "/proc/", 6) != 0 && std::strcmp(path, "/proc") != 0) return false;
    errno = ENOENT;
    return true;
}

// Refusals for a missing feature come first and take no number, so FailRenameAt counts only
// renames that got past them. The callback runs before the count and also before a rename that is
// then failed.
int Rename(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    if (UnderMissingProc(fromFolder, from) || UnderMissingProc(toFolder, to)) return -1;
    // EINVAL is what renameat2 gives when the file system doesn't support a flag.
    if ((lacking & FailingDisk::kNoReplaceRename) && (flags & RENAME_NOREPLACE)) {
        errno = EINVAL;
        return -1;
    }
    if (acting) return systemRename(fromFolder, from, toFolder, to, flags);
    if (beforeRename) {
        acting = true;
        beforeRename(QFile::decodeName(PathAt(fromFolder, from).c_str()),
                     QFile::decodeName(PathAt(toFolder, to).c_str()));
        acting = false;
    }
    ++renames;
    if (failRenameAt != 0 && renames == failRenameAt) {
        renameFailed = true;
        errno = renameError;
        return -1;
    }
    return systemRename(fromFolder, from, toFolder, to, flags);
}

std::function<void(const QString&)> beforeLookUp;
bool lookingUp = false;

// SQLite asks for the full path before it opens a database, so the callback can still change what
// lies there. `lookingUp` keeps databases the callback opens from calling it again.
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    if (beforeLookUp && !lookingUp && name) {
        lookingUp = true;
        beforeLookUp(QFile::decodeName(name));
        lookingUp = false;
    }
    return beneath->xFullPathname(beneath, name, size, out);
}

// The writes and syncs of the files written whole beside their names (core/files/ReplacingFile.h)
// count and fail as the database files' do.
ReplacingFileCalls systemFileCalls;

// Turns the SQLite code chosen by FailsOn into the errno that a caller of the plain file functions
// expects.
int FileErrorNumber(int rc) {
    return rc == SQLITE_FULL ? ENOSPC : EIO;
}

// Whether the writes of files written whole write half of their bytes and say so (ShortWrites).
bool shortWrites = false;

ssize_t FileWrite(const QString& target, int fd, const void* data, size_t size) {
    const QByteArray name = QFile::encodeName(target);
    // Must be read before FailsOn, which sets `failed`. It tells the write that fills the disk
    // from those that come after it.
    const bool stopping = !failed;
    if (const int rc = FailsOn(name.constData(), SQLITE_IOERR_WRITE); rc != SQLITE_OK) {
        if (rc == SQLITE_FULL && size > 1) {
            const ssize_t half = systemFileCalls.write(target, fd, data, size / 2);
            // The filling write reports its half as a short count, and the next write then fails
            // with ENOSPC. For 100 bytes the caller sees 50, then the error. Without ShortWrites
            // the half is written but the call returns -1 at once.
            if (shortWrites && stopping) return half;
        }
        errno = FileErrorNumber(rc);
        return -1;
    }
    // Rounding up gives 3 of 5 bytes and 1 of 1, so a caller that loops over the rest always moves
    // forward and never sees 0 for a non-empty write.
    return systemFileCalls.write(target, fd, data, shortWrites ? (size + 1) / 2 : size);
}

// Shares its numbering with FileWrite and the VFS calls, so one FailAt can reach a sync of either
// kind.
int FileSync(const QString& target, int fd) {
    const QByteArray name = QFile::encodeName(target);
    if (const int rc = FailsOn(name.constData(), SQLITE_IOERR_FSYNC); rc != SQLITE_OK) {
        errno = FileErrorNumber(rc);
        return -1;
    }
    return systemFileCalls.sync(target, fd);
}

// Beneath the program's own layer before the test program's main, so that no connection of the
// program misses it.
const bool installed = [] {
    // Starts as a copy of the default VFS, so the methods not replaced below keep working with the
    // data they expect.
    disk = *sqlite3_vfs_find(nullptr);
    disk.zName = "failing-disk";
    disk.pNext = nullptr;
    // The caller allocates this many bytes for each file, room for the wrapper only; Open
    // allocates the inner file apart.
    disk.szOsFile = int(sizeof(File));
    disk.xOpen = Open;
    disk.xDelete = Delete;
    disk.xFullPathname = FullPathname;
    beneath = SetKeptJournalBaseForTests(&disk);
    return beneath != nullptr;
}();

// The system's own call of that name, beneath the ones below.
template <typename Call>
Call SystemCall(const char* name) {
    // RTLD_NEXT searches after the object this code is in, so it finds the library's function and
    // not the one of the same name defined below, which would call itself.
    return reinterpret_cast<Call>(::dlsym(RTLD_NEXT, name));
}

using OpenCall = int (*)(const char*, int, ...);

// An open passed on to the system's call, unless the disk lacks the unnamed file it asks for.
int PassOpen(OpenCall system, const char* path, int flags, va_list arguments) {
    if (UnderMissingProc(AT_FDCWD, path)) return -1;
    // O_TMPFILE contains the bit of O_DIRECTORY, so all its bits are compared; a test for any bit
    // would take an ordinary folder open for an unnamed file.
    const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
    // The mode comes with a file that the call may create.
    const mode_t mode = (flags & O_CREAT) || unnamed ? mode_t(va_arg(arguments, int)) : 0;
    if (unnamed && (lacking & FailingDisk::kUnnamedFiles)) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // The mode is passed on in every case; the system ignores the 0 when no file can be created.
    return system(path, flags, mode);
}

std::string PathAt(int at, const char* name) {
    // An absolute name is returned as it is. With the working folder /tmp/a, "b.db" becomes
    // "/tmp/a/b.db". If the folder can't be found out, the name comes back unchanged.
    if (name[0] == '/') return name;
    char folder[PATH_MAX] = {};
    if (at == AT_FDCWD) {
        if (!::getcwd(folder, sizeof folder)) return name;
    } else {
        const std::string link = "/proc/self/fd/" + std::to_string(at);
        // readlink writes no terminating zero, hence the byte held back for it. It isn't among the
        // calls replaced below, so this works even when the disk lacks /proc.
        const ssize_t size = ::readlink(link.c_str(), folder, sizeof folder - 1);
        if (size < 0) return name;
        folder[size] = 0;
    }
    return std::string(folder) + '/' + name;
}

// What runs before each removal (FailingDisk::BeforeRemoving), and whether it is running.
std::function<int(const QString&)> beforeRemoving;
bool actingBeforeRemoving = false;

// Whether the removal of `name` from the folder open at `at` fails, with errno set: refused for
// the path, or failed by what runs before it.
bool Unremovable(int at, const char* name) {
    // The callback runs first, and a value other than 0 from it becomes the errno of the removal.
    // The flag lets it remove files itself without being called again; those removals still meet
    // the refused path below.
    if (beforeRemoving && !actingBeforeRemoving) {
        actingBeforeRemoving = true;
        const int error = beforeRemoving(QFile::decodeName(PathAt(at, name).c_str()));
        actingBeforeRemoving = false;
        if (error != 0) {
            errno = error;
            return true;
        }
    }
    if (unremovable.empty()) return false;
    if (at == AT_FDCWD && unremovable == name) {
        errno = removalError;
        return true;
    }
    // The folder of an open descriptor reads back with its links resolved, so the path is compared
    // in both forms.
    const std::string path = PathAt(at, name);
    if (path != unremovable && path != unremovableResolved) return false;
    errno = removalError;
    return true;
}

// What runs after each folder is made (FailingDisk::AfterMakingFolder), and whether it is running.
std::function<void(const QString&)> afterMakingFolder;
bool actingAfterMaking = false;

// Called only once the folder exists. errno is put back because the mkdir around it succeeded, and
// nested folders made by the callback aren't reported.
void AfterMaking(int at, const char* name) {
    if (!afterMakingFolder || actingAfterMaking) return;
    const int error = errno;
    actingAfterMaking = true;
    afterMakingFolder(QFile::decodeName(PathAt(at, name).c_str()));
    actingAfterMaking = false;
    errno = error;
}

// Whether a descriptor of this program is open on the file.
bool OpenHere(dev_t device, ino_t inode) {
    DIR* fds = ::opendir("/proc/self/fd");
    // Without the list the file counts as not open, so it is then removed in the ordinary way.
    if (!fds) return false;
    bool open = false;
    while (const dirent* entry = ::readdir(fds)) {
        // Entries such as "." hold no number and are skipped, as is the descriptor that reads this
        // very list.
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat found {};
        if (end == entry->d_name || *end || fd == ::dirfd(fds) || ::fstat(int(fd), &found) != 0)
            continue;
        // Device and inode together identify the file under any name, so a rename doesn't matter.
        open = open || (found.st_dev == device && found.st_ino == inode);
    }
    ::closedir(fds);
    return open;
}

// The files a FUSE mount keeps for their open descriptors after their removal.
struct HiddenFile {
    // The path is the one after hiding; the device and inode tell whether a descriptor still holds
    // the file.
    std::string path;
    dev_t device;
    ino_t inode;
};
std::vector<HiddenFile> hiddenFiles;
int hiddenCount = 0;

// Renames a regular file this program holds open, as FUSE does when it is removed; TRUE when it
// did so.
bool HidesOpenFile(int at, const char* name) {
    if (!(lacking & FailingDisk::kRemovingOpenFiles)) return false;
    struct stat found {};
    // A symbolic link is judged as itself, not by its target, as unlink would treat it; links,
    // folders and files nobody here has open are removed normally.
    if (::fstatat(at, name, &found, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(found.st_mode) ||
        !OpenHere(found.st_dev, found.st_ino))
        return false;
    const std::string path = PathAt(at, name);
    char hidden[32];
    std::snprintf(hidden, sizeof hidden, ".fuse_hidden%016x", unsigned(++hiddenCount));
    // Keeps the folder part up to the last slash, so "/tmp/a/b.db" is hidden within /tmp/a. A path
    // without a slash gives an empty folder part, because npos + 1 is 0.
    const std::string hiddenPath = path.substr(0, path.rfind('/') + 1) + hidden;
    // This goes to the library directly, so it isn't counted as one of the program's renames. If
    // it fails, the caller goes on to the ordinary removal.
    if (::rename(path.c_str(), hiddenPath.c_str()) != 0) return false;
    hiddenFiles.push_back({hiddenPath, found.st_dev, found.st_ino});
    return true;
}

// Removes the hidden files whose last descriptor has closed.
void RemoveClosedHiddenFiles() {
    // Stops the sweep from starting again inside itself through a close made while it runs.
    static bool removing = false;
    if (removing || hiddenFiles.empty()) return;
    removing = true;
    using Call = int (*)(const char*);
    // The library's own unlink, so that neither the refusals nor the hiding above apply to the
    // hidden file.
    static const Call system = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "unlink"));
    for (auto file = hiddenFiles.begin(); file != hiddenFiles.end();) {
        if (OpenHere(file->device, file->inode)) {
            ++file;
            continue;
        }
        system(file->path.c_str());
        file = hiddenFiles.erase(file);
    }
    removing = false;
}

// Whether a lock asked for on the open file is refused: it is inside the folder that takes none.
bool LockRefused(int fd, int command) {
    // Only the commands that set or query byte locks are looked at, both the process-owned and the
    // open-file kind; others, such as F_GETFD, pass.
    if (unlockable.empty()) return false;
    if (command != F_SETLK && command != F_SETLKW && command != F_GETLK && command != F_OFD_SETLK &&
        command != F_OFD_SETLKW && command != F_OFD_GETLK)
        return false;
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    char target[PATH_MAX] = {};
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    // The added slash makes it a test for being inside: with /tmp/a as the folder, /tmp/a/x is
    // refused and /tmp/ab/x is not.
    return size > 0 && std::string(target, size_t(size)).rfind(unlockable + '/', 0) == 0;
}

}  // namespace
}  // namespace platform::db::test

// The calls of the C library that a disk lacking features refuses, or that it refuses on a file:
// defined in the test program, they stand in for the library's own for the program and for the
// libraries it loads, and pass on to those.
using platform::db::test::AfterMaking;
using platform::db::test::FailingDisk;
using platform::db::test::HidesOpenFile;
using platform::db::test::lacking;
using platform::db::test::LockRefused;
using platform::db::test::OpenCall;
using platform::db::test::PassOpen;
using platform::db::test::RemoveClosedHiddenFiles;
using platform::db::test::SystemCall;
using platform::db::test::UnderMissingProc;
using platform::db::test::Unremovable;

// The system's function is looked up at the first call and kept. Calls may come before main;
// `lacking` is a plain integer, 0 from the start, so they are simply passed on.
extern "C" int open(const char* path, int flags, ...) {
    static const OpenCall system = SystemCall<OpenCall>("open");
    va_list arguments;
    va_start(arguments, flags);
    const int opened = PassOpen(system, path, flags, arguments);
    va_end(arguments);
    return opened;
}

// The name that code built for large files calls. It needs the same refusals as open, or some
// callers would get past them.
extern "C" int open64(const char* path, int flags, ...) {
    static const OpenCall system = SystemCall<OpenCall>("open64");
    va_list arguments;
    va_start(arguments, flags);
    const int opened = PassOpen(system, path, flags, arguments);
    va_end(arguments);
    return opened;
}

extern "C" int link(const char* from, const char* to) noexcept {
    if (UnderMissingProc(AT_FDCWD, from) || UnderMissingProc(AT_FDCWD, to)) return -1;
    // EPERM is what link reports on a file system without hard links.
    if (lacking & FailingDisk::kHardLinks) {
        errno = EPERM;
        return -1;
    }
    using Call = int (*)(const char*, const char*);
    static const Call system = SystemCall<Call>("link");
    return system(from, to);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                      int flags) noexcept {
    if (UnderMissingProc(fromFolder, from) || UnderMissingProc(toFolder, to)) return -1;
    // Checked before hard links as such, so when both are lacking a link by descriptor gets ENOENT
    // and a link by path gets EPERM.
    if ((lacking & FailingDisk::kLinkByDescriptor) && (flags & AT_EMPTY_PATH)) {
        errno = ENOENT;
        return -1;
    }
    if (lacking & FailingDisk::kHardLinks) {
        errno = EPERM;
        return -1;
    }
    using Call = int (*)(int, const char*, int, const char*, int);
    static const Call system = SystemCall<Call>("linkat");
    return system(fromFolder, from, toFolder, to, flags);
}

// A check whether something under /proc exists must agree with open, or the caller would choose a
// way that then fails.
extern "C" int faccessat(int folder, const char* path, int mode, int flags) noexcept {
    if (UnderMissingProc(folder, path)) return -1;
    using Call = int (*)(int, const char*, int, int);
    static const Call system = SystemCall<Call>("faccessat");
    return system(folder, path, mode, flags);
}

extern "C" int mkdirat(int folder, const char* path, mode_t mode) noexcept {
    using Call = int (*)(int, const char*, mode_t);
    static const Call system = SystemCall<Call>("mkdirat");
    const int made = system(folder, path, mode);
    if (made == 0) AfterMaking(folder, path);
    return made;
}

extern "C" int mkdir(const char* path, mode_t mode) noexcept {
    using Call = int (*)(const char*, mode_t);
    static const Call system = SystemCall<Call>("mkdir");
    const int made = system(path, mode);
    if (made == 0) AfterMaking(AT_FDCWD, path);
    return made;
}

// Refusal comes before hiding, so a refused file keeps its name. When a file was hidden, 0 tells
// the caller it is gone: the old name is free, but the content stays until the last descriptor
// closes.
extern "C" int unlink(const char* path) noexcept {
    if (Unremovable(AT_FDCWD, path)) return -1;
    if (HidesOpenFile(AT_FDCWD, path)) return 0;
    using Call = int (*)(const char*);
    static const Call system = SystemCall<Call>("unlink");
    return system(path);
}

// With AT_REMOVEDIR the call removes a folder, which is never hidden but can be refused like a
// file.
extern "C" int unlinkat(int folder, const char* path, int flags) noexcept {
    if (Unremovable(folder, path)) return -1;
    if (!(flags & AT_REMOVEDIR) && HidesOpenFile(folder, path)) return 0;
    using Call = int (*)(int, const char*, int);
    static const Call system = SystemCall<Call>("unlinkat");
    return system(folder, path, flags);
}

extern "C" int rmdir(const char* path) noexcept {
    if (Unremovable(AT_FDCWD, path)) return -1;
    using Call = int (*)(const char*);
    static const Call system = SystemCall<Call>("rmdir");
    return system(path);
}

// Any close may drop the last descriptor of a hidden file, so the sweep follows each one. It must
// run after the real close, and errno is kept for the caller because the sweep may change it.
extern "C" int close(int fd) {
    using Call = int (*)(int);
    static const Call system = SystemCall<Call>("close");
    const int closed = system(fd);
    const int error = errno;
    RemoveClosedHiddenFiles();
    errno = error;
    return closed;
}

namespace {

using FcntlCall = int (*)(int, int, ...);

int PassFcntl(FcntlCall system, int fd, int command, va_list arguments) {
    // Every command's argument, where it has one, is passed as a word.
    void* argument = va_arg(arguments, void*);
    // Queries such as F_GETLK are refused along with the locks themselves, so the caller can't
    // conclude from one that the folder supports locking.
    if (LockRefused(fd, command)) {
        errno = ENOLCK;
        return -1;
    }
    return system(fd, command, argument);
}

}  // namespace

extern "C" int fcntl(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    static const FcntlCall system = SystemCall<FcntlCall>("fcntl");
    const int result = PassFcntl(system, fd, command, arguments);
    va_end(arguments);
    return result;
}

// Twin of fcntl for code built for large files; locks must be refused under both names.
extern "C" int fcntl64(int fd, int command, ...) {
    va_list arguments;
    va_start(arguments, command);
    static const FcntlCall system = SystemCall<FcntlCall>("fcntl64");
    const int result = PassFcntl(system, fd, command, arguments);
    va_end(arguments);
    return result;
}

namespace platform::db::test {

// Keeps the calls it replaces so that the destructor can restore them. With fewer files than All,
// an empty set of calls takes the place of FileWrite and FileSync, so whole-file writes aren't
// counted.
FailingDisk::FailingDisk(Calls counted, Files files) {
    RoomAgain();
    deletesCounted = counted == Calls::WritesAndDeletes;
    systemRename = SetRenameCallForTests(Rename);
    systemFileCalls = SetReplacingFileCallsForTests(
        files == Files::All ? ReplacingFileCalls{FileWrite, FileSync} : ReplacingFileCalls{});
    FailRenameAt(0, 0);
}

// The settings outlive the object, so each is cleared here; one left over would act on the next
// test. The VFS layer stays installed and, with failAt 0, passes its calls on.
FailingDisk::~FailingDisk() {
    FailAt(0, Fault::Full);
    deletesCounted = false;
    SetRenameCallForTests(systemRename);
    SetReplacingFileCallsForTests(systemFileCalls);
    beforeRename = nullptr;
    beforeLookUp = nullptr;
    beforeRemoving = nullptr;
    afterMakingFolder = nullptr;
    onBusyLock = nullptr;
    Lack(0);
    RefuseRemoving(QString(), 0);
    RefuseLocksIn(QString());
    ShortWrites(false);
    CountOnlyFilesNamed(QString());
}

// Starts a new count and forgets the last failure, so n is relative to this call. FailAt(0, ...)
// makes a counting run, whose Count() gives the range of n worth trying.
void FailingDisk::FailAt(int n, Fault kind) {
    calls = 0;
    failAt = n;
    fault = kind;
    failed = false;
    failedRemoval = false;
    failedSync = false;
    failedFile.clear();
}

// Ends the failing but keeps the record: Count(), Failed() and FailedFile() still answer for the
// run just made, until the next FailAt.
void FailingDisk::RoomAgain() {
    failAt = 0;
    failRenameAt = 0;
}

void FailingDisk::ShortWrites(bool shortCounts) {
    shortWrites = shortCounts;
}

int FailingDisk::Count() const {
    return calls;
}

bool FailingDisk::Failed() const {
    return failed;
}

bool FailingDisk::FailedRemoval() const {
    return failedRemoval;
}

bool FailingDisk::FailedSync() const {
    return failedSync;
}

QString FailingDisk::FailedFile() const {
    return QString::fromStdString(failedFile);
}

// n counts from 1 from here on, and 0 fails none. `error` is the errno the failing rename reports.
void FailingDisk::FailRenameAt(int n, int error) {
    renames = 0;
    failRenameAt = n;
    renameError = error;
    renameFailed = false;
}

int FailingDisk::RenameCount() const {
    return renames;
}

bool FailingDisk::RenameFailed() const {
    return renameFailed;
}

void FailingDisk::BeforeRename(std::function<void(const QString& from, const QString& to)> act) {
    beforeRename = std::move(act);
}

void FailingDisk::BeforeRemoving(std::function<int(const QString& path)> act) {
    beforeRemoving = std::move(act);
}

void FailingDisk::AfterMakingFolder(std::function<void(const QString& path)> act) {
    afterMakingFolder = std::move(act);
}

void FailingDisk::BeforeLookUp(std::function<void(const QString& path)> act) {
    beforeLookUp = std::move(act);
}

void FailingDisk::OnBusyLock(std::function<void(const QString& path)> act) {
    onBusyLock = std::move(act);
}

void FailingDisk::Lack(unsigned features) {
    lacking = features;
}

void FailingDisk::RefuseRemoving(const QString& path, int error) {
    unremovable = QFile::encodeName(path).toStdString();
    // Only the folder is resolved, not the last name, so a link given as the path is itself what
    // can't be removed. If /tmp/l leads to /data, "/tmp/l/a.db" also matches as "/data/a.db". A
    // folder that doesn't exist leaves just the form given.
    const QString folder = QFileInfo(path).dir().canonicalPath();
    unremovableResolved =
        path.isEmpty() || folder.isEmpty()
            ? std::string()
            : QFile::encodeName(folder + u'/' + QFileInfo(path).fileName()).toStdString();
    removalError = error;
}

void FailingDisk::RefuseLocksIn(const QString& folder) {
    // Resolved because the paths read from /proc/self/fd have no links in them. The folder must
    // exist already: for a missing one the result is empty, and no lock is refused.
    const QString canonical = folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
    unlockable = QFile::encodeName(canonical).toStdString();
}

namespace {

// The text the paths of the counted files contain; empty for every file.
std::string countedPart;

bool Counted(const char* name) {
    // The part may stand anywhere in the path, folders included: ".slg" takes in both "/tmp/y.slg"
    // and "/tmp/y.slg-journal". Temporary files without a name count only when no part is set.
    return countedPart.empty() || (name && std::strstr(name, countedPart.c_str()));
}

}  // namespace

void FailingDisk::CountOnlyFilesNamed(const QString& part) {
    countedPart = QFile::encodeName(part).toStdString();
}

}  // namespace platform::db::test
