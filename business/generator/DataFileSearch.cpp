/*
 * Splits the mask into a folder and a name pattern, lists the matching files in name order and
 * returns the first one with the wanted title.
 */
#include "business/generator/DataFileSearch.h"

#include <QDir>
#include <QFileInfo>

QString FindFileWithTitle(const QString& mask, const QString& baseFolder, const QString& title) {
    QString path = mask.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty()) return {};
    if (QFileInfo(path).isRelative()) path = QDir(baseFolder).filePath(path);
    const QFileInfo pattern(QDir::cleanPath(path));
    const QDir folder(pattern.path());
    const QFileInfoList entries =
        folder.entryInfoList({pattern.fileName()}, QDir::Files | QDir::Hidden | QDir::System,
                             QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        // Only the last extension is dropped: "2024.old.mdb" has the title "2024.old" and does not
        // answer to "2024".
        if (entry.completeBaseName().compare(title, Qt::CaseInsensitive) == 0)
            return entry.absoluteFilePath();
    }
    return {};
}
