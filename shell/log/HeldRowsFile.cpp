#include "shell/log/HeldRowsFile.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>

#include "core/data/SingleQueries.h"
#include "core/files/FileRename.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/io/FileUseLock.h"

using platform::db::Database;
using platform::db::DbException;
using platform::io::FileUseLock;

namespace {

const QString kHeldSuffix = QStringLiteral(".held");
// The name the log's connection reaches an attached file by.
const QString kHeldSchema = QStringLiteral("held");

// The file's one table: the rows in their order (nOrder), each with its kind, its run's task and
// what the QvLog row takes. Texts are kept whole, as the row will cut them.
constexpr char kCreateHeldTable[] =
    "Create Table QvHeldLog(nOrder Long,nKind Long,nTask Long,nThreadID Long,sT1 Memo,sT2 Memo,"
    "sComputer Memo,sUser Memo,sOp Memo,sT Memo,nTaskID Long,sNote Memo,nWithRow Long)";
constexpr char kInsertHeldRow[] =
    "Insert Into QvHeldLog(nOrder,nKind,nTask,nThreadID,sT1,sT2,sComputer,sUser,sOp,sT,nTaskID,"
    "sNote,nWithRow) Values(?,?,?,?,?,?,?,?,?,?,?,?,?)";

QString NewHeldName(const QString& logPath) {
    return QStringLiteral("%1.%2.%3%4")
        .arg(logPath, QString::number(QCoreApplication::applicationPid()))
        .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))
        .arg(kHeldSuffix);
}

// Removes the file and its journal, then its lock file, while the caller holds that lock: no
// program makes a file under that name again, and one that finds the lock file gone makes a new
// one and then finds no file either.
void RemoveHeld(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    if (!NameExists(path)) QFile::remove(FileUseLock::LockFilePath(path));
}

QueuedLogRow::Kind HeldKind(int value) {
    switch (value) {
        case int(QueuedLogRow::Kind::StartOfWork):
            return QueuedLogRow::Kind::StartOfWork;
        case int(QueuedLogRow::Kind::EndOfWork):
            return QueuedLogRow::Kind::EndOfWork;
        default:
            return QueuedLogRow::Kind::Row;
    }
}

}  // namespace

HeldRowsFile::HeldRowsFile() = default;

HeldRowsFile::~HeldRowsFile() = default;

void HeldRowsFile::Add(const QString& logPath, const std::vector<QueuedLogRow>& rows, size_t from) {
    if (from >= rows.size()) return;
    const bool made = IsMade();
    if (!made) {
        const QString path = NewHeldName(logPath);
        auto lock = std::make_unique<FileUseLock>();
        if (lock->Lock(path, FileUseLock::Exclusive) != FileUseLock::Locked)
            throw DbException(QStringLiteral("unable to lock the file beside the log: ") +
                                  QDir::toNativeSeparators(FileUseLock::LockFilePath(path)),
                              QString(), SQLITE_CANTOPEN);
        m_path = path;
        m_lock = std::move(lock);
    }
    try {
        const std::unique_ptr<Database> file =
            made ? Database::Open(m_path) : Database::Create(m_path);
        {
            platform::db::Transaction transaction(*file);
            if (!file->HasTable(QStringLiteral("QvHeldLog")))
                file->Execute(QString::fromLatin1(kCreateHeldTable));
            else
                // Rows a call that failed after its commit left there are the same rows: they are
                // written anew, never twice.
                file->Execute(QStringLiteral("Delete From QvHeldLog Where nOrder>=%1").arg(from));
            platform::db::PreparedStatement insert(*file, QString::fromLatin1(kInsertHeldRow));
            for (size_t i = from; i < rows.size(); ++i) {
                const QueuedLogRow& row = rows[i];
                insert.BindLong(1, qint32(i));
                insert.BindLong(2, int(row.kind));
                insert.BindLong(3, row.task.nTask);
                insert.BindLong(4, row.task.nThreadID);
                insert.BindText(5, row.task.sT1);
                insert.BindText(6, row.task.sT2);
                insert.BindText(7, row.task.sComputer);
                insert.BindText(8, row.task.sUser);
                insert.BindText(9, row.operatorText);
                insert.BindText(10, row.time);
                insert.BindLong(11, row.code);
                insert.BindText(12, row.note);
                insert.BindLong(13, row.withRow ? 1 : 0);
                insert.Execute();
            }
            transaction.Commit();
        }
        file->Close();
    } catch (const DbException&) {
        // A file that holds no row goes: the next rows make one anew. One that took them though
        // the disk failed what followed stays, as any program that opens the log would find it.
        if (!made && RowsHeld().value_or(0) == 0) Remove();
        throw;
    }
}

