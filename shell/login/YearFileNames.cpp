/*
 * Keeps equal unit names in the login list apart: a first pass counts each name, a second builds
 * the texts in file order and adds the account-set folder only where the count exceeds one.
 */
#include "shell/login/YearFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <map>

#include "platform/io/Paths.h"

namespace {

// The account-set folder of a year file as the user knows it under the root.
QString SetFolderOf(const QString& path, const QString& root) {
    const QString folder = QFileInfo(path).absolutePath();
    const QString below = QDir(platform::io::NormalizePath(root)).relativeFilePath(folder);
    // Under root D:/data, D:/data/A/2007.kvd gives "A"; a file in the root gives "." and shows the
    // absolute folder.
    return below.isEmpty() || below == u"." || below.startsWith(QStringLiteral("..")) ? folder
                                                                                      : below;
}

}  // namespace

QStringList ListedUnitNames(const std::vector<YearFileEntry>& files, const QString& root) {
    std::map<QString, int> uses;
    for (const YearFileEntry& file : files) ++uses[file.unitName];
    QStringList names;
    for (const YearFileEntry& file : files) {
        names << (uses[file.unitName] > 1
                      ? QStringLiteral("%1（%2）").arg(file.unitName, SetFolderOf(file.path, root))
                      : file.unitName);
    }
    return names;
}
