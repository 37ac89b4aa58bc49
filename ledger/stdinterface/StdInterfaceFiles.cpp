#include "ledger/stdinterface/StdInterfaceFiles.h"

#include <QDir>
#include <QFileInfo>

#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"

QString StdInterfaceDataFile(const QString& section, const QString& folder) {
    const QString name = GetIniValue(section, QStringLiteral("文件名"), 0).trimmed();
    if (name.isEmpty()) return QString();
    const QFileInfo file(QDir(folder).filePath(name));
    return file.exists() && !file.isDir() ? file.filePath() : QString();
}

std::vector<int> StdInterfaceFieldPositions(const QString& section, int fieldCount,
                                            const QStringList& names) {
    std::vector<int> positions(names.size(), -1);
    const QStringList lines = GetIniValues(section, QStringLiteral("字段"));
    for (int i = 0; i < fieldCount && i < lines.size(); ++i) {
        const QString& line = lines[i];
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0) continue;
        const qsizetype index = names.indexOf(line.left(comma).trimmed());
        if (index < 0) continue;
        const int position =
            TextToInt(GetDelimitedField(line.mid(comma + 1), 0, u',', QChar()).trimmed());
        if (position >= 0 && position < fieldCount) positions[index] = position;
    }
    return positions;
}

void StdInterfaceWriter::WriteLine(const QString& line) {
    WriteDelimitedToken(m_file, line, QStringLiteral("\r\n"));
}

QString SixDecimals(double value) {
    return QString::number(value, 'f', 6);
}

QString TwoDecimals(double value) {
    return QString::number(value, 'f', 2);
}
