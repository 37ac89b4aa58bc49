/*
 * Drops a cut-off final lead byte, walking from the front because a trail byte can also be 0x80 or
 * more.
 */
#include "core/text/TrimBrokenDbcsTail.h"

QByteArray TrimBrokenDbcsTail(const QByteArray& bytes) {
    qsizetype i = 0;
    while (i < bytes.size()) i += quint8(bytes[i]) >= 0x80 ? 2 : 1;
    return i > bytes.size() ? bytes.left(bytes.size() - 1) : bytes;
}

QString TrimBrokenDbcsTail(const QString& text) {
    return text.endsWith(QChar::ReplacementCharacter) ? text.chopped(1) : text;
}
