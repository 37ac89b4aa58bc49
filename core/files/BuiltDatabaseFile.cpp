#include "core/files/BuiltDatabaseFile.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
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
        case EPERM:
        case EROFS:
            code = SQLITE_READONLY;
            break;
        case EEXIST:
        case EISDIR:
            // Not the disk's fault: the generic error, its message says what is in the way.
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

ProcessBuilding::ProcessBuilding(const QString& path) : m_lock(std::make_unique<FileUseLock>()) {
    // A program that cannot have the lock (another one is clearing dead builds this moment, or no
    // lock can be made here) builds all the same: what a clearing removes it saw before it had
    // the lock, and so before this build began.
    m_lock->Lock(path, FileUseLock::Shared);
    m_building = QStringLiteral("%1.%2.%3.new")
                     .arg(path, QString::number(QCoreApplication::applicationPid()))
                     .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
}

ProcessBuilding::~ProcessBuilding() = default;

void RemoveDeadProcessBuildings(const QString& path) {
    const QFileInfo file(path);
    const QRegularExpression pattern(QStringLiteral("^%1\\.\\d+(\\.[0-9a-f]{8})?\\.new(-journal)?$")
                                         .arg(QRegularExpression::escape(file.fileName())));
    QDir folder = file.absoluteDir();
    QStringList left;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (pattern.match(name).hasMatch()) left << name;
    if (left.isEmpty()) return;
    // Only what was there before the lock was had goes: a build that starts while this program
    // holds it alone makes its file afterwards.
    FileUseLock nobodyBuilds;
    if (nobodyBuilds.Lock(path, FileUseLock::Exclusive) != FileUseLock::Locked) return;
    for (const QString& name : left) folder.remove(name);
}
