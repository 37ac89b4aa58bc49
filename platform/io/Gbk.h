#pragma once
// GBK (code page 936) is a file format here, not an internal encoding: texts are QString inside
// the program. These helpers give a text's GBK bytes, its GBK length and cuts at character
// boundaries, for every place that counts bytes the way stored files and printouts do.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform::io {

// The GBK code of one UTF-16 unit: below 0x80 for ASCII, 0x8140..0xFEFE for a double-byte
// character, 0 when GBK cannot hold it (surrogates, most symbols outside the table).
uint16_t GbkCode(char16_t ch);

// True when every character of the text has a GBK code.
bool IsGbkText(const QString& text);

// The first character of the text (a whole surrogate pair) that GBK cannot hold; empty when it
// holds them all.
QString FirstNonGbkCharacter(const QString& text);

// The text's GBK bytes. A character GBK cannot hold makes *ok false and is written as '?'.
QByteArray ToGbk(const QString& text, bool* ok = nullptr);

// Decodes GBK bytes. A lone trailing lead byte or an invalid pair decodes as U+FFFD.
QString FromGbk(const QByteArray& bytes);
QString FromGbk(const char* data, int size);

// Bytes the text takes in GBK: 1 for ASCII, 2 for everything else (an unencodable character
// counts 2 as well, as it would take a double-byte slot).
int GbkLength(const QString& text);

// The longest prefix of the text whose GBK form is at most maxBytes, never splitting a
// character.
QString GbkLeft(const QString& text, int maxBytes);

// Index of the UTF-16 unit that starts at GBK byte offset `bytes` (or the text length).
int GbkOffsetToIndex(const QString& text, int bytes);

}  // namespace platform::io
