#pragma once
// The rows of the operation log that wait for the log file (LogRowQueue.h) are kept on the disk
// as well, so that a program killed while they wait does not lose them: in a small database file
// beside the log, "<log>.<pid>.<random>.held", in the order the operations happened. The program
// whose rows they are holds the file's lock (FileUseLock.h) exclusively for as long as it may
// still write them itself; the kernel drops that lock when the program dies, however it dies. The
// next program that opens the log takes the rows of every such file whose lock it can have
// (TakeLeftLogRows): the file of a program still running is left alone, and of two programs that
// find one at once only the one holding its lock takes it.
//
// Rows leave the file in the transaction that writes them into the log: the log's connection has
// the file attached (HeldRowsAttached), and the engine commits both files as one, so that no kill
// at any moment leaves the rows both in the log and beside it, nor in neither.
//
//   HeldRowsFile held;
//   held.Add(logPath, rows, 0);   // throws DbException when the disk refuses them
//   {
//       HeldRowsAttached attached(log, held.Path());
//       ImmediateTransaction transaction(log);  ... the rows into the log ...
//       attached.Empty();
//       transaction.Commit();
//   }
//   held.Remove();

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "shell/log/QueuedLogRow.h"

namespace platform::db {
class Database;
}  // namespace platform::db

namespace platform::io {
class FileUseLock;
}  // namespace platform::io

class HeldRowsFile {
public:
    HeldRowsFile();
    // Lets go of the file, which stays.
    ~HeldRowsFile();
    HeldRowsFile(const HeldRowsFile&) = delete;
    HeldRowsFile& operator=(const HeldRowsFile&) = delete;

    // Adds the rows from `from` on to the file beside the log at the path, all of them or none,
    // in place of any the file holds from `from` on; the first call makes the file, under a name
    // of its own, and takes its lock. Throws DbException when the disk refuses them or no lock can
    // be had there; the rows added before stay. The disk may have taken them all the same (it
    // failed only what follows the commit, the sync of the journal): RowsHeld tells.
    void Add(const QString& logPath, const std::vector<QueuedLogRow>& rows, size_t from);
    // How many of the rows, from the first, the file holds as the next program that opens it
    // finds it; 0 when there is no file; empty when it cannot be read.
    std::optional<size_t> RowsHeld() const;
    // Takes the file that a program left beside a log, when no program holds its lock and it is
    // still there: it is then this object's, as if it had made it.
    bool TakeLeft(const QString& path);

    bool IsMade() const { return !m_path.isEmpty(); }
    const QString& Path() const { return m_path; }

    // Removes the file, whose rows are in the log, and its lock.
    void Remove();
    // Lets go of the file: it stays, with its rows, for the next program that opens the log.
    void LetGo();

    // The files that programs keep or left beside the log at the path.
    static QStringList Beside(const QString& logPath);

private:
    QString m_path;
    std::unique_ptr<platform::io::FileUseLock> m_lock;
};

// A held-rows file attached to the log's connection for the length of a transaction that writes
// its rows into the log; detached when the object goes (after the transaction has ended).
class HeldRowsAttached {
public:
    // Throws DbException when the file cannot be attached.
    HeldRowsAttached(platform::db::Database& log, const QString& path);
    ~HeldRowsAttached();
    HeldRowsAttached(const HeldRowsAttached&) = delete;
    HeldRowsAttached& operator=(const HeldRowsAttached&) = delete;

    // The rows in their order, read within the transaction.
    std::vector<QueuedLogRow> Rows();
    // Removes the rows within the transaction.
    void Empty();

private:
    bool HasRows();

    platform::db::Database& m_log;
};
