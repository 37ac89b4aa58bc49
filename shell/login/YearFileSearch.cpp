/*
 * Walks the folder tree below an account-set root and picks the year files out of it.
 * FindYearRange and FindYearFiles hand VisitTree a callback that it runs once per folder, and
 * FilesMatching lists that folder's candidates. The range goes by file names alone, while the
 * listing opens each candidate in a session of its own, so a year inside the range can still give
 * an empty list.
 */
#include "shell/login/YearFileSearch.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

#include "platform/io/FileNamePattern.h"
#include "platform/io/Paths.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/Rights.h"
#include "shell/login/AccountSetSearch.h"

namespace {

QStringList Subfolders(const QString& folder) {
    // Hidden folders are searched too; symbolic links are left out, so a link back to a parent
    // cannot make the recursion endless.
    return QDir(folder).entryList(
        QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
}

// Visits the folder tree depth first: the subfolders' files before the folder's own.
void VisitTree(const QString& folder, const std::function<void(const QString&)>& visitFolder) {
    for (const QString& sub : Subfolders(folder))
        if (!IsImportBuildingFolder(sub)) VisitTree(QDir(folder).filePath(sub), visitFolder);
    visitFolder(folder);
}

bool IsPlainNumberText(const QString& text, int& number) {
    bool ok = false;
    number = text.toInt(&ok);
    // toInt alone would also take "+2007"; converting back accepts only the number's own spelling.
    return ok && QString::number(number) == text;
}

}  // namespace

QStringList FilesMatching(const QString& folder, const QString& pattern) {
    QStringList matching;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase))
        if (platform::io::MatchesFilePattern(name, pattern)) matching << dir.filePath(name);
    return matching;
}

bool FindYearRange(const QString& root, const QString& extension, int& smallest, int& largest) {
    bool found = false;
    VisitTree(platform::io::NormalizePath(root), [&](const QString& folder) {
        for (const QString& path : FilesMatching(folder, QStringLiteral("*.") + extension)) {
            int year = 0;
            // completeBaseName cuts only the last suffix, so "2007.bak.kvd" gives "2007.bak" and
            // is passed over.
            if (!IsPlainNumberText(QFileInfo(path).completeBaseName(), year)) continue;
            // The first hit overwrites whatever the caller passed in; without a hit both outputs
            // stay untouched.
            smallest = found ? std::min(smallest, year) : year;
            largest = found ? std::max(largest, year) : year;
            found = true;
        }
    });
    return found;
}

std::vector<YearFileEntry> FindYearFiles(const QString& root, int year, const QString& extension) {
    std::vector<YearFileEntry> files;
    const QString name = QStringLiteral("%1.%2").arg(year).arg(extension);
    VisitTree(platform::io::NormalizePath(root), [&](const QString& folder) {
        for (const QString& path : FilesMatching(folder, name)) {
            CDataFileSession candidate;
            if (!candidate.Open(path, kAdministratorNo, false, extension)) continue;
            files.push_back({candidate.GetUnitName(), candidate.GetSupervisor(), path});
        }
    });
    return files;
}
