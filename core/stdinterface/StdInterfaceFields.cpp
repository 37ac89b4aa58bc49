/*
 * Interprets a module section's description of its data file: how many fields a line has, which
 * column each field stands in, and where the file lies. The field lines are parsed in one place,
 * and the column names are derived from that result. Problems with a single field line are left
 * visible in the parsed values, while an excessive count or an unacceptable file name throws.
 */
#include "core/stdinterface/StdInterfaceFields.h"

#include <QDir>
#include <algorithm>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceFileReader.h"
#include "core/stdinterface/StdInterfaceOpen.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"

std::vector<StdInterfaceFieldLine> StdInterfaceFieldLines(const QString& section, int fieldCount) {
    std::vector<StdInterfaceFieldLine> fields;
    const QStringList lines = GetIniValues(section, QStringLiteral("字段"));
    // The limit applies to lines as they stand, so one skipped for want of a comma still uses up a
    // place.
    for (int i = 0; i < fieldCount && i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0) continue;
        StdInterfaceFieldLine field;
        field.name = line.left(comma).trimmed();
        field.positionText = GetDelimitedField(line.mid(comma + 1), 0, u',', QChar()).trimmed();
        // Only a whole number is a position: "a" or "1.5" read as a number would be column 0 or 1.
        if (!field.positionText.isEmpty() && field.positionText.size() <= 9 &&
            IsAllDigits(field.positionText)) {
            // At most nine digits reach this conversion, so the number fits an int. With 18
            // fields, "17" is taken and "18" leaves the position at -1 with its text kept.
            const int position = TextToInt(field.positionText);
            if (position < fieldCount) field.position = position;
        }
        fields.push_back(field);
    }
    return fields;
}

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
    // Each column starts with a placeholder name, so columns that no line names need no later
    // pass.
    for (int i = 0; i < fieldCount; ++i) names << QStringLiteral("第%1个字段").arg(i + 1);
    // A negative count must become 0 here, as converting it to size_t would ask for an enormous
    // vector.
    std::vector<bool> named(size_t(std::max(fieldCount, 0)), false);
    for (const StdInterfaceFieldLine& field : StdInterfaceFieldLines(section, fieldCount)) {
        // With three fields and the lines "A,0" and "B,0", column 0 stays "A" and the other two
        // keep their placeholders.
        if (field.position < 0 || named[size_t(field.position)]) continue;
        named[size_t(field.position)] = true;
        names[field.position] = field.name;
    }
    return names;
}

QString StdInterfaceDataFile(const QString& section, const QString& folder) {
    return StdInterfaceFolderPath(folder,
                                  GetIniValue(section, QStringLiteral("文件名"), 0).trimmed());
}

QString StdInterfaceFolderPath(const QString& folder, const QString& name) {
    // Tested before the name check, so that a section without a file name yields an empty path and
    // not a refusal.
    if (name.isEmpty()) return QString();
    if (!IsStdInterfaceFolderName(name)) {
        throw StdInterfaceFault(
            QStringLiteral("标准接口文件“%1”%2，不能导入！")
                .arg(name, StdInterfaceFileProblem(StdInterfaceFileKind::BadName)));
    }
    return QDir(folder).filePath(name);
}
