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

// A relation row of the first generator kind in the year file: the account of row `rn` and the
// first two item fields.
inline void AddRelation(platform::db::Database& yearFile, int rn, const QString& account,
                        const QString& fno1 = {}, const QString& fno2 = {}) {
    yearFile.Execute(QStringLiteral("Insert Into PzMakerKno(Fn,Rn,ZWNO,FNO1,FNO2,FNO3,FNO4,FNO5) "
                                    "Values(0,%1,'%2','%3','%4','','','')")
                         .arg(rn)
                         .arg(account, fno1, fno2));
}
