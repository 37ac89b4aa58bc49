#pragma once
// The default backup medium. The system proposes the floppy drive "A:\" for backups; here it is
// the first mounted removable volume (under /media/<user>/ or /run/media/<user>/, where the
// desktop mounts USB sticks and discs), else the folder "备份" under the data root, which is made
// on first use. Texts that would name the floppy name this place instead.

#include <QString>
#include <QStringList>

namespace platform::io {

// The medium's folder with a final "/"; empty only when the fallback folder cannot be made.
QString BackupMediumFolder();
// The same choice over given mount bases (the folders whose direct subfolders are volumes).
QString BackupMediumFolder(const QStringList& mountBases);

}  // namespace platform::io
