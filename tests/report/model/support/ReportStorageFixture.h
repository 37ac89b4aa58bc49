#pragma once
// A year data file holding QVVAR and the report tables, with helpers to count rows, to refuse
// inserts into a table (a failure half way through a save) and to record which tables a save
// wrote.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "report/storage/ReportTables.h"
#include "tests/report/model/support/ReportScratch.h"
#include "tests/support/DatabaseRows.h"

class ReportStorageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        database = CreateVariableDatabase(dir.path());
        CreateReportTables(*database);
    }

    // The first column of the first row, whatever its name.
    int Count(const QString& sql) {
        platform::db::Recordset set(*database, sql);
        return set.IsEOF() ? 0 : set.GetLong(0);
    }
    int Rows(const QString& table, const QString& where = QString()) {
        return Count(QStringLiteral("Select Count(*) From ") + table +
                     (where.isEmpty() ? QString() : QStringLiteral(" Where ") + where));
    }
    QString Text(const QString& sql) {
        platform::db::Recordset set(*database, sql);
        return set.IsEOF() ? QString() : set.GetText(0);
    }

    void Raw(const QByteArray& sql) {
        ASSERT_EQ(sqlite3_exec(database->Handle(), sql.constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sql.constData();
    }
    void RefuseInsertsInto(const QByteArray& table) {
        Raw("CREATE TRIGGER refuse_" + table + " BEFORE INSERT ON " + table +
            " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // Every insert and delete into the listed tables leaves the table's name in WRITES.
    void RecordWrites(const QList<QByteArray>& tables) {
        Raw("CREATE TABLE WRITES(T TEXT)");
        for (const QByteArray& table : tables) {
            Raw("CREATE TRIGGER log_i_" + table + " AFTER INSERT ON " + table +
                " BEGIN INSERT INTO WRITES VALUES('" + table + "'); END");
            Raw("CREATE TRIGGER log_d_" + table + " AFTER DELETE ON " + table +
                " BEGIN INSERT INTO WRITES VALUES('" + table + "'); END");
        }
    }
    QStringList WrittenTables() {
        QStringList tables;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(database->Handle(), "SELECT DISTINCT T FROM WRITES ORDER BY T", -1,
                           &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW)
            tables << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(select, 0)));
        sqlite3_finalize(select);
        return tables;
    }
    DatabaseRows AllRows() { return ReadDatabaseRows(database->Name()); }

    QTemporaryDir dir{TestScratchBase() + QStringLiteral("/reportstore-XXXXXX")};
    std::unique_ptr<platform::db::Database> database;
};
