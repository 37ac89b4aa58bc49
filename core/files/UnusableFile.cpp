#include "core/files/UnusableFile.h"

#include <cerrno>

#include "core/files/FileRename.h"
#include "platform/io/Clock.h"
#include "platform/io/FileUseLock.h"

namespace {

// A free name beside the file for keeping it.
QString FreeNameBeside(const QString& path) {
    const QString base =
        QStringLiteral("%1.%2.bad")
            .arg(path, platform::io::Now().toString(QStringLiteral("yyyyMMddHHmmss")));
    QString name = base;
    for (int n = 1; NameExists(name); ++n) name = base + QString::number(n);
    return name;
}

}  // namespace

int SetUnusableFileAside(const QString& path, const std::function<bool()>& stillUnusable,
                         QString& aside) {
    aside.clear();
    // A program that cannot lock here (no lock file can be made) sets the file aside all the
    // same: no program can take that lock there.
    platform::io::FileUseLock naming;
    naming.WaitForLock(path, platform::io::FileUseLock::Naming);
    if (!NameExists(path) || !stillUnusable()) return 0;
    const QString name = FreeNameBeside(path);
    if (!RenameWithoutReplacing(path, name)) return errno;
    aside = name;
    return 0;
}
