/*
 * Packs rows into one clipboard text and parses it back. The writer emits marker, path and rows in
 * a fixed order, and the reader walks the same order, filling ClipboardRows as far as the text
 * holds and returning early where it breaks off.
 */
#include "ui/lists/ClipboardRows.h"

#include "ui/lists/Clipboard.h"

namespace ui {
namespace {

const QString kCopyMarker = QStringLiteral("复制");
const QString kCutMarker = QStringLiteral("剪切");
constexpr QChar kLineFeed = u'\n';

}  // namespace

bool WriteClipboardRows(unsigned format, bool cut, const QString& databasePath,
                        const QStringList& rows) {
    QString text = (cut ? kCutMarker : kCopyMarker) + databasePath + kLineFeed;
    for (const QString& row : rows) text += row + kLineFeed;
    return CopyTextToClipboard(text, format);
}

ClipboardRows ReadClipboardRows(unsigned format) {
    ClipboardRows found;
    QString text;
    if (!GetTextFromClipboard(text, nullptr, format)) return found;
    if (text.startsWith(kCopyMarker)) {
        found.cut = false;
    } else if (text.startsWith(kCutMarker)) {
        found.cut = true;
    } else {
        return found;
    }
    found.marked = true;
    // Both markers are two characters long, so this offset serves cut as well; a marker of another
    // length would need its own.
    const qsizetype start = kCopyMarker.size();
    const qsizetype pathEnd = text.indexOf(kLineFeed, start);
    found.sourcePath = text.mid(start, pathEnd < 0 ? -1 : pathEnd - start);
    if (pathEnd < 0 || found.sourcePath.size() < 2) return found;
    found.valid = true;
    for (qsizetype from = pathEnd + 1;;) {
        const qsizetype end = text.indexOf(kLineFeed, from);
        if (end < 0) break;
        found.rows << text.mid(from, end - from);
        from = end + 1;
    }
    // Reached only with a usable path: cut data rejected above stays on the clipboard.
    if (found.cut) EmptyClipboard();
    return found;
}

}  // namespace ui
