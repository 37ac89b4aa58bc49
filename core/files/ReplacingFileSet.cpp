#include "core/files/ReplacingFileSet.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"

namespace {

// Where the staging folder keeps what the names held while the new files take them.
const QByteArray kKept = QByteArrayLiteral(".kept");
// Where it marks, with an empty file of the name, a name that held nothing: putting back removes
// the set's file there. Made before the kept folder, whose being there says that files move.
const QByteArray kAdded = QByteArrayLiteral(".added");

constexpr int kHexDigits = 8;

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

QString StagingName() {
    return QStringLiteral(".%1.part")
        .arg(QRandomGenerator::system()->generate(), kHexDigits, 16, QLatin1Char('0'));
}

// Whether the name is one StagingName gives.
bool IsStagingName(const QString& name) {
    const QString suffix = QStringLiteral(".part");
    if (name.size() != 1 + kHexDigits + suffix.size() || !name.startsWith(u'.') ||
        !name.endsWith(suffix))
        return false;
    for (int i = 1; i <= kHexDigits; ++i) {
        const QChar c = name[i];
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) return false;
    }
    return true;
}

// A descriptor of a folder, closed with it; -1 (errno set) when the folder could not be opened.
class FolderDescriptor {
public:
    explicit FolderDescriptor(int fd) : m_fd(fd) {}
    ~FolderDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FolderDescriptor(const FolderDescriptor&) = delete;
    FolderDescriptor& operator=(const FolderDescriptor&) = delete;
    int Fd() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // Hands the descriptor over, no longer closed here.
    int Take() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

// The folder the set is placed in, as the caller names it.
int OpenFolder(const QString& path) {
    return ::open(Encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A real folder of the name inside `at`: a link under the name is never followed (ELOOP), nor is
// anything else opened (ENOTDIR).
int OpenFolderAt(int at, const QByteArray& name) {
    return ::openat(at, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Nothing under the name but a link or something that is not a folder: not the set's.
bool NotARealFolder(int error) {
    return error == ELOOP || error == ENOTDIR || error == ENOENT;
}

// The names in the open folder, in order; empty when it cannot be read.
QList<QByteArray> EntriesAt(int fd) {
    QList<QByteArray> names;
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0) return names;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return names;
    }
    ::rewinddir(dir);  // the duplicate shares the offset of any earlier reading
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.append(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool StatAt(int at, const QByteArray& name, struct stat& found) {
    return ::fstatat(at, name.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0;
}

// Removes what the open folder holds but `kept`: folders with what they hold, anything else by
// its name (a link goes as a link, and nothing it leads to is touched). TRUE when all is gone;
// FALSE with errno set and `failed` the path (from `path`, the folder's) that stays.
bool ClearFolder(int fd, const QString& path, const QByteArray& kept, QString& failed) {
    for (const QByteArray& name : EntriesAt(fd)) {
        if (name == kept) continue;
        const QString inner = path + u'/' + QFile::decodeName(name);
        struct stat found {};
        if (!StatAt(fd, name, found)) {
            if (errno == ENOENT) continue;
            failed = inner;
            return false;
        }
        int flags = 0;
        if (S_ISDIR(found.st_mode)) {
            flags = AT_REMOVEDIR;
            const FolderDescriptor folder(OpenFolderAt(fd, name));
            if (!folder.IsOpen() && errno != ENOENT && errno != ELOOP && errno != ENOTDIR) {
                failed = inner;
                return false;
            }
            if (folder.IsOpen() && !ClearFolder(folder.Fd(), inner, QByteArray(), failed))
                return false;
        }
        if (::unlinkat(fd, name.constData(), flags) != 0 && errno != ENOENT) {
            failed = inner;
            return false;
        }
    }
    return true;
}

// Whether all that the folder holds is files that a FUSE or NFS mount keeps, under hidden names,
// for descriptors still open on them after their removal (another program that found the hold's
// file gone under its lock, and closes it).
bool HoldsOnlyRemovedOpenFiles(int fd) {
    const QList<QByteArray> names = EntriesAt(fd);
    return std::all_of(names.begin(), names.end(), [](const QByteArray& name) {
        return name.startsWith(".fuse_hidden") || name.startsWith(".nfs");
    });
}

// Removes the staging folder `name` of the folder: what it holds, the hold's file, then the folder
// itself, so that another program never finds the folder without its file while anything of the
// set is in it. The lock goes before its file: no descriptor of this program keeps the removed
// file, and so the folder, on a FUSE or NFS mount. TRUE when it is gone; FALSE with errno set and
// `failed` the path (within the folder) that stays.
bool RemoveStaging(int folder, int staging, const QString& name, StagingHold& hold,
                   QString& failed) {
    if (!ClearFolder(staging, name, Encoded(StagingHold::FileName()), failed)) return false;
    if (!hold.Remove(staging)) {
        failed = name + u'/' + StagingHold::FileName();
        return false;
    }
    const QByteArray encoded = Encoded(name);
    for (int attempt = 0;; ++attempt) {
        if (::unlinkat(folder, encoded.constData(), AT_REMOVEDIR) == 0 || errno == ENOENT)
            return true;
        const int error = errno;
        if ((error != ENOTEMPTY && error != EEXIST) || !HoldsOnlyRemovedOpenFiles(staging)) {
            failed = name;
            errno = error;
            return false;
        }
        // Another program's look at the hold's file, closed in a moment; the set is gone all the
        // same, and the folder goes with the last look at it.
        constexpr int kLooks = 1000;
        if (attempt == kLooks) return true;
        ::sched_yield();
    }
}

// Gives every name back what it held before the set in the staging folder began to move: a file
// of the kept folder goes back to its name, and a name marked as having held nothing loses the
// set's file again. Only what the set put there counts: regular files in the kept folder, empty
// ones in the added folder, each a real folder; anything else stays where it is. The index comes
// last, and only once every other name has its own back, so that the folder never holds an index
// beside a file of another writing. TRUE when all is back; else FALSE with errno set and `failed`
// the name not put back (its file stays in the staging folder). Run again after a failure or a
// kill, it goes on where it stopped. `moved` tells whether any name had to get its own back.
bool PutBack(int folder, int staging, const QString& index, QString& failed,
             bool* moved = nullptr) {
    const FolderDescriptor kept(OpenFolderAt(staging, kKept));
    const int keptError = errno;
    const FolderDescriptor added(OpenFolderAt(staging, kAdded));
    const int addedError = errno;
    if ((!kept.IsOpen() && !NotARealFolder(keptError)) ||
        (!added.IsOpen() && !NotARealFolder(addedError))) {
        failed = index;
        errno = kept.IsOpen() ? addedError : keptError;
        return false;
    }
    const auto regular = [](const FolderDescriptor& at, bool empty) {
        QList<QByteArray> names;
        if (!at.IsOpen()) return names;
        for (const QByteArray& name : EntriesAt(at.Fd())) {
            struct stat found {};
            if (StatAt(at.Fd(), name, found) && S_ISREG(found.st_mode) &&
                (!empty || found.st_size == 0))
                names.append(name);
        }
        return names;
    };
    const QList<QByteArray> keptNames = regular(kept, false);
    const auto back = [&](const QByteArray& name) {
        if (keptNames.contains(name)) return RenameReplacingAt(kept.Fd(), name, folder, name);
        // A folder there now is not the set's file.
        struct stat found {};
        if (StatAt(folder, name, found) && !S_ISDIR(found.st_mode) &&
            ::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
            return false;
        return ::unlinkat(added.Fd(), name.constData(), 0) == 0 || errno == ENOENT;
    };
    QList<QByteArray> names = keptNames;
    for (const QByteArray& name : regular(added, true))
        if (!names.contains(name)) names.append(name);
    const QByteArray indexName = Encoded(index);
    const bool withIndex = names.removeAll(indexName) > 0;
    if (withIndex) names.append(indexName);
    if (moved) *moved = !names.isEmpty();
    for (const QByteArray& name : names) {
        if (!back(name)) {
            const int error = errno;
            failed = QFile::decodeName(name);
            errno = error;
            return false;
        }
    }
    ::fsync(folder);
    return true;
}

// Whether the error says that this user may not write in the folder, or nobody may.
bool MayNotWrite(int error) {
    return error == EROFS || error == EACCES || error == EPERM;
}

// Removes the staging-named folder `name` of the folder if it holds nothing, as a program leaves
// one that was killed, or failed, after it made the folder and before it marked it, or after it
// removed the mark and before the folder: nobody's staging folder is ever empty for longer (a
// program between making its folder and marking it finds the folder gone and makes another).
// Anything in the folder keeps it (rmdir removes nothing else), as does a folder this user may
// not write. FALSE with errno set when an empty folder cannot go.
bool RemoveIfEmpty(int folder, int staging, const QByteArray& name) {
    if (!EntriesAt(staging).isEmpty()) return true;
    if (::unlinkat(folder, name.constData(), AT_REMOVEDIR) == 0) return true;
    return errno == ENOENT || errno == ENOTEMPTY || errno == EEXIST || MayNotWrite(errno);
}

// Gives the staged file the mode, owner and group of the regular file the name holds.
bool TakeAccessOfTarget(int staging, int folder, const QByteArray& name) {
    const int fd = ::openat(staging, name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = TakeAccessOfAt(folder, name, fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return taken;
}

// Marks a name that holds nothing in the added folder; FALSE with errno set.
bool MarkAdded(int added, const QByteArray& name) {
    const int fd = ::openat(added, name.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

void CloseFolder(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

ReplacingFileSet::ReplacingFileSet(const QString& folder) : m_folder(folder) {}

ReplacingFileSet::~ReplacingFileSet() {
    QString failed;
    if (m_stagingFd >= 0 && m_restored)
        RemoveStaging(m_folderFd, m_stagingFd, QFileInfo(m_staging).fileName(), m_hold, failed);
    CloseFolder(m_stagingFd);
    CloseFolder(m_folderFd);
}

bool ReplacingFileSet::Recover(const QString& index) {
    m_failedName.clear();
    m_error = 0;
    // A folder that cannot be read shows no set to recover; what reads or writes it next says why.
    const FolderDescriptor folder(OpenFolder(m_folder));
    if (!folder.IsOpen()) return true;
    const QString own = QFileInfo(m_staging).fileName();
    for (const QByteArray& encoded : EntriesAt(folder.Fd())) {
        const QString name = QFile::decodeName(encoded);
        if (!IsStagingName(name) || name == own) continue;
        // A link or a file under such a name is none of a set's staging folders: it stays.
        const FolderDescriptor staging(OpenFolderAt(folder.Fd(), encoded));
        if (!staging.IsOpen()) {
            if (NotARealFolder(errno)) continue;
            return Fail(name, errno);
        }
        StagingHold hold;
        const StagingHold::Result taken = hold.TakeLeft(staging.Fd());
        if (taken == StagingHold::Held) {
            if (!RemoveIfEmpty(folder.Fd(), staging.Fd(), encoded)) return Fail(name, errno);
            continue;
        }
        if (taken == StagingHold::Failed) {
            const int error = errno;
            return Fail(name + u'/' + StagingHold::FileName(), error);
        }
        // Files had begun to move and the set's index has not taken its name: every name gets
        // back what it held. Once the index has its name the set is whole in the folder.
        struct stat found {};
        const bool moving = [&] {
            const FolderDescriptor kept(OpenFolderAt(staging.Fd(), kKept));
            return kept.IsOpen() && StatAt(staging.Fd(), Encoded(index), found);
        }();
        bool putBack = false;
        if (moving) {
            QString notBack;
            if (!PutBack(folder.Fd(), staging.Fd(), index, notBack, &putBack)) {
                const int error = errno;
                return Fail(notBack, error);
            }
        }
        QString failed;
        if (!RemoveStaging(folder.Fd(), staging.Fd(), name, hold, failed)) {
            const int error = errno;
            // In a folder this user may only read (a CD, a write-protected stick, a share he may
            // only read) a staging folder with nothing to put back leaves the whole set beside it
            // to be read: the next program that may write there clears it away.
            if (!putBack && MayNotWrite(error)) continue;
            return Fail(failed, error);
        }
    }
    return true;
}

bool ReplacingFileSet::Open() {
    CloseFolder(m_folderFd);
    m_folderFd = OpenFolder(m_folder);
    if (m_folderFd < 0) return false;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = StagingName();
        const QByteArray encoded = Encoded(name);
        if (::mkdirat(m_folderFd, encoded.constData(), 0777) != 0) {
            if (errno != EEXIST) return false;
            continue;
        }
        // ENOENT: a program clearing what others left was first and removed it.
        FolderDescriptor staging(OpenFolderAt(m_folderFd, encoded));
        if (!staging.IsOpen()) {
            if (NotARealFolder(errno)) continue;
            return false;
        }
        switch (m_hold.TakeNew(staging.Fd())) {
            case StagingHold::Taken:
                m_staging = QDir(m_folder).filePath(name);
                m_stagingFd = staging.Take();
                return true;
            case StagingHold::Held:
                continue;  // a program clearing what others left was first: the folder is its to
                           // remove
            case StagingHold::Failed: {
                const int error = errno;
                ::unlinkat(m_folderFd, encoded.constData(), AT_REMOVEDIR);
                errno = error;
                return false;
            }
        }
    }
    errno = EEXIST;
    return false;
}

bool ReplacingFileSet::Fail(const QString& name, int error) {
    m_failedName = name;
    m_error = error;
    return false;
}

bool ReplacingFileSet::Place(const QString& index) {
    m_failedName.clear();
    m_error = 0;
    m_restored = true;
    const int folder = m_folderFd;
    const int staging = m_stagingFd;
    QList<QByteArray> names;
    for (const QByteArray& name : EntriesAt(staging)) {
        struct stat found {};
        if (name != Encoded(StagingHold::FileName()) && StatAt(staging, name, found) &&
            S_ISREG(found.st_mode))
            names.append(name);
    }
    const QByteArray indexName = Encoded(index);
    if (!names.removeOne(indexName)) return Fail(index, ENOENT);
    names.append(indexName);

    // Nothing moves unless every name can take its file: a folder under a name is never moved,
    // and a file this user may not write (as ReplacingFile refuses it) is not replaced.
    for (const QByteArray& name : names) {
        struct stat found {};
        if (!StatAt(folder, name, found)) continue;
        if (S_ISDIR(found.st_mode)) return Fail(QFile::decodeName(name), EISDIR);
        if (S_ISREG(found.st_mode) && ::faccessat(folder, name.constData(), W_OK, 0) != 0)
            return Fail(QFile::decodeName(name), errno);
        if (!TakeAccessOfTarget(staging, folder, name)) return Fail(QFile::decodeName(name), errno);
    }
    if (::mkdirat(staging, kAdded.constData(), 0700) != 0 ||
        ::mkdirat(staging, kKept.constData(), 0700) != 0)
        return Fail(index, errno);
    const FolderDescriptor kept(OpenFolderAt(staging, kKept));
    const FolderDescriptor added(OpenFolderAt(staging, kAdded));
    if (!kept.IsOpen() || !added.IsOpen()) return Fail(index, errno);

    // What the name holds steps into the kept folder, or the name is marked as holding nothing;
    // FALSE when it cannot.
    const auto keep = [&](const QByteArray& name) {
        return NameExistsAt(folder, name) ? RenameReplacingAt(folder, name, kept.Fd(), name)
                                          : MarkAdded(added.Fd(), name);
    };
    const auto place = [&](const QByteArray& name) {
        return RenameReplacingAt(staging, name, folder, name);
    };
    // The index steps aside first and takes its name last.
    QByteArray failing = indexName;
    bool whole = keep(indexName);
    for (qsizetype i = 0; whole && i + 1 < names.size(); ++i) {
        failing = names[i];
        whole = keep(failing) && place(failing);
    }
    if (whole) {
        failing = indexName;
        whole = place(indexName);
    }
    if (whole) {
        ::fsync(folder);
        return true;
    }
    Fail(QFile::decodeName(failing), errno);
    QString notBack;
    m_restored = PutBack(folder, staging, index, notBack);
    return false;
}
