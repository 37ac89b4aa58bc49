#pragma once
// A disk that fails where a test chooses: a file layer put beneath the program's own, passing
// everything through, except that counting from FailAt the n-th write, sync or truncate of any
// file fails (or of its removal, when asked). A full disk fails that call and every write after it
// until RoomAgain, having written half of the bytes of the write it stopped; an I/O error fails
// that one call alone. The layer lies beneath every connection of a test program that uses it, from
// the program's start: those opened before a FailingDisk exists (the operation log, opened at the
// login) fail with it as well. While no FailingDisk lives it fails nothing. One at a time.
//
// Asked for (Files::All), the writes and syncs of the files written whole beside their names
// before they take them (core/files/ReplacingFile.h: the standard interface's, archives, text
// files) count and fail as well, a full disk writing half of the bytes of the write it stops;
// FailedFile names the name such a file was to take. Such writes may also be answered as write(2)
// may answer them (ShortWrites): with fewer bytes written than asked, and no error.
//
// The renames by which built files take their names (core/files/FileRename.h) are counted apart:
// FailRenameAt fails the n-th with an error number as the system gives it (ENOSPC, EIO, or EEXIST
// for a name another program took first), and BeforeRename acts as another program would at the
// moment of each rename; BeforeLookUp acts so as the engine looks up the name of a file it opens,
// BeforeRemoving before each removal of a name (which it may fail), AfterMakingFolder after each
// folder made.
//
// It also tells a test of each lock the engine finds taken by another program (OnBusyLock): the
// tries of a wait counted, the other program letting go while the wait goes on.
//
// The disk may also stand for a file system that lacks what the folders some people work in
// lack (Lack), or a system without /proc: the calls that need it fail as such a file system fails
// them, every time, whether the program or anything beneath it makes them. And it may refuse to
// remove a file (RefuseRemoving), as a file system does whose file is held or protected, or refuse
// the byte locks of a folder's files (RefuseLocksIn), as a share does.

#include <QString>
#include <functional>

namespace platform::db::test {

class FailingDisk {
public:
    enum class Fault { Full, IoError };
    // The calls counted and failed: writes, syncs and truncates; with Deletes the removals of
    // files as well (the journal a connection removes as it closes a file it built), which an
    // I/O error fails and a full disk lets through. An ordinary close that cannot remove its
    // emptied journal loses nothing, so only the tables of files built to be moved into place
    // count them.
    enum class Calls { Writes, WritesAndDeletes };

    // Whose calls count: the databases' alone, or every file's.
    enum class Files { Databases, All };

    explicit FailingDisk(Calls counted = Calls::Writes, Files files = Files::Databases);
    ~FailingDisk();
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    // Counts writes, syncs and truncates from now on and fails the n-th (1 for the next); 0
    // fails none and only counts.
    void FailAt(int n, Fault fault);
    // Fails nothing more, renames included; what failed since FailAt stays told.
    void RoomAgain();
    // From now on, while this disk lives, every write of a file written whole (Files::All) writes
    // half of its bytes (one of one) and returns that count without an error, as a disk that
    // fills or a write cut short by a signal answers; the write a full disk stops writes its half
    // so and returns its count (a write of one byte fails), as a filling disk answers first, and
    // the writes after it fail.
    void ShortWrites(bool shortCounts);
    // The calls counted since FailAt, and whether one failed.
    int Count() const;
    bool Failed() const;
    // Whether the call that failed first since FailAt was the removal of a file.
    bool FailedRemoval() const;
    // Whether it was a sync.
    bool FailedSync() const;
    // The path of the file whose call failed first since FailAt (a journal's ends in
    // "-journal"); empty when none did.
    QString FailedFile() const;

    // Counts renames from now on and fails the n-th (1 for the next) with errno `error`, the names
    // as they were; 0 fails none and only counts.
    void FailRenameAt(int n, int error);
    // The renames counted since FailRenameAt, and whether one failed.
    int RenameCount() const;
    bool RenameFailed() const;
    // What runs just before each rename, with its two paths, as another program would act in
    // the moment between a build and its rename (it may take the name, or plant a link there).
    // The renames it makes itself pass untouched. Empty for none.
    void BeforeRename(std::function<void(const QString& from, const QString& to)> act);
    // What runs just before each removal of a name (unlink, unlinkat, rmdir), with its path: a
    // program killed at that moment, or a removal failing (the error number it returns; 0 lets
    // the removal go on). The removals it makes itself pass untouched. Empty for none.
    void BeforeRemoving(std::function<int(const QString& path)> act);
    // What runs just after each folder is made (mkdir, mkdirat), with its path: another program
    // acting in the moment after a program made a folder and before it does anything in it. The
    // folders it makes itself pass untouched. Empty for none.
    void AfterMakingFolder(std::function<void(const QString& path)> act);
    // What runs as the engine looks up the name of a database file it is about to open, with
    // the name as it was given: another program acting in the moment after a program looked at
    // the name itself, or while it builds a file under it. What it opens itself passes
    // untouched. Empty for none.
    void BeforeLookUp(std::function<void(const QString& path)> act);

    // What runs each time the engine finds a database file locked by another program (a lock it
    // asks for refused as busy), with the file's name: the tries of a wait for a busy file
    // counted, or another program acting while this one waits for it (letting go). Empty for none.
    void OnBusyLock(std::function<void(const QString& path)> act);

    // What a file system may lack, as the folders some people work in do.
    enum Feature : unsigned {
        // renameat2 with RENAME_NOREPLACE fails with EINVAL (NFS, some FUSE file systems).
        kNoReplaceRename = 1,
        // link and linkat fail with EPERM (the shared folders of virtual machines, desktop
        // mounts of Windows shares, vfat).
        kHardLinks = 2,
        // open with O_TMPFILE fails with EOPNOTSUPP (network shares).
        kUnnamedFiles = 4,
        // A file removed (unlink, unlinkat) while this program holds it open stays, renamed
        // ".fuse_hidden<hex digits>" in its folder, until its last descriptor closes (FUSE mounts
        // such as exFAT and NTFS disks; NFS keeps such a file as ".nfs<hex digits>").
        kRemovingOpenFiles = 8,
        // No /proc is mounted (a chroot, a container or a rescue system started without it):
        // every open, link, access and rename given a path under /proc fails with ENOENT.
        kProcFileSystem = 16,
        // linkat with AT_EMPTY_PATH (naming an open file by its descriptor alone) fails with
        // ENOENT, as kernels before 6.10 fail it for a user who may not read every file.
        kLinkByDescriptor = 32,
    };
    // The features (or-ed together) the disk lacks from now on, while it lives; 0 for none. The
    // calls refused for it are not counted as renames.
    void Lack(unsigned features);
    // Every removal (unlink, unlinkat, rmdir) of the path fails with errno `error` from now on; an
    // empty path for none.
    void RefuseRemoving(const QString& path, int error);
    // Every byte lock (fcntl) asked for on a file inside the folder fails with ENOLCK from now on,
    // as on a share that takes none; an empty folder for none.
    void RefuseLocksIn(const QString& folder);

    // From now on, while this disk lives, only the calls on files whose path contains the text
    // count and fail (their journals' among them); every other file's pass uncounted, as on
    // another disk. An empty text counts every file again.
    void CountOnlyFilesNamed(const QString& part);
};

}  // namespace platform::db::test
