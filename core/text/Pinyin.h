#pragma once
// Initial letters of the pinyin of Chinese texts, for quick search in lists. A character's initial
// follows from its GBK code (the first level of GB2312 is ordered by pinyin).

#include <QChar>
#include <QString>

// The capital initial of the first character of the text; '0' when it lies below the first
// boundary (ASCII, symbols, an empty text), 'Z' from the last boundary on.
QChar PinyinInitialOfChar(const QString& text);

// The initials of the double-byte characters of the text; ASCII characters and characters
// without an initial contribute nothing ("会计ab凭证" gives "HJPZ").
QString PinyinInitials(const QString& text);
