#include "core/stdinterface/StdInterfaceText.h"

#include <QStringList>

namespace {

// The name of a section line ("[帐套]", also "[ 帐套 ]"), or a null text for any other line.
QString SectionName(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.endsWith(u']')) return QString();
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

bool IsSectionLine(const QString& line) {
    return line.trimmed().startsWith(u'[');
}

}  // namespace

QString GetIniSection(const QString& text, const QString& name) {
    QStringList lines = text.split(u'\n');
    if (text.endsWith(u'\n')) lines.removeLast();  // not a line of its own
    const QString wanted = name.trimmed();
    qsizetype i = 0;
    while (i < lines.size() && SectionName(lines[i]) != wanted) ++i;
    if (i == lines.size()) return QString();
    QString body;
    for (++i; i < lines.size() && !IsSectionLine(lines[i]); ++i) body += lines[i] + u'\n';
    return body;
}

QString GetIniValue(const QString& section, const QString& key, int occurrence) {
    const QString wanted = key.trimmed();
    if (occurrence < 0 || wanted.isEmpty()) return QString();
    for (const QString& line : section.split(u'\n')) {
        const QString start = line.trimmed();
        if (!start.startsWith(wanted)) continue;
        const QString rest = start.mid(wanted.size()).trimmed();
        if (!rest.startsWith(u'=')) continue;
        if (occurrence-- == 0) return rest.mid(1).trimmed();
    }
    return QString();
}
