#pragma once
// Removal of a lone lead byte that a cut left at the end of a double-byte text, before the text
// goes into an archive, an SQL literal or a fixed-width column.

#include <QByteArray>
#include <QString>

// GBK bytes: walks from the start, stepping two bytes at a byte of 0x80 or more and one byte
// otherwise; when the last step would end one byte beyond the text, that final lead byte goes.
QByteArray TrimBrokenDbcsTail(const QByteArray& bytes);

// A text decoded from GBK carries such a lone lead byte as a final U+FFFD (the decoder's mark for
// it); that character goes. Complete characters are never touched.
QString TrimBrokenDbcsTail(const QString& text);
