#pragma once
// What the report tests share: a scratch folder, a database holding QVVAR as year data files
// create it, and core's messages routed to ScriptedMessages (tests/support/CoreMessagesToScript.h).

#include <QDir>
#include <QTemporaryDir>
#include <memory>

#include "platform/db/Database.h"
#include "tests/support/CoreMessagesToScript.h"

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
