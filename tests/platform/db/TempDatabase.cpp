/*
 * Creates a new database file in a temporary folder and runs SQL on it through Database and
 * Recordset, flattening results into one string that a test can compare at once.
 */
#include "tests/platform/db/TempDatabase.h"

#include "platform/db/Recordset.h"

namespace platform::db::test {

// The file is created in dir_, so dir_ must stay declared before db_. Destruction then runs the
// other way round and closes the database before its folder is removed.
TempDatabase::TempDatabase() : db_(Database::Create(dir_.filePath(QStringLiteral("test.kvd")))) {}

QString TempDatabase::Single(const QString& sql) {
    Recordset rs(*db_, sql);
    return rs.IsEOF() ? QStringLiteral("<eof>") : rs.GetText(0);
}

QString TempDatabase::Rows(const QString& sql) {
    // Only DbException becomes "!", also when it is thrown halfway through the rows, and the rows
    // read until then are dropped. Other exceptions pass through.
    try {
        Recordset rs(*db_, sql);
        QStringList rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            QStringList columns;
            for (int i = 0; i < rs.ColumnCount(); ++i) columns << rs.GetText(i);
            rows << columns.join(u'|');
        }
        return rows.join(u';');
    } catch (const DbException&) {
        return QStringLiteral("!");
    }
}

void TempDatabase::Run(std::initializer_list<const char*> statements) {
    for (const char* sql : statements) db_->Execute(QString::fromUtf8(sql));
}

}  // namespace platform::db::test
