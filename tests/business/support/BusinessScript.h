#pragma once
// The business data file of the tests made from its script, tests/fixtures/business-2007.sql,
// through the database layer (so its text columns compare and are refused as the program's own
// files).

#include <QFile>
#include <QString>

#include "platform/db/Database.h"

// Creates the file at `path` from the script; false when the script cannot be read.
inline bool MakeBusinessDataFile(const QString& path) {
    QFile script(QStringLiteral(KAVO_SOURCE_DIR "/tests/fixtures/business-2007.sql"));
    if (!script.open(QIODevice::ReadOnly)) return false;
    QString statement;
    auto database = platform::db::Database::Create(path);
    for (const QString& line : QString::fromUtf8(script.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("--")) || line.trimmed().isEmpty()) continue;
        statement += line;
        if (!statement.endsWith(QLatin1Char(';'))) continue;
        statement.chop(1);
        database->Execute(statement);
        statement.clear();
    }
    return true;
}
