/*
 * Reads the log through a database object opened for each call and gone on return, copying QvLog
 * into plain values that tests compare whole.
 */
#pragma once
// The QvLog rows of an operation log file in the order they were written, as the tests of the
// log compare them.

#include <QString>
#include <memory>
#include <ostream>
#include <vector>

#include "core/data/QvDbset.h"
#include "platform/db/Database.h"

struct LogRow {
    int task;
    QString op;
    // Text from year to second: 20070315080005 is 15 March 2007, 08:00:05.
    QString time;
    // Taken from nTaskID: the operation's code, not the task's number, which is nTask.
    int code;
    QString note;
    friend bool operator==(const LogRow&, const LogRow&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LogRow's namespace.
inline void PrintTo(const LogRow& row, std::ostream* os) {
    *os << row.task << " " << row.op.toStdString() << " " << row.time.toStdString() << " "
        << row.code << " " << row.note.toStdString();
}

inline std::vector<LogRow> LogRows(const QString& logPath) {
    const std::unique_ptr<platform::db::Database> database = platform::db::Database::Open(logPath);
    QV_Dbset rows(2, 0, 3, *database);
    rows.m_longNames[0] = QStringLiteral("nTask");
    rows.m_longNames[1] = QStringLiteral("nTaskID");
    // The RTrim columns are bound as Expr1001 to Expr1003, in select order: sOp, sT, sNote.
    for (int i = 0; i < 3; ++i) rows.m_textNames[i] = QStringLiteral("Expr%1").arg(1001 + i);
    rows.Open(QStringLiteral("Select nTask,RTrim(sOp),RTrim(sT),RTrim(sNote),nTaskID From QvLog"));
    std::vector<LogRow> result;
    for (; !rows.IsEOF(); rows.MoveNext())
        result.push_back({rows.m_longValues[0], rows.m_textValues[0], rows.m_textValues[1],
                          rows.m_longValues[1], rows.m_textValues[2]});
    return result;
}
