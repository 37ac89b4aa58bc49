#pragma once
// The text layer of the PDF files the program prints. Qt's PDF writer tells a reader which text
// each glyph stands for by mapping the glyph back to the lowest code point the font draws with
// it. Chinese fonts that draw a Kangxi radical and its ideograph with one glyph (Noto CJK, Source
// Han) then make "库存现金" copy and search as "库存现⾦" (U+2FA6), and the space reads as a tab.
// MendPdfTextLayer rewrites those mappings with qpdf: a glyph stands for the code point the font
// draws it for that is neither a radical nor a control character, looked up in the installed font
// the PDF names; a radical whose glyph no ideograph shares stays (the user typed it).

#include <QString>

namespace platform::print {

// Mends the text mappings of the PDF file's fonts: the mended document is written beside the file
// and renamed over it once written whole; a file that needs no mending is left as it is. An empty
// text on success, else why the file could not be read or written (the file then left as it was).
QString MendPdfTextLayer(const QString& path);

// The code point a text layer should read for c when the font draws c with the same glyph as
// other code points: false for radicals (U+2E80 to U+2FDF) and control characters.
bool IsPreferredTextCodePoint(char32_t c);

}  // namespace platform::print
