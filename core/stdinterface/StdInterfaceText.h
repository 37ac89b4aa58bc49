#pragma once
// The index of the standard interface ("Format.int", a GBK text file with CR LF line ends read
// and written with ReadGbkTextFile and WriteGbkTextFile) is an INI-like text of "[section]" lines
// and "key=value" lines that every module's importer reads with GetIniSection and GetIniValue.
//
// A section line is a line holding "[name]"; its body is the lines up to the next section line.
// A key is found only at the start of a line (blanks before it and around "=" allowed), so
// "期间" never matches the line "期间数=12"; a value keeps its inner blanks and loses the blanks
// around it.

#include <QString>
#include <QStringList>

// The index's file name.
inline constexpr const char16_t* kStdInterfaceIndexName = u"Format.int";

// The body of section `name` of the text: its lines, each ending with a line feed; empty when
// the text has no such section line.
QString GetIniSection(const QString& text, const QString& name);
// Whether the text has the section line of `name`, also when no line follows it.
bool HasIniSection(const QString& text, const QString& name);

// The value of the key's line number `occurrence` (0 the first) in the section text; empty
// when there are not that many lines of the key.
QString GetIniValue(const QString& section, const QString& key, int occurrence);

// The values of every line of the key in the section text, in order.
QStringList GetIniValues(const QString& section, const QString& key);

// The number (from 1) of the text's line that holds the key's first line in section `name`; 0
// when there is none. A refusal of an index names its line by it.
int GetIniValueLine(const QString& text, const QString& name, const QString& key);
