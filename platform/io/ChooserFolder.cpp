/*
 * Keeps the last chosen folder in a static for the run and checks it again at each request, since
 * it may have vanished meanwhile.
 */
#include "platform/io/ChooserFolder.h"

#include <QDir>
#include <QFileInfo>

#include "platform/io/Paths.h"

namespace platform::io {
namespace {

QString& LastFolder() {
    static QString folder;
    return folder;
}

}  // namespace

QString ChooserFolder() {
    const QString last = LastFolder();
    if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
    const QString root = DataRoot();
    QDir().mkpath(root);
    return root;
}

void RememberChooserFolder(const QString& chosen) {
    if (chosen.isEmpty()) return;
    const QFileInfo info(NormalizePath(chosen));
    // A path that does not exist is no folder, so its parent is kept.
    LastFolder() = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

}  // namespace platform::io
