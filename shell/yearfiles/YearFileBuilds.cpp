#include "shell/yearfiles/YearFileBuilds.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "core/data/SingleQueries.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/DatabaseArchive.h"
#include "platform/db/Database.h"
#include "platform/io/FileUseLock.h"
#include "platform/io/Paths.h"
#include "shell/log/OperationLog.h"
#include "shell/login/AccountSetSearch.h"
#include "shell/yearfiles/YearFiles.h"

using platform::db::Database;
using platform::db::DbException;
using platform::io::FileUseLock;

namespace {

// The files built beside the year's file and its log, each of them with its journal.
QStringList BuiltBesideYear(const QDir& folder, const QString& year, const QString& extension) {
    const QString path = YearFilePath(folder.path(), year, extension);
    return {NewYearBuildingPath(path), CDatabaseArchive::RebuildPath(path),
            CompactionCopyPath(path),
            CompactionCopyPath(LogFilePath(folder.path(), year.toInt(), extension))};
}

// The files written whole beside the year's file under building locks of their own.
QStringList CopiedBesideYear(const QString& yearPath) {
    return {UnloadArchivePath(yearPath), PreRestoreCopyPath(yearPath)};
}

// Whether the folder entry is one that a build beside a year's file leaves.
bool IsLeftOfYear(const QString& name, const QDir& folder, const QString& year,
                  const QString& extension) {
    for (const QString& built : BuiltBesideYear(folder, year, extension)) {
        const QString left = QFileInfo(built).fileName();
        if (name == left || name == left + QStringLiteral("-journal")) return true;
    }
    for (const QString& copy : CopiedBesideYear(YearFilePath(folder.path(), year, extension)))
        if (IsLeftByBuildOf(name, copy)) return true;
    const QFileInfo import(ImportBuildingPath(YearFilePath(folder.path(), year, extension)));
    return name == import.dir().dirName();
}

}  // namespace

QString NewYearBuildingPath(const QString& yearPath) {
    return yearPath + QStringLiteral(".new");
}

QString ImportBuildingPath(const QString& yearPath) {
    const QFileInfo file(yearPath);
    return file.absoluteFilePath() + kImportBuildingSuffix + u'/' + file.fileName();
}

QString CompactionCopyPath(const QString& path) {
    return path + QStringLiteral("_qvCopy");
}

QString UnloadArchivePath(const QString& yearPath) {
    return yearPath + QStringLiteral(".bak");
}

QString PreRestoreCopyPath(const QString& yearPath) {
    return yearPath + QStringLiteral(".恢复前");
}

void RemoveImportBuilding(const QString& yearPath) {
    const QFileInfo built(ImportBuildingPath(yearPath));
    const QByteArray folder = QFile::encodeName(built.absolutePath());
    struct stat found {};
    if (::lstat(folder.constData(), &found) != 0) return;
    // A link under the folder's name is no folder an import made: it goes as a link, and nothing
    // is removed through it (it may lead to the set's own folder, where the year's file is). A
    // file of that name is nobody's build and stays.
    if (S_ISLNK(found.st_mode)) {
        ::unlink(folder.constData());
        return;
    }
    // The files go by their names in the folder itself, never in what a link put in its place.
    const int opened = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (opened < 0) return;
    // The rebuilt file, its journal, and the lock file that the check of earlier versions took
    // on it.
    for (const QString& name : {built.fileName(), built.fileName() + QStringLiteral("-journal"),
                                QFileInfo(FileUseLock::LockFilePath(built.filePath())).fileName()})
        ::unlinkat(opened, QFile::encodeName(name).constData(), 0);
    ::close(opened);
    ::rmdir(folder.constData());
}

void RequireWholeYearFile(const QString& path, int year) {
    const std::unique_ptr<Database> built = OpenWholeBuiltFile(path);
    if (QuerySingleLong(*built, QStringLiteral("Select PY+0 From SYSTAB")) != year ||
        QuerySingleLong(*built, QStringLiteral("Select Count(*) From OPR")) == 0)
        throw DbException(QStringLiteral("The built file is not a year data file of %1: %2")
                              .arg(year)
                              .arg(built->Name()),
                          QString(), SQLITE_CORRUPT);
}

void RemoveAbandonedYearBuilds(const QString& folder, const QString& extension) {
    const QDir dir(platform::io::NormalizePath(folder));
    QStringList years;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot |
                                             QDir::Hidden | QDir::System)) {
        const QString year = name.left(4);
        const bool numbered =
            year.size() == 4 &&
            std::all_of(year.begin(), year.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (numbered && !years.contains(year) && IsLeftOfYear(name, dir, year, extension))
            years.append(year);
    }
    for (const QString& year : years) {
        const QString path = YearFilePath(dir.path(), year, extension);
        for (const QString& copy : CopiedBesideYear(path)) RemoveDeadProcessBuildings(copy);
        // A build holds the year's lock exclusively from before it makes its first file to
        // after it removed or moved its last; nobody else holds the lock of a file that is not
        // there.
        FileUseLock nobodyBuilds;
        if (nobodyBuilds.Lock(path, FileUseLock::Shared) != FileUseLock::Locked) continue;
        for (const QString& built : BuiltBesideYear(dir, year, extension)) RemoveBuiltFile(built);
        RemoveImportBuilding(path);
    }
}