std::optional<size_t> HeldRowsFile::RowsHeld() const {
    if (!IsMade() || !NameExists(m_path)) return 0;
    try {
        // As the taker reads it: a journal a failed commit left is played back first.
        const std::unique_ptr<Database> file = Database::Open(m_path);
        if (!file->HasTable(QStringLiteral("QvHeldLog"))) return 0;
        const qint32 held =
            QuerySingleLong(*file, QStringLiteral("Select Count(*) From QvHeldLog"));
        file->Close();
        return size_t(std::max(held, qint32(0)));
    } catch (const DbException&) {
        return std::nullopt;
    }
}

bool HeldRowsFile::TakeLeft(const QString& path) {
    auto lock = std::make_unique<FileUseLock>();
    if (lock->Lock(path, FileUseLock::Exclusive) != FileUseLock::Locked) return false;
    if (!NameExists(path)) {
        // Taken and removed since it was seen.
        RemoveHeld(path);
        return false;
    }
    LetGo();
    m_path = path;
    m_lock = std::move(lock);
    return true;
}

void HeldRowsFile::Remove() {
    if (IsMade()) RemoveHeld(m_path);
    LetGo();
}

void HeldRowsFile::LetGo() {
    m_lock.reset();
    m_path.clear();
}

QStringList HeldRowsFile::Beside(const QString& logPath) {
    const QFileInfo log(logPath);
    const QString prefix = log.fileName() + u'.';
    const QDir folder = log.absoluteDir();
    QStringList found;
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (name.startsWith(prefix) && name.endsWith(kHeldSuffix)) found << folder.filePath(name);
    return found;
}

HeldRowsAttached::HeldRowsAttached(Database& log, const QString& path) : m_log(log) {
    log.Attach(path, kHeldSchema);
}

HeldRowsAttached::~HeldRowsAttached() {
    try {
        m_log.Detach(kHeldSchema);
    } catch (const DbException&) {
        // Still attached: the next attachment under the name fails, and the rows wait.
    }
}

bool HeldRowsAttached::HasRows() {
    // A file that was made but never took a row has no table.
    return QuerySingleLong(m_log, QStringLiteral("Select Count(*) From held.sqlite_master Where "
                                                 "name='QvHeldLog'")) > 0;
}

std::vector<QueuedLogRow> HeldRowsAttached::Rows() {
    std::vector<QueuedLogRow> rows;
    if (!HasRows()) return rows;
    platform::db::Recordset held(
        m_log, QStringLiteral("Select nKind,nTask,nThreadID,sT1,sT2,sComputer,sUser,sOp,sT,"
                              "nTaskID,sNote,nWithRow From held.QvHeldLog Order By nOrder"));
    for (; !held.IsEOF(); held.MoveNext()) {
        QueuedLogRow row;
        row.kind = HeldKind(held.GetLong(0));
        row.task.nTask = held.GetLong(1);
        row.task.nThreadID = held.GetLong(2);
        row.task.sT1 = held.GetText(3);
        row.task.sT2 = held.GetText(4);
        row.task.sComputer = held.GetText(5);
        row.task.sUser = held.GetText(6);
        row.operatorText = held.GetText(7);
        row.time = held.GetText(8);
        row.code = held.GetLong(9);
        row.note = held.GetText(10);
        row.withRow = held.GetLong(11) != 0;
        rows.push_back(std::move(row));
    }
    return rows;
}

void HeldRowsAttached::Empty() {
    if (HasRows()) m_log.Execute(QStringLiteral("Delete From held.QvHeldLog"));
}
