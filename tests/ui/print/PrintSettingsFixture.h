#pragma once
// A fresh database file with what the print settings keep their rows in: the parameter table
// SysCsTab and the print-style tables of a year data file.

#include <QTemporaryDir>
#include <memory>

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "ui/print/CPrintStyle.h"

struct PrintSettingsFixture {
    PrintSettingsFixture()
        : db(platform::db::Database::Create(dir.filePath(QStringLiteral("2007.KVD")))) {
        db->Execute(QStringLiteral(
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,CSNA CHAR(200),CSVAL CHAR(200))"));
        CreatePrintPageTables(*db);
        CreatePrintFontTable(*db);
    }

    int Count(const QString& where) {
        return QuerySingleLong(*db, QStringLiteral("Select Count(*) From ") + where);
    }

    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
};
