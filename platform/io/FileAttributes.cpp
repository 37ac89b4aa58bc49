/*
 * Builds the attribute bits of a path from what QFileInfo reports.
 */
#include "platform/io/FileAttributes.h"

#include <QFileInfo>

#include "platform/io/Paths.h"

namespace platform::io {

uint32_t FileAttributes(const QString& path) {
    const QFileInfo info(NormalizePath(path));
    // A link whose target is gone also ends here, because exists() follows links.
    if (!info.exists()) return INVALID_FILE_ATTRIBUTES;
    uint32_t attributes = 0;
    if (info.isDir()) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    if (!info.isWritable() || !(info.permissions() & QFile::WriteOwner))
        attributes |= FILE_ATTRIBUTE_READONLY;
    const QString name = info.fileName();
    if (name.startsWith(u'.') && name != QStringLiteral(".") && name != QStringLiteral(".."))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    // The normal value is never combined: a writable visible folder gives 0x10, a read-only hidden
    // file 0x03.
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace platform::io
