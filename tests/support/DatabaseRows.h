#pragma once
// Every row of every table of a database file as comparable texts, exactly: integers as numbers,
// doubles by their bits, texts as they are, NULL as itself. Tests compare files with it before and
// after a backup, a restore or a reorganisation.

#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstring>
#include <map>

using DatabaseRows = std::map<QString, QStringList>;  // table (upper case) -> sorted rows

inline QString ValueText(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return QStringLiteral("i%1").arg(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: {
            const double value = sqlite3_column_double(statement, column);
            quint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            return QStringLiteral("d%1").arg(bits, 16, 16, QLatin1Char('0'));
        }
        case SQLITE_TEXT:
            return u't' + QString::fromUtf8(
                              reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                              sqlite3_column_bytes(statement, column));
        default:
            return QStringLiteral("null");
    }
}

// The rows of the file's user tables, each row its column names and values in column-name order
// (so that a table rebuilt with its columns in another order compares equal). An empty map when
// the file cannot be opened.
inline DatabaseRows ReadDatabaseRows(const QString& path) {
    DatabaseRows rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return rows;
    }
    QStringList tables;
    sqlite3_stmt* list = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                       "'sqlite_%'",
                       -1, &list, nullptr);
    while (list && sqlite3_step(list) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    for (const QString& table : tables) {
        QStringList& tableRows = rows[table.toUpper()];
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, QStringLiteral("SELECT * FROM \"%1\"").arg(table).toUtf8(), -1,
                           &select, nullptr);
        while (select && sqlite3_step(select) == SQLITE_ROW) {
            std::map<QString, QString> values;
            for (int i = 0; i < sqlite3_column_count(select); ++i)
                values[QString::fromUtf8(sqlite3_column_name(select, i)).toUpper()] =
                    ValueText(select, i);
            QStringList row;
            for (const auto& [name, value] : values) row << name + u'=' + value;
            tableRows << row.join(u'|');
        }
        sqlite3_finalize(select);
        tableRows.sort();
    }
    sqlite3_close(db);
    return rows;
}

inline QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a database file back as it was read with FileBytes, without the journal a failed change
// may have left beside it (which the engine would otherwise roll back into it). False when the
// file cannot be written whole.
inline bool PutFileBack(const QString& path, const QByteArray& bytes) {
    QFile::remove(path + QStringLiteral("-journal"));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}
