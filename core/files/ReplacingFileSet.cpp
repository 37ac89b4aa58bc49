#include "core/files/ReplacingFileSet.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <vector>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"

namespace {

// Where the staging folder keeps what the names held while the new files take them.
const QString kKept = QStringLiteral(".kept");

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

// Removes the folder with its files and links (a link goes as a link) and its folders.
void RemoveFolder(const QString& path) {
    const QFileInfoList entries = QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            RemoveFolder(entry.filePath());
        else
            ::unlink(Encoded(entry.filePath()).constData());
    }
    ::rmdir(Encoded(path).constData());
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

}  // namespace

ReplacingFileSet::ReplacingFileSet(const QString& folder) : m_folder(folder) {}

ReplacingFileSet::~ReplacingFileSet() {
    if (!m_staging.isEmpty() && m_restored) RemoveFolder(m_staging);
}

bool ReplacingFileSet::Open() {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString name = QDir(m_folder).filePath(
            QStringLiteral(".%1.part")
                .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
        if (::mkdir(Encoded(name).constData(), 0777) == 0) {
            m_staging = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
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
    if (!names.removeOne(index)) return Fail(index, ENOENT);
    names.append(index);

    // Nothing moves unless every name can take its file: a folder under a name is never moved.
    for (const QString& name : names) {
        struct stat found {};
        if (::lstat(Encoded(folder.filePath(name)).constData(), &found) != 0) continue;
        if (S_ISDIR(found.st_mode)) return Fail(name, EISDIR);
        if (!TakeAccessOfTarget(staging.filePath(name), folder.filePath(name)))
            return Fail(name, errno);
    }
    if (::mkdir(Encoded(staging.filePath(kKept)).constData(), 0700) != 0) return Fail(index, errno);
    const QDir kept(staging.filePath(kKept));

    // What has moved, undone in reverse order when a later move fails.
    struct Moved {
        QString name;
        bool keptOld = false;    // what the name held is in the kept folder
        bool placedNew = false;  // the new file has the name
    };
    // What the name holds steps into the kept folder; FALSE when it cannot.
    const auto keep = [&](Moved& step) {
        const QString target = folder.filePath(step.name);
        if (!NameExists(target)) return true;
        step.keptOld = RenameReplacing(target, kept.filePath(step.name));
        return step.keptOld;
    };
    const auto place = [&](Moved& step) {
        step.placedNew = RenameReplacing(staging.filePath(step.name), folder.filePath(step.name));
        return step.placedNew;
    };
    std::vector<Moved> moved;
    moved.reserve(size_t(names.size()));
    // The index steps aside first and takes its name last.
    moved.push_back({index});
    QString failing = index;
    bool whole = keep(moved.front());
    for (qsizetype i = 0; whole && i + 1 < names.size(); ++i) {
        failing = names[i];
        moved.push_back({failing});
        whole = keep(moved.back()) && place(moved.back());
    }
    if (whole) {
        failing = index;
        whole = place(moved.front());
    }
    if (whole) {
        SyncFolderToDisk(folder.filePath(index));
        return true;
    }
    Fail(failing, errno);

    for (auto step = moved.rbegin(); step != moved.rend(); ++step) {
        const QString target = folder.filePath(step->name);
        bool undone = true;
        if (step->keptOld)
            undone = RenameReplacing(kept.filePath(step->name), target);
        else if (step->placedNew)
            undone = ::unlink(Encoded(target).constData()) == 0;
        m_restored = m_restored && undone;
    }
    SyncFolderToDisk(folder.filePath(index));
    return false;
}
