#pragma once
// A database file in a private temporary folder, removed with the fixture.

#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>

#include "platform/db/Database.h"

namespace platform::db::test {

class TempDatabase {
public:
    TempDatabase();
    Database& db() { return *db_; }
    QString Path(const QString& fileName) const { return dir_.filePath(fileName); }
    // The first column of the first row as text ("<eof>" without a row).
    QString Single(const QString& sql);
    // Every row, columns joined by "|" and rows by ";"; "!" when the engine refuses the SQL.
    QString Rows(const QString& sql);
    // Runs each statement with failure on error.
    void Run(std::initializer_list<const char*> statements);

private:
    QTemporaryDir dir_;
    std::unique_ptr<Database> db_;
};

}  // namespace platform::db::test
