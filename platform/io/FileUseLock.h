#pragma once
// FileUseLock: how programs that share a data file (account sets live in shared folders) know of
// each other. A program that has the file open holds a shared lock on a lock file beside it; an
// operation that replaces the file (restore, reorganisation, import, deleting a year) first turns
// its own lock exclusive, which fails while any other program holds one, so that nobody goes on
// writing into a file that was replaced under him.
//
//   platform::io::FileUseLock use;
//   if (use.Lock(path, FileUseLock::Shared) == FileUseLock::InUse) ...  // being replaced
//   if (use.Lock(path, FileUseLock::Exclusive) == FileUseLock::InUse) ... // others have it open
//   use.Lock(path, FileUseLock::Shared);                                 // back to sharing
//
// The locks are open-file-description locks of the kernel: they belong to this object's open
// lock file, are released when it is closed, and when the program dies however it dies, so a
// killed program never leaves the file locked. Changing a held lock is atomic: a refused
// exclusive lock leaves the shared one in place. Two objects in one program conflict like two
// programs. The lock file itself stays (removing it would let two programs lock two different
// files of one name). A link under the lock file's name is followed only to a file that is there:
// nothing is made through it, and that file keeps its mode.
//
// Apart from that use lock, the same lock file holds the naming lock: programs that give a file
// its name, or take the name away, hold it one at a time, for the moment between seeing what has
// the name and the rename (FileRename.h, BuiltDatabaseFile.h). Where the file system cannot
// refuse a name that is taken, that lock is what keeps two programs apart.
//
//   FileUseLock naming;
//   naming.WaitForLock(path, FileUseLock::Naming);  ... look, rename ...

#include <QString>

namespace platform::io {

class FileUseLock {
public:
    // Shared and Exclusive are the use lock; Naming is the naming lock, held by one program at a
    // time whatever the use lock's holders do.
    enum Mode { Shared, Exclusive, Naming };
    enum Result {
        Locked,       // the lock is held in the mode asked
        InUse,        // another holder's lock conflicts; what this object held before stays
        Unavailable,  // no lock file can be made (a read-only folder): nobody can lock the file
        NotAFile,     // a folder (or another non-file) has the lock file's name: a lock taken on
                      // it would not be one the other programs see
    };

    FileUseLock() = default;
    ~FileUseLock();
    FileUseLock(const FileUseLock&) = delete;
    FileUseLock& operator=(const FileUseLock&) = delete;

    // The lock file of a data file: hidden, beside it, "<folder>/.<name>.lock".
    static QString LockFilePath(const QString& path);

    // Takes or changes the lock without waiting. A lock held on another path is released first,
    // and so is the use lock when the naming lock is asked for, and the other way round.
    Result Lock(const QString& path, Mode mode);
    // As Lock, but while another holder's lock conflicts it waits until that one lets go: for
    // locks that others hold only for moments (a clearing of what dead builds left, a name being
    // given), never InUse.
    Result WaitForLock(const QString& path, Mode mode);
    void Unlock();

    bool IsLocked() const { return m_fd >= 0; }
    bool IsExclusive() const { return m_fd >= 0 && m_mode == Exclusive; }
    const QString& Path() const { return m_path; }

private:
    Result Take(const QString& path, Mode mode, bool wait);

    int m_fd = -1;
    Mode m_mode = Shared;
    QString m_path;
};

}  // namespace platform::io
