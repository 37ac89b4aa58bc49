/*
 * Walks folder trees for account sets and lists the years of one, reading the disk afresh on each
 * call and keeping no state between calls. SearchAccountSets tidies the starting folder and
 * settles the device limit, then SearchTree recurses and adds to the caller's list. Both the
 * search and AccountSetYears leave the verdict on a file to IsAccountSetYearFile, which ends by
 * opening it.
 */
#include "shell/login/AccountSetSearch.h"

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include "platform/io/FileAttributes.h"
#include "platform/io/Paths.h"
#include "shell/app/DataFileSession.h"
#include "shell/app/Rights.h"
#include "shell/login/YearFileSearch.h"

using namespace platform::io;

namespace {

bool ContainsIgnoringCase(const QStringList& list, const QString& text) {
    return list.contains(text, Qt::CaseInsensitive);
}

// A failed stat gives dev_t(-1), the value SearchTree takes for no limit; under a limit, a
// subfolder that fails it is passed over.
dev_t DeviceOf(const QString& path) {
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

void SearchTree(const QString& folder, const QString& extension, QStringList& sets,
                const std::function<void(const QString&)>& enteringFolder, dev_t device) {
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    bool isSet = false;
    for (const QFileInfo& entry : entries) {
        const QString path = entry.filePath();
        if (entry.isDir()) {
            // A link could lead back to a folder above it, and the recursion would not end.
            if (entry.isSymLink() || IsImportBuildingFolder(path)) continue;
            if (device != dev_t(-1) && DeviceOf(path) != device) continue;
            if (enteringFolder) enteringFolder(path);
            SearchTree(path, extension, sets, enteringFolder, device);
        } else if (!isSet && IsAccountSetYearFile(path, extension)) {
            isSet = true;
            if (!ContainsIgnoringCase(sets, folder)) sets << folder;
        }
    }
}

}  // namespace

bool IsImportBuildingFolder(const QString& path) {
    return QFileInfo(path).fileName().endsWith(kImportBuildingSuffix);
}

bool IsAccountSetYearFile(const QString& path, const QString& extension) {
    const QFileInfo info(path);
    const uint32_t attributes = FileAttributes(path);
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                       FILE_ATTRIBUTE_SYSTEM)))
        return false;
    if (info.completeBaseName().size() != 4 ||
        info.suffix().compare(extension, Qt::CaseInsensitive) != 0)
        return false;
    // Opening comes last, after attributes and name have ruled out what they can without it.
    CDataFileSession candidate;
    return candidate.Open(path, kAdministratorNo, false, extension);
}

void SearchAccountSets(const QString& folder, const QString& extension, QStringList& sets,
                       const std::function<void(const QString&)>& enteringFolder, bool sameVolume) {
    QString root = NormalizePath(folder);
    // "/data/" becomes "/data", while "/" alone keeps its slash: chopping it would leave an empty
    // path.
    if (root.size() > 1 && root.endsWith(u'/')) root.chop(1);
    SearchTree(root, extension, sets, enteringFolder, sameVolume ? DeviceOf(root) : dev_t(-1));
}

QStringList SearchableVolumes() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QByteArray type = volume.fileSystemType();
        if (!volume.isValid() || !volume.isReady() || !volume.device().startsWith("/dev/") ||
            type == "iso9660" || type == "udf")
            continue;
        roots << volume.rootPath();
    }
    return roots;
}

QStringList AccountSetYears(const QString& folder, const QString& extension) {
    QStringList years;
    for (const QString& path : FilesMatching(folder, QStringLiteral("*.") + extension)) {
        const QString title = QFileInfo(path).completeBaseName();
        if (!years.contains(title) && IsAccountSetYearFile(path, extension)) years << title;
    }
    // Titles all have four characters, so sorting them as text puts 2006 before 2007.
    years.sort();
    return years;
}
