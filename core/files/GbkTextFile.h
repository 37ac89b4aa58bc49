#pragma once
// Whole text files in GBK with CR LF line ends, as the standard interface and SQL scripts are
// kept on disk; inside the program their lines end with a line feed.

#include <QString>

// Writes the text as GBK with CR LF line ends, replacing the file only when it is complete.
// FALSE when the file cannot be written.
bool WriteGbkTextFile(const QString& path, const QString& text);

// Reads a GBK text file; every CR LF and lone CR becomes a line feed. FALSE when the file cannot
// be opened.
bool ReadGbkTextFile(const QString& path, QString& text);
