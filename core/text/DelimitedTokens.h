#pragma once
// Delimited texts: tokens of a GBK text file read and written one at a time (standard-interface
// files, report exchange files) and single fields of a delimited text.

#include <QIODevice>
#include <QString>

// Reads the next token from the file: delimiters met before the first other character are
// skipped, then characters are collected up to the next delimiter. FALSE when a delimiter ended
// the token, TRUE at the end of the file (the token then holds what was read, possibly nothing).
// With no delimiters the whole rest of the file is one token. The file holds GBK bytes.
bool ReadDelimitedToken(QIODevice& file, QString& token, const QString& delimiters);

// Writes the text followed by the delimiter as GBK bytes.
void WriteDelimitedToken(QIODevice& file, const QString& text, const QString& delimiter);

// Field number `index` (from 0) of a text whose fields are separated by `separator`; separators
// between an odd and the following even occurrence of `quote` do not separate (a null quote
// quotes nothing). Quote characters stay in the field. Empty when the text has fewer fields.
QString GetDelimitedField(const QString& text, int index, QChar separator, QChar quote);
