#pragma once
// Text on the clipboard by clipboard format. The plain-text formats (1 and 13) are the
// clipboard's Unicode text, which every program reads; any other format number is a private
// format of this program and travels under its own MIME type, so that only a reader asking for
// the same number finds it (lists of one kind pass their rows that way).

#include <QString>

class QWidget;

namespace ui {

constexpr unsigned CF_TEXT = 1;
constexpr unsigned CF_UNICODETEXT = 13;

// The MIME type a format travels under: "text/plain" for the text formats,
// "application/x-kavo-clipboard-<number>" for the private ones.
QString ClipboardMimeType(unsigned format);

// Whether the clipboard holds data of the format.
bool HasClipboardFormat(unsigned format);

// Empties the clipboard.
void EmptyClipboard();

}  // namespace ui

// Replaces the whole clipboard by the text under the format. The window is the one asking (the
// clipboard does not need it). False when there is no clipboard.
bool CopyTextToClipboard(const QString& text, unsigned format, QWidget* window = nullptr);

// Empties the text, then reads the clipboard's data of the format up to its first zero
// character. False when there is no clipboard or no data of the format.
bool GetTextFromClipboard(QString& text, QWidget* window, unsigned format);
