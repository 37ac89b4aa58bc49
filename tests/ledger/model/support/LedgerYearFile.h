#pragma once
// A year data file of 2007 as the ledger's rules see it, made without an application: the ledger's
// tables, the header row (year, closed months) and the default business months, with accounts
// 1001 and 2001 and no entry types.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "core/data/SingleQueries.h"
#include "core/months/BusinessMonths.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"

// A year data file of `year` with the ledger's tables, the header row and the default business
// months, its chart and entry types empty.
inline std::unique_ptr<platform::db::Database> MakeLedgerYearFile(const QString& path, int year) {
    auto db = platform::db::Database::Create(path);
    CreateLedgerTables(*db);
    db->Execute(QStringLiteral("CREATE TABLE SYSTAB(NA CHAR(40),PY LONG,MM LONG)"));
    db->Execute(QStringLiteral("INSERT INTO SYSTAB(NA,PY,MM) VALUES('单位',%1,0)").arg(year));
    db->Execute(
        QStringLiteral("CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
    InsertDefaultBusinessMonths(*db, year);
    db->Execute(QStringLiteral("Delete From Flxz"));
    db->Execute(QStringLiteral("Delete From SUBT"));
    return db;
}

class LedgerYearFile : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = MakeLedgerYearFile(dir.path() + QStringLiteral("/2007.kvd"), 2007);
        for (const char* code : {"1001", "2001"})
            db->Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS) Values('%1','名',1)")
                            .arg(QLatin1String(code)));
    }

    platform::db::Database& Db() { return *db; }
    qint32 Count(const QString& sql) { return QuerySingleLong(Db(), sql); }
    QString Text(const QString& sql) { return QuerySingleText(Db(), sql); }

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};
