#include "platform/io/BackupMedium.h"

#include <QDir>
#include <QStorageInfo>

#include "platform/io/Paths.h"

namespace platform::io {
namespace {

QString UserName() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

// A subfolder counts as a volume only when something is mounted on it: an empty mount point
// left behind by an unplugged stick is not a medium.
bool IsMountedVolume(const QString& folder) {
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.isReady() && QDir(storage.rootPath()) == QDir(folder) &&
           !storage.isReadOnly();
}

}  // namespace

QString BackupMediumFolder(const QStringList& mountBases) {
    for (const QString& base : mountBases) {
        const QDir dir(base);
        for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = dir.filePath(name);
            if (IsMountedVolume(folder)) return folder + u'/';
        }
    }
    const QString fallback = DataRoot() + QStringLiteral("/备份");
    if (!QDir().mkpath(fallback)) return QString();
    return fallback + u'/';
}

QString BackupMediumFolder() {
    const QString user = UserName();
    if (user.isEmpty()) return BackupMediumFolder(QStringList());
    return BackupMediumFolder(
        {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user});
}

}  // namespace platform::io
