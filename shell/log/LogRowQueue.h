#pragma once
// The rows of the operation log that are still to be written. A row is made when its operation is
// done, with the run's task, the operator who did it and the time; it waits here while the log
// file cannot take it (another program holds the log locked, the disk refuses the write) and goes
// into the log with the next row the log takes, before that row, in the order the operations
// happened:
//
//     rows.Add(QueuedLogRow{QueuedLogRow::Kind::Row, task, "管理员(101)", FormatLogTime(), 3});
//     rows.WriteInto(log, LogBusyWaitMs(), task);  // throws DbException; the rows stay then
//
// The rows wait in memory only: the end of work writes them, or says which they are (Describe).

#include <QString>
#include <vector>

#include "shell/log/LogEntry.h"

namespace platform::db {
class Database;
}  // namespace platform::db

struct QueuedLogRow {
    enum class Kind {
        Row,          // one QvLog row
        StartOfWork,  // the task found in the log or added to it, the row, the operator entered
        EndOfWork,    // the task's end time recorded, then the row unless `withRow` is false
    };
    Kind kind = Kind::Row;
    CLogEntry task;  // the run's task; its number is the one the log gave it, 0 before that
    QString operatorText;
    QString time;  // yyyymmddhhmmss
    int code = 0;
    QString note;
    bool withRow = true;  // false for the end of work of a log being switched off
};

class LogRowQueue {
public:
    void Add(QueuedLogRow row) { m_rows.push_back(std::move(row)); }
    bool IsEmpty() const { return m_rows.empty(); }
    const QueuedLogRow& Newest() const { return m_rows.back(); }
    void Clear() { m_rows.clear(); }

    // Writes every row, oldest first, in one transaction of the log that takes the file's write
    // lock waiting at most waitMs for another program, as every statement of it does. The queue
    // is then empty, and the current task takes the number its start of work found. Throws the
    // DbException of a failed write; the log and the queue stay as they were.
    void WriteInto(platform::db::Database& log, int waitMs, CLogEntry& currentTask);

    // The operations of the rows, one a line: time, operator and note.
    QString Describe() const;

private:
    std::vector<QueuedLogRow> m_rows;
};
