/*
 * Gives each test its own database in a temporary directory, with an indexed SysCsTab table;
 * Insert adds rows by plain SQL.
 */
#pragma once
// A fresh database file holding the parameter table SysCsTab as the program creates it.

#include <QTemporaryDir>
#include <memory>

#include "platform/db/Database.h"

struct ParamTableFixture {
    ParamTableFixture()
        : db(platform::db::Database::Create(dir.filePath(QStringLiteral("kavo.PST")))) {
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))"));
        db->Execute(QStringLiteral("CREATE Index SYSCSTAB On SysCsTab(CS)"));
    }

    void Insert(int cs, int csN, const QString& csNa, const QString& csVal) {
        db->Execute(
            QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(%1,%2,'%3','%4')")
                .arg(cs)
                .arg(csN)
                .arg(csNa, csVal));
    }

    // Declared before db, because the constructor needs its path and db must be destroyed, closing
    // the file, before the directory is removed.
    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};
