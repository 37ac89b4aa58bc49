#pragma once
// The scratch folder of the report tests, and a database holding QVVAR as year data files create
// it.

#include <QDir>
#include <memory>

#include "platform/db/Database.h"

inline QString TestScratchBase() {
    const QByteArray base = qgetenv("KAVO_TEST_TMP");
    if (!base.isEmpty()) QDir().mkpath(QString::fromLocal8Bit(base));
    return base.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(base);
}

// A database file with the QVVAR table and its index, as a new year data file has them.
inline std::unique_ptr<platform::db::Database> CreateVariableDatabase(const QString& folder) {
    auto database = platform::db::Database::Create(folder + QStringLiteral("/2007.kvd"));
    database->Execute(
        QStringLiteral("CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),"
                       "SNOTE CHAR(60),NTYPE LONG)"));
    database->Execute(QStringLiteral("Create Index QVVAR On QVVAR(nSoft,nNo)"));
    return database;
}
