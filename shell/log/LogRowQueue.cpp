#include "shell/log/LogRowQueue.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>
#include <optional>

#include "core/data/SingleQueries.h"
#include "core/files/FileRename.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "shell/log/OperationLog.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::QuoteText;

namespace {

// Whether the two records are the same run of the program: the log tells a task by them.
bool SameRun(const CLogEntry& a, const CLogEntry& b) {
    return a.nThreadID == b.nThreadID && a.sT1 == b.sT1;
}

// Records the end time of the row's task when the log holds the task, and writes the row.
void WriteEndOfWork(const QueuedLogRow& row, Database& log) {
    const QString identity = QStringLiteral("nThreadID=%1 And sT1='%2'")
                                 .arg(row.task.nThreadID)
                                 .arg(QuoteText(row.task.sT1));
    if (QuerySingleLong(log, QStringLiteral("Select Count(*) From QvTask Where ") + identity) >= 1)
        log.Execute(QStringLiteral("Update QvTask Set sT2='%1' Where ").arg(QuoteText(row.time)) +
                    identity);
    if (row.withRow)
        InsertLogRow(row.task.nTask, row.operatorText, row.time, row.code, row.note, log);
}

// The connection's wait for a busy file, set for the length of a write.
class BusyWait {
public:
    BusyWait(Database& log, int waitMs) : m_log(log), m_before(log.BusyTimeout()) {
        log.SetBusyTimeout(waitMs);
    }
    ~BusyWait() { m_log.SetBusyTimeout(m_before); }
    BusyWait(const BusyWait&) = delete;
    BusyWait& operator=(const BusyWait&) = delete;

private:
    Database& m_log;
    int m_before;
};

// Writes the rows, oldest first, inside the caller's transaction; the task the latest start of
// work found, when there was one.
std::optional<CLogEntry> WriteRows(const std::vector<QueuedLogRow>& rows, Database& log) {
    // The rows after a start of work are that task's, whatever number the run had for it when
    // they were made (the log may have been another's then).
    std::optional<CLogEntry> started;
    for (QueuedLogRow row : rows) {
        if (row.kind == QueuedLogRow::Kind::StartOfWork) {
            FindOrAddLogTask(row.task, log);
            started = row.task;
        } else if (started && SameRun(*started, row.task)) {
            row.task.nTask = started->nTask;
        }
        if (row.kind == QueuedLogRow::Kind::EndOfWork) {
            WriteEndOfWork(row, log);
            continue;
        }
        InsertLogRow(row.task.nTask, row.operatorText, row.time, row.code, row.note, log);
        if (row.kind == QueuedLogRow::Kind::StartOfWork) AddLogOperator(row.operatorText, log);
    }
    return started;
}

}  // namespace

void LogRowQueue::Keep(const QString& logPath) {
    try {
        m_held.Add(logPath, m_rows, m_kept);
    } catch (const DbException&) {
        // The disk may have taken the rows and failed only what followed their commit: what the
        // file holds counts as kept, so that the user is told what the next opening of the log
        // will find and the next call writes the rest in place of anything after it.
        if (const std::optional<size_t> held = m_held.RowsHeld())
            m_kept = std::min(*held, m_rows.size());
        throw;
    }
    m_kept = m_rows.size();
}

void LogRowQueue::Clear() {
    m_rows.clear();
    m_kept = 0;
    m_held.Remove();
}

void LogRowQueue::LetGo() {
    m_rows.clear();
    m_kept = 0;
    m_held.LetGo();
}

void LogRowQueue::WriteInto(Database& log, int waitMs, CLogEntry& currentTask) {
    if (m_rows.empty()) return;
    std::optional<CLogEntry> started;
    {
        const BusyWait wait(log, waitMs);
        // Attached before the transaction and detached after it, as the engine requires.
        std::optional<HeldRowsAttached> held;
        if (m_held.IsMade() && NameExists(m_held.Path())) held.emplace(log, m_held.Path());
        platform::db::ImmediateTransaction transaction(log, waitMs);
        started = WriteRows(m_rows, log);
        if (held) held->Empty();
        transaction.Commit();
    }
    m_rows.clear();
    m_kept = 0;
    m_held.Remove();
    if (started && SameRun(*started, currentTask)) currentTask.nTask = started->nTask;
}

QString LogRowQueue::Describe() const {
    QStringList lines;
    for (const QueuedLogRow& row : m_rows)
        lines << QStringLiteral("%1 %2 %3")
                     .arg(QDateTime::fromString(row.time, QStringLiteral("yyyyMMddhhmmss"))
                              .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                          row.operatorText, LogNoteText(row.code, row.note));
    return lines.join(u'\n');
}

bool TakeLeftLogRows(Database& log, int waitMs) {
    for (const QString& path : HeldRowsFile::Beside(log.Name())) {
        HeldRowsFile left;
        if (!left.TakeLeft(path)) continue;
        try {
            {
                const BusyWait wait(log, waitMs);
                HeldRowsAttached held(log, path);
                platform::db::ImmediateTransaction transaction(log, waitMs);
                WriteRows(held.Rows(), log);
                held.Empty();
                transaction.Commit();
            }
            left.Remove();
        } catch (const DbException& error) {
            // The file stays for a later take; a busy log would keep the next ones as well.
            if (error.Kind() == platform::db::DbError::Busy) return false;
        }
    }
    return true;
}
