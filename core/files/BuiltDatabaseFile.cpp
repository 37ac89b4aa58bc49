#include "core/files/BuiltDatabaseFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>

#include "core/files/FileRename.h"
#include "core/files/FileReplace.h"
#include "core/files/IntegrityCheck.h"
#include "platform/db/Database.h"
#include "platform/io/FileUseLock.h"

using platform::db::Database;
using platform::db::DbException;
using platform::io::FileUseLock;

namespace {

QString JournalOf(const QString& path) {
    return path + QStringLiteral("-journal");
}

// Throws while a journal with content stands beside the file; an empty one is none.
void RequireNoJournal(const QString& path) {
    const QFileInfo journal(JournalOf(path));
    if (journal.exists() && journal.size() != 0)
        throw DbException(
            QStringLiteral("The journal stays beside the file: ") + journal.absoluteFilePath(),
            QString(), SQLITE_IOERR_DELETE);
}

// Removes what has the journal's name of a file that is not there: a journal of no file, or a
// link under that name, which the engine would follow. A folder is nobody's journal and stays,
// and so does the build (the engine could not make its journal).
void RemoveStaleJournal(const QString& path) {
    const QByteArray journal = QFile::encodeName(JournalOf(path));
    struct stat found {};
    if (::lstat(journal.constData(), &found) != 0) return;
    if (S_ISDIR(found.st_mode))
        throw FileCallFault(EISDIR, QFileInfo(JournalOf(path)).absoluteFilePath());
    if (::unlink(journal.constData()) != 0 && errno != ENOENT)
        throw FileCallFault(errno, QFileInfo(JournalOf(path)).absoluteFilePath());
}

// The random part of a building's name: eight hexadecimal digits, as the builders write them.
bool IsRandomPart(QStringView text) {
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

bool IsNumber(QStringView text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Whether the name in the open folder is a regular file's: not a link, whatever it leads to.
bool IsRegularFileAt(int folder, const QByteArray& name) {
    struct stat found {};
    return ::fstatat(folder, name.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(found.st_mode);
}

// Removes the regular files beside the path whose names `left` takes for what builds beside it
// leave, when no program builds there now. Only what was there before the lock was had goes: a
// build that starts while this program holds it alone makes its file afterwards. The files go by
// their names in the folder opened once, so that nothing is removed in another folder that a link
// put in its place meanwhile.
void RemoveDeadBuilds(const QString& path, bool (*left)(const QString&, const QString&)) {
    const QString folderPath = QFileInfo(path).absolutePath();
    const int folder =
        ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    QList<QByteArray> names;
    for (const QString& name :
         QDir(folderPath).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QByteArray encoded = QFile::encodeName(name);
        if (left(name, path) && IsRegularFileAt(folder, encoded)) names << encoded;
    }
    FileUseLock nobodyBuilds;
    if (!names.isEmpty() && nobodyBuilds.Lock(path, FileUseLock::Exclusive) == FileUseLock::Locked)
        for (const QByteArray& name : names)
            if (IsRegularFileAt(folder, name)) ::unlinkat(folder, name.constData(), 0);
    ::close(folder);
}

QString RenameText(const QString& from, const QString& to) {
    return QFileInfo(from).absoluteFilePath() + QStringLiteral(" -> ") +
           QFileInfo(to).absoluteFilePath();
}

}  // namespace

DbException FileCallFault(int error, const QString& what) {
    int code = SQLITE_IOERR;
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            code = SQLITE_FULL;
            break;
        case EACCES:
        case EROFS:
            code = SQLITE_READONLY;
            break;
        case EEXIST:
        case EISDIR:
        case EPERM:
            // Not the disk's fault, nor a read-only folder (EPERM is what a file system says of
            // a call it does not do, or what a file's attributes forbid): the generic error, its
            // message says what is in the way.
            code = SQLITE_ERROR;
            break;
        default:
            break;
    }
    return DbException(what + QStringLiteral(": ") + qt_error_string(error), QString(), code);
}

std::unique_ptr<Database> OpenWholeBuiltFile(const QString& path) {
    RequireNoJournal(path);
    std::unique_ptr<Database> built = Database::Open(path, true);
    if (!PassesIntegrityCheck(*built))
        throw DbException(QStringLiteral("The built file is not whole: ") + built->Name(),
                          QString(), SQLITE_CORRUPT);
    return built;
}

void ReplaceByBuiltFile(const QString& built, const QString& target) {
    RequireNoJournal(built);
    RequireNoJournal(target);
    if (!ReplaceFileByRename(built, target)) throw FileCallFault(errno, RenameText(built, target));
}

bool PlaceBuiltFile(const QString& built, const QString& target) {
    RequireNoJournal(built);
    // A program that cannot lock here (no lock file can be made) gives the name all the same: no
    // program can take that lock there.
    FileUseLock naming;
    naming.WaitForLock(target, FileUseLock::Naming);
    // The journal of a file that is there is that file's own, and the name is taken anyway.
    if (NameExists(target)) return false;
    RemoveStaleJournal(target);
    if (!SyncFileToDisk(built)) throw FileCallFault(errno, QFileInfo(built).absoluteFilePath());
    if (!RenameWithoutReplacing(built, target)) {
        if (errno == EEXIST) return false;
        throw FileCallFault(errno, RenameText(built, target));
    }
    SyncFolderToDisk(target);
    return true;
}

void RemoveBuiltFile(const QString& built) {
    QFile::remove(built);
    QFile::remove(JournalOf(built));
}

BuildingLock::BuildingLock(const QString& path) : m_lock(std::make_unique<FileUseLock>()) {
    // Where no lock can be had (no lock file can be made here, a folder has its name), no
    // clearing can have the lock alone either, and the build stays.
    m_lock->WaitForLock(path, FileUseLock::Shared);
}

BuildingLock::~BuildingLock() = default;

ProcessBuilding::ProcessBuilding(const QString& path) : m_lock(path) {
    m_building = QStringLiteral("%1.%2.%3.new")
                     .arg(path, QString::number(QCoreApplication::applicationPid()))
                     .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

ProcessBuilding::~ProcessBuilding() = default;

bool IsLeftByBuildOf(const QString& fileName, const QString& path) {
    if (IsLeftByReplacingFileOf(fileName, path)) return true;
    const QString base = QFileInfo(path).fileName() + u'.';
    if (!fileName.startsWith(base)) return false;
    QStringView rest = QStringView(fileName).mid(base.size());
    if (rest.endsWith(u"-journal")) rest.chop(8);
    if (!rest.endsWith(u".new")) return false;
    rest.chop(4);
    // "<pid>" as earlier versions named them, or "<pid>.<random>".
    const qsizetype dot = rest.indexOf(u'.');
    if (dot < 0) return IsNumber(rest);
    return IsNumber(rest.left(dot)) && IsRandomPart(rest.mid(dot + 1));
}

bool IsLeftByReplacingFileOf(const QString& fileName, const QString& path) {
    const QString base = QFileInfo(path).fileName() + u'.';
    const QStringView suffix = u".part";
    if (!fileName.startsWith(base) || !fileName.endsWith(suffix) ||
        fileName.size() < base.size() + suffix.size())
        return false;
    return IsRandomPart(QStringView(fileName).mid(base.size()).chopped(suffix.size()));
}

void RemoveDeadProcessBuildings(const QString& path) {
    RemoveDeadBuilds(path, IsLeftByBuildOf);
}

void RemoveDeadReplacingFiles(const QString& path) {
    RemoveDeadBuilds(path, IsLeftByReplacingFileOf);
}
