/*
 * Finds sections, keys and values in INI-like text by scanning its lines afresh on each call;
 * nothing is cached. SectionName and IsKeyLine decide what a line is, comparing trimmed text with
 * its case kept, so a carriage return at a line's end does not disturb a match. GetIniSection
 * gives the body that GetIniValue and GetIniValues then search, while GetIniValueLine works on the
 * whole text because it counts lines from the top.
 */
#include "core/stdinterface/StdInterfaceText.h"

#include <QStringList>

namespace {

// The name of a section line ("[帐套]", also "[ 帐套 ]"), or a null text for any other line.
QString SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']')) return QString();
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// A line that opens with "[" but lacks the closing "]" still ends a section's body, though
// SectionName gives it no name.
bool IsSectionLine(const QString& line) {
    return line.trimmed().startsWith(u'[');
}

// The lines of the text; a line feed that ends the text begins no line of its own.
QStringList Lines(const QString& text) {
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n')) lines.removeLast();
    return lines;
}

// Whether the line is a line of the key (trimmed, not empty), giving its value.
bool IsKeyLine(const QString& line, const QString& key, QString& value) {
    const QString start = line.trimmed();
    if (!start.startsWith(key)) return false;
    // Only the first "=" after the key is cut away: "a = b=c" read for the key "a" gives "b=c".
    const QString rest = start.mid(key.size()).trimmed();
    if (!rest.startsWith(u'=')) return false;
    value = rest.mid(1).trimmed();
    return true;
}

}  // namespace

QString GetIniSection(const QString& text, const QString& name) {
    const QStringList lines = Lines(text);
    const QString wanted = name.trimmed();
    qsizetype i = 0;
    while (i < lines.size() && SectionName(lines[i]) != wanted) ++i;
    if (i == lines.size()) return QString();
    QString body;
    for (++i; i < lines.size() && !IsSectionLine(lines[i]); ++i) body += lines[i] + u'\n';
    return body;
}

bool HasIniSection(const QString& text, const QString& name) {
    const QString wanted = name.trimmed();
    for (const QString& line : Lines(text))
        if (SectionName(line) == wanted) return true;
    return false;
}

QString GetIniValue(const QString& section, const QString& key, int occurrence) {
    const QString wanted = key.trimmed();
    if (occurrence < 0 || wanted.isEmpty()) return QString();
    QString value;
    // The count goes down only at lines of the key, as && skips it elsewhere: with occurrence 1
    // the first such line brings it to 0 and the second is returned.
    for (const QString& line : section.split(u'\n'))
        if (IsKeyLine(line, wanted, value) && occurrence-- == 0) return value;
    return QString();
}

QStringList GetIniValues(const QString& section, const QString& key) {
    const QString wanted = key.trimmed();
    QStringList values;
    QString value;
    if (wanted.isEmpty()) return values;
    for (const QString& line : section.split(u'\n'))
        if (IsKeyLine(line, wanted, value)) values << value;
    return values;
}

int GetIniValueLine(const QString& text, const QString& name, const QString& key) {
    const QStringList lines = Lines(text);
    const QString wanted = name.trimmed();
    qsizetype i = 0;
    while (i < lines.size() && SectionName(lines[i]) != wanted) ++i;
    QString value;
    // i indexes the whole text from 0, so a key found at lines[4] gives 5. Without the section i
    // is already past the end and the loop does not run.
    for (++i; i < lines.size() && !IsSectionLine(lines[i]); ++i)
        if (IsKeyLine(lines[i], key.trimmed(), value)) return int(i + 1);
    return 0;
}
