#pragma once
// The private row format in which lists, trees and list views of one kind pass rows to each
// other: the marker "复制" (copy) or "剪切" (cut), the path of the database the rows come from, a
// line feed, then one text per row, each followed by a line feed. Only these texts travel: the
// pasting list looks the rows up again in the source database, which is why its path travels
// with them.

#include <QString>
#include <QStringList>

namespace ui {

// Replaces the clipboard by the rows under the format.
bool WriteClipboardRows(unsigned format, bool cut, const QString& databasePath,
                        const QStringList& rows);

// What a reader found on the clipboard.
struct ClipboardRows {
    bool marked = false;  // the data begins with a marker
    bool valid = false;   // and a path of at least two characters ends with a line feed
    bool cut = false;
    QString sourcePath;  // the path behind the marker, as far as the data reaches
    QStringList rows;    // every line that ends with a line feed; a last piece without is dropped
};

// Reads the rows of the format. Cut rows are taken off the clipboard at once, so that they can
// be pasted only once.
ClipboardRows ReadClipboardRows(unsigned format);

}  // namespace ui
