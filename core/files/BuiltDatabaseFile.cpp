#include "core/files/BuiltDatabaseFile.h"

#include <signal.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

#include "core/files/FileReplace.h"
#include "core/files/IntegrityCheck.h"
#include "platform/db/Database.h"

using platform::db::Database;
using platform::db::DbException;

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

}  // namespace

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
    if (!ReplaceFileByRename(built, target)) {
        const int error = errno;
        throw DbException(QStringLiteral("%1 -> %2: %3")
                              .arg(QFileInfo(built).absoluteFilePath(),
                                   QFileInfo(target).absoluteFilePath(), qt_error_string(error)),
                          QString(), SQLITE_IOERR);
    }
}

void RemoveBuiltFile(const QString& built) {
    QFile::remove(built);
    QFile::remove(JournalOf(built));
}

QString ProcessBuildingPath(const QString& path) {
    return QStringLiteral("%1.%2.new")
        .arg(path, QString::number(QCoreApplication::applicationPid()));
}

void RemoveDeadProcessBuildings(const QString& path) {
    const QFileInfo file(path);
    const QRegularExpression pattern(QStringLiteral("^%1\\.(\\d+)\\.new(-journal)?$")
                                         .arg(QRegularExpression::escape(file.fileName())));
    QDir folder = file.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch()) continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == QCoreApplication::applicationPid()) continue;
        if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) folder.remove(name);
    }
}
