#include "core/files/GbkTextFile.h"

#include <QFile>

#include "core/files/ReplacingFile.h"
#include "core/text/DelimitedTokens.h"

bool WriteGbkTextFile(const QString& path, const QString& text) {
    QString crLf = text;
    crLf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crLf.replace(u'\n', QStringLiteral("\r\n"));
    ReplacingFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    WriteDelimitedToken(file, crLf, QString());
    return file.commit();
}

bool ReadGbkTextFile(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    ReadDelimitedToken(file, text, QString());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return true;
}
