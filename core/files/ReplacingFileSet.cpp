#include "core/files/ReplacingFileSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"

namespace {

// Where the staging folder keeps what the names held while the new files take them.
const QString kKept = QStringLiteral(".kept");
// Where it marks, with an empty file of the name, a name that held nothing: putting back removes
// the set's file there. Made before the kept folder, whose being there says that files move.
const QString kAdded = QStringLiteral(".added");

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

bool IsRealFolder(const QString& path) {
    struct stat found {};
    return ::lstat(Encoded(path).constData(), &found) == 0 && S_ISDIR(found.st_mode);
}

QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Removes the entry: a folder with what it holds (a link goes as a link), anything else by its
// name. TRUE when it is gone; FALSE with errno set and `failed` the path that stays.
bool RemoveEntry(const QString& path, QString& failed) {
    const QByteArray name = Encoded(path);
    struct stat found {};
    if (::lstat(name.constData(), &found) != 0) {
        if (errno == ENOENT) return true;
        failed = path;
        return false;
    }
    if (S_ISDIR(found.st_mode)) {
        for (const QString& entry : EntriesOf(path))
            if (!RemoveEntry(path + u'/' + entry, failed)) return false;
        if (::rmdir(name.constData()) == 0 || errno == ENOENT) return true;
    } else if (::unlink(name.constData()) == 0 || errno == ENOENT) {
        return true;
    }
    failed = path;
    return false;
}

// Removes the staging folder: what it holds, the hold's file, then the folder itself, so that
// another program never finds the folder without its file while anything of the set is in it.
bool RemoveStaging(const QString& staging, StagingHold& hold, QString& failed) {
    for (const QString& entry : EntriesOf(staging))
        if (entry != StagingHold::FileName() && !RemoveEntry(staging + u'/' + entry, failed))
            return false;
    if (!hold.RemoveFile()) {
        const int error = errno;
        failed = staging + u'/' + StagingHold::FileName();
        errno = error;
        return false;
    }
    if (::rmdir(Encoded(staging).constData()) == 0 || errno == ENOENT) return true;
    failed = staging;
    return false;
}

// Gives every name back what it held before the set in the staging folder began to move: a file
// of the kept folder goes back to its name, and a name marked as having held nothing loses the
// set's file again. The index comes last, and only once every other name has its own back, so
// that the folder never holds an index beside a file of another writing. TRUE when all is back;
// else FALSE with errno set and `failed` the name not put back (its file stays in the staging
// folder). Run again after a failure or a kill, it goes on where it stopped.
bool PutBack(const QDir& folder, const QDir& staging, const QString& index, QString& failed) {
    const QDir kept(staging.filePath(kKept));
    const QDir added(staging.filePath(kAdded));
    const auto back = [&](const QString& name) {
        const QString target = folder.filePath(name);
        if (NameExists(kept.filePath(name))) return RenameReplacing(kept.filePath(name), target);
        // A folder there now is not the set's file.
        struct stat found {};
        if (::lstat(Encoded(target).constData(), &found) == 0 && !S_ISDIR(found.st_mode) &&
            ::unlink(Encoded(target).constData()) != 0 && errno != ENOENT)
            return false;
        return ::unlink(Encoded(added.filePath(name)).constData()) == 0 || errno == ENOENT;
    };
    QStringList names = EntriesOf(kept.path()) + EntriesOf(added.path());
    names.removeDuplicates();
    const bool withIndex = names.removeAll(index) > 0;
    if (withIndex) names.append(index);
    for (const QString& name : names) {
        if (!back(name)) {
            const int error = errno;
            failed = name;
            errno = error;
            return false;
        }
    }
    SyncFolderToDisk(folder.filePath(index));
    return true;
}

// Gives the staged file the mode, owner and group of the regular file the name holds.
bool TakeAccessOfTarget(const QString& staged, const QString& target) {
    const int fd = ::open(Encoded(staged).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool taken = TakeAccessOf(target, fd);
    const int error = errno;
    ::close(fd);
    errno = error;
    return taken;
}

// Marks a name that holds nothing in the added folder; FALSE with errno set.
bool MarkAdded(const QString& mark) {
    const int fd = ::open(Encoded(mark).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

ReplacingFileSet::ReplacingFileSet(const QString& folder) : m_folder(folder) {}

ReplacingFileSet::~ReplacingFileSet() {
    QString failed;
    if (!m_staging.isEmpty() && m_restored) RemoveStaging(m_staging, m_hold, failed);
}

bool ReplacingFileSet::Recover(const QString& index) {
    m_failedName.clear();
    m_error = 0;
    const QDir folder(m_folder);
    const QStringList names =
        folder.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QString path = folder.filePath(name);
        if (!IsStagingName(name) || path == m_staging) continue;
        StagingHold hold;
        const StagingHold::Result taken = hold.TakeLeft(path);
        if (taken == StagingHold::Held) continue;
        if (taken == StagingHold::Failed) {
            const int error = errno;
            return Fail(name + u'/' + StagingHold::FileName(), error);
        }
        const QDir staging(path);
        // Files had begun to move and the set's index has not taken its name: every name gets
        // back what it held. Once the index has its name the set is whole in the folder.
        if (IsRealFolder(staging.filePath(kKept)) && NameExists(staging.filePath(index))) {
            QString notBack;
            if (!PutBack(folder, staging, index, notBack)) {
                const int error = errno;
                return Fail(notBack, error);
            }
        }
        QString failed;
        if (!RemoveStaging(path, hold, failed)) {
            const int error = errno;
            return Fail(folder.relativeFilePath(failed), error);
        }
    }
    return true;
}

bool ReplacingFileSet::Open() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QDir(m_folder).filePath(StagingName());
        if (::mkdir(Encoded(name).constData(), 0777) != 0) {
            if (errno != EEXIST) return false;
            continue;
        }
        switch (m_hold.TakeNew(name)) {
            case StagingHold::Taken:
                m_staging = name;
                return true;
            case StagingHold::Held:
                continue;  // a program clearing what others left was first: the folder is its to
                           // remove
            case StagingHold::Failed: {
                const int error = errno;
                ::rmdir(Encoded(name).constData());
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
    const QDir staging(m_staging);
    const QDir folder(m_folder);
    QStringList names = staging.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    names.removeOne(StagingHold::FileName());
    if (!names.removeOne(index)) return Fail(index, ENOENT);
    names.append(index);

    // Nothing moves unless every name can take its file: a folder under a name is never moved,
    // and a file this user may not write (as ReplacingFile refuses it) is not replaced.
    for (const QString& name : names) {
        const QByteArray target = Encoded(folder.filePath(name));
        struct stat found {};
        if (::lstat(target.constData(), &found) != 0) continue;
        if (S_ISDIR(found.st_mode)) return Fail(name, EISDIR);
        if (S_ISREG(found.st_mode) && ::access(target.constData(), W_OK) != 0)
            return Fail(name, errno);
        if (!TakeAccessOfTarget(staging.filePath(name), folder.filePath(name)))
            return Fail(name, errno);
    }
    if (::mkdir(Encoded(staging.filePath(kAdded)).constData(), 0700) != 0 ||
        ::mkdir(Encoded(staging.filePath(kKept)).constData(), 0700) != 0)
        return Fail(index, errno);
    const QDir kept(staging.filePath(kKept));
    const QDir added(staging.filePath(kAdded));

    // What the name holds steps into the kept folder, or the name is marked as holding nothing;
    // FALSE when it cannot.
    const auto keep = [&](const QString& name) {
        const QString target = folder.filePath(name);
        return NameExists(target) ? RenameReplacing(target, kept.filePath(name))
                                  : MarkAdded(added.filePath(name));
    };
    const auto place = [&](const QString& name) {
        return RenameReplacing(staging.filePath(name), folder.filePath(name));
    };
    // The index steps aside first and takes its name last.
    QString failing = index;
    bool whole = keep(index);
    for (qsizetype i = 0; whole && i + 1 < names.size(); ++i) {
        failing = names[i];
        whole = keep(failing) && place(failing);
    }
    if (whole) {
        failing = index;
        whole = place(index);
    }
    if (whole) {
        SyncFolderToDisk(folder.filePath(index));
        return true;
    }
    Fail(failing, errno);
    QString notBack;
    m_restored = PutBack(folder, staging, index, notBack);
    return false;
}
