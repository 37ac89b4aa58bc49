#pragma once
// The rows of the operation log that are still to be written. A row is made when its operation is
// done, with the run's task, the operator who did it and the time; it waits here while the log
// file cannot take it (another program holds the log locked, the disk refuses the write) and goes
// into the log with the next row the log takes, before that row, in the order the operations
// happened:
//
//     rows.Add(QueuedLogRow{QueuedLogRow::Kind::Row, task, "管理员(101)", FormatLogTime(), 3});
//     rows.WriteInto(log, LogBusyWaitMs(), task);  // throws DbException; the rows stay then
//     rows.Keep(logPath);                          // and outlive the program (HeldRowsFile.h)
//
// Rows that wait are kept beside the log as well where the disk takes them, so that a program
// killed meanwhile does not lose them: the next program that opens the log writes them
// (TakeLeftLogRows). The end of work writes the rows, or leaves those kept for that program, or
// says which they are (Describe). The rows of the others are taken as well when a log found busy
// takes a write again, not only at its next opening.

#include <QString>
#include <vector>

#include "shell/log/HeldRowsFile.h"
#include "shell/log/QueuedLogRow.h"

namespace platform::db {
class Database;
}  // namespace platform::db

class LogRowQueue {
public:
    void Add(QueuedLogRow row) { m_rows.push_back(std::move(row)); }
    bool IsEmpty() const { return m_rows.empty(); }
    const QueuedLogRow& Newest() const { return m_rows.back(); }

    // Keeps the rows not kept yet in the file beside the log at the path. Throws the DbException
    // of a disk that refuses them (or of a folder where the file cannot be locked); the rows kept
    // before stay kept, and AllKept says whether the file took the others all the same (a disk
    // that failed only the sync after their commit).
    void Keep(const QString& logPath);
    // Whether every row is kept beside the log.
    bool AllKept() const { return m_kept == m_rows.size(); }
    // Forgets the rows, and removes those kept beside the log: they are never to be written.
    void Clear();
    // Forgets the rows; those kept beside the log stay there for the next program that opens it.
    void LetGo();

    // Writes every row, oldest first, in one transaction of the log that takes the file's write
    // lock waiting at most waitMs for another program, as every statement of it does; the rows
    // kept beside the log leave their file in the same transaction. The queue is then empty, and
    // the current task takes the number its start of work found. Throws the DbException of a
    // failed write; the log, the queue and the kept rows stay as they were.
    void WriteInto(platform::db::Database& log, int waitMs, CLogEntry& currentTask);

    // The operations of the rows, one a line: time, operator and note.
    QString Describe() const;

private:
    std::vector<QueuedLogRow> m_rows;
    // How many of the rows, from the oldest on, are kept beside the log.
    size_t m_kept = 0;
    HeldRowsFile m_held;
};

// Writes into the log, in their order, the rows that programs left kept beside it (killed, or
// ended while the log could not take them), each file's rows in one transaction that also
// empties the file, waiting at most waitMs for a busy log. The file of a program still running
// is left alone; a file that fails (the log busy, the disk refusing) stays for a later take.
// FALSE when the log was busy, so that files may still wait for it.
bool TakeLeftLogRows(platform::db::Database& log, int waitMs);
