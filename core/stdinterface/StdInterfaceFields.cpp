#include "core/stdinterface/StdInterfaceFields.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"

namespace {

struct IndexFieldLine {
    QString name;
    int position = -1;  // as written; the callers keep it only inside the field count
};

// The first `fieldCount` "字段=" lines of the section that hold a comma, read as name and position.
std::vector<IndexFieldLine> IndexFieldLines(const QString& section, int fieldCount) {
    std::vector<IndexFieldLine> fields;
    const QStringList lines = GetIniValues(section, QStringLiteral("字段"));
    for (int i = 0; i < fieldCount && i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0) continue;
        fields.push_back(
            {line.left(comma).trimmed(),
             TextToInt(GetDelimitedField(line.mid(comma + 1), 0, u',', QChar()).trimmed())});
    }
    return fields;
}

}  // namespace

int StdInterfaceFieldCount(const QString& description, const QString& name) {
    const QString key = QStringLiteral("字段数");
    const QString text = GetIniValue(GetIniSection(description, name), key, 0);
    const int count = TextToInt(text);
    if (count > kMaxDataLineFields) {
        throw StdInterfaceFault(
            QString::fromUtf16(kStdInterfaceIndexName), GetIniValueLine(description, name, key),
            key,
            QStringLiteral("超过数据文件一行所能容纳的字段数（至多%1个）").arg(kMaxDataLineFields),
            text);
    }
    return count;
}

QStringList StdInterfaceFieldNames(const QString& section, int fieldCount) {
    QStringList names;
    for (int i = 0; i < fieldCount; ++i) names << QStringLiteral("第%1个字段").arg(i + 1);
    std::vector<bool> named(size_t(std::max(fieldCount, 0)), false);
    for (const IndexFieldLine& field : IndexFieldLines(section, fieldCount)) {
        if (field.position < 0 || field.position >= fieldCount || named[size_t(field.position)])
            continue;
        named[size_t(field.position)] = true;
        names[field.position] = field.name;
    }
    return names;
}

std::vector<int> StdInterfaceFieldPositions(const QString& section, int fieldCount,
                                            const QStringList& names) {
    std::vector<int> positions(names.size(), -1);
    for (const IndexFieldLine& field : IndexFieldLines(section, fieldCount)) {
        const qsizetype index = names.indexOf(field.name);
        if (index >= 0 && field.position >= 0 && field.position < fieldCount)
            positions[index] = field.position;
    }
    return positions;
}

QString StdInterfaceDataFile(const QString& section, const QString& folder) {
    return StdInterfaceFolderFile(folder,
                                  GetIniValue(section, QStringLiteral("文件名"), 0).trimmed());
}

QString StdInterfaceFolderFile(const QString& folder, const QString& name) {
    if (name.isEmpty()) return QString();
    const QFileInfo file(QDir(folder).filePath(name));
    return file.exists() && !file.isDir() ? file.filePath() : QString();
}
