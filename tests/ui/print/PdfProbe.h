#pragma once
// Reading printed PDF files back in tests with the poppler tools (pdfinfo, pdftotext, pdffonts,
// pdftoppm): page count, page size, the text of each page, the embedded fonts, a page as PNG.

#include <QSizeF>
#include <QString>
#include <QStringList>

// What pdfinfo reports: page count 0 and an empty title when the file cannot be read.
struct PdfInfo {
    int pages = 0;
    QSizeF pageSize;  // points of the first page
    QString title;
};
PdfInfo ReadPdfInfo(const QString& path);

// The text of every page, in reading order with the layout kept.
QStringList PdfPageTexts(const QString& path);

// The characters of the text layer in U+2E80 to U+2FDF, each once: the radicals a reader copies
// where a font draws an ideograph and its radical with one glyph and the PDF names the radical.
QString PdfRadicals(const QString& path);

// pdffonts' table, one line per font (name, type, encoding, embedded, subset, unicode).
QStringList PdfFonts(const QString& path);

// Renders a page into the build's screenshots folder as <name>.png; the image's path or empty.
QString RenderPdfPage(const QString& path, int page, const QString& name);
