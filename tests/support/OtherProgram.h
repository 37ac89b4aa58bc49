#pragma once
// Another program's connection to a database file: plain SQLite with the tables' collation and
// functions (platform/db/DialectFunctions.h), none of the system's settings, and no waiting for
// a busy file (a write that another connection's read holds back fails at once with
// SQLITE_BUSY).
//
//   OtherProgram other(path);
//   ASSERT_TRUE(other.Run("PRAGMA journal_mode=WAL"));
//   EXPECT_EQ(other.Execute("UPDATE P0 SET MY=MY+1"), SQLITE_BUSY);

#include <sqlite3.h>

#include <QFile>
#include <QString>

#include "platform/db/DialectFunctions.h"

class OtherProgram {
public:
    explicit OtherProgram(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        platform::db::RegisterDialect(db_);
    }
    ~OtherProgram() { sqlite3_close_v2(db_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    // The engine's code for the statements (SQLITE_OK when all ran).
    int Execute(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    bool Run(const char* sql) { return Execute(sql) == SQLITE_OK; }

private:
    sqlite3* db_ = nullptr;
};
