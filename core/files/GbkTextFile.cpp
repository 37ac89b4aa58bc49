#include "core/files/GbkTextFile.h"

#include <QFile>

#include "core/files/ReplacingFile.h"
#include "core/text/DelimitedTokens.h"
#include "platform/io/Gbk.h"

bool WriteGbkTextFile(const QString& path, const QString& text) {
    QString crLf = text;
    crLf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crLf.replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray bytes = platform::io::ToGbk(crLf);
    ReplacingFile file(path);
    // A write the disk refused leaves the file as it was (the new one goes with `file`).
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool ReadGbkTextFile(const QString& path, QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    ReadDelimitedToken(file, text, QString());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return true;
}
