/*
 * Passes text to and from the application's clipboard under a numeric format. Writing and reading
 * both derive the MIME type from ClipboardMimeType, so a private format finds its own UTF-8 bytes
 * again, while the two text formats go through Qt's text accessors. Every access starts from
 * Clipboard(), which may yield null.
 */
#include "ui/lists/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace ui {
namespace {

bool IsTextFormat(unsigned format) {
    return format == CF_TEXT || format == CF_UNICODETEXT;
}

QClipboard* Clipboard() {
    // Null when no QGuiApplication is running, since Qt's clipboard needs one.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance())
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

QString ClipboardMimeType(unsigned format) {
    if (IsTextFormat(format)) return QStringLiteral("text/plain");
    return QStringLiteral("application/x-kavo-clipboard-%1").arg(format);
}

bool HasClipboardFormat(unsigned format) {
    QClipboard* clipboard = Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(ClipboardMimeType(format));
}

void EmptyClipboard() {
    if (QClipboard* clipboard = Clipboard()) clipboard->clear();
}

}  // namespace ui

bool CopyTextToClipboard(const QString& text, unsigned format, QWidget*) {
    QClipboard* clipboard = ui::Clipboard();
    if (!clipboard) return false;
    auto* data = new QMimeData;
    if (ui::IsTextFormat(format)) {
        data->setText(text);
    } else {
        data->setData(ui::ClipboardMimeType(format), text.toUtf8());
    }
    // The clipboard takes ownership of the data here, which is why it is allocated only after the
    // null test.
    clipboard->setMimeData(data);
    return true;
}

bool GetTextFromClipboard(QString& text, QWidget*, unsigned format) {
    text.clear();
    QClipboard* clipboard = ui::Clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    const QString mime = ui::ClipboardMimeType(format);
    if (!data || !data->hasFormat(mime)) return false;
    text = ui::IsTextFormat(format) ? data->text() : QString::fromUtf8(data->data(mime));
    const qsizetype zero = text.indexOf(QChar(0));
    // "ab", a zero character and "cd" come back as "ab".
    if (zero >= 0) text.truncate(zero);
    return true;
}
