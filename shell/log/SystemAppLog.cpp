// The application's side of the operation log: the log file of the open year data file, the
// current task and the start and end of work.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "core/data/SingleQueries.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileRename.h"
#include "core/files/UnusableFile.h"
#include "core/system/ComputerName.h"
#include "core/system/UserName.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/SqlText.h"
#include "shell/app/SystemApp.h"
#include "shell/log/OperationLog.h"

using platform::db::Database;
using platform::db::DbException;
using platform::db::EngineErrorText;
using platform::db::QuoteText;

namespace {

bool SamePath(const QString& a, const QString& b) {
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A log file opened: the connection when it holds the three log tables; else why not.
struct OpenedLog {
    std::unique_ptr<Database> database;
    // Why it did not open, as the engine says or as a damaged file would.
    std::unique_ptr<DbException> error;
    // Whether the log that is there cannot be opened now, though nothing is wrong with it:
    // another program holds its lock longer than a write waits, or the disk refuses what opening
    // it writes (full, an I/O error). It is in use, or the disk is, and the log stays as it is.
    bool waiting = false;
    QString failure;
};

// Whether the database holds the three log tables.
bool HoldsLogTables(Database& database) {
    for (const char* table : {"QvTask", "QvLog", "QvLogOp"})
        if (!database.HasTable(QString::fromLatin1(table))) return false;
    return true;
}

// Opens the log at the path, waiting at most waitMs for a busy one; the connection then waits
// the usual time for it.
OpenedLog OpenLog(const QString& path, int waitMs) {
    OpenedLog opened;
    try {
        std::unique_ptr<Database> database = Database::OpenWaiting(path, waitMs);
        if (!HoldsLogTables(*database)) {
            opened.failure = QStringLiteral("The file holds no log tables: ") + path;
            opened.error = std::make_unique<DbException>(opened.failure, QString(), SQLITE_CORRUPT);
            return opened;
        }
        database->SetBusyTimeout(LogBusyWaitMs());
        opened.database = std::move(database);
    } catch (const DbException& error) {
        using platform::db::DbError;
        const DbError kind = error.Kind();
        opened.waiting =
            kind == DbError::Busy || kind == DbError::DiskFull || kind == DbError::IoError;
        opened.error = std::make_unique<DbException>(error);
        opened.failure = EngineErrorText(error);
    }
    return opened;
}

}  // namespace

QString CSystemApp::GetLogFilePath() {
    return LogFilePath(m_session.GetFolder(), m_session.GetYear(), m_dataFileExtension);
}

bool CSystemApp::UseLogFile(const QString& path) {
    OpenedLog opened = OpenLog(path, LogBusyWaitMs());
    m_logDatabase = std::move(opened.database);
    m_logWaiting = opened.waiting ? std::move(opened.error) : nullptr;
    if (!m_logDatabase && !m_logWaiting) {
        m_logFailure = opened.failure;
        return false;
    }
    m_logPath = path;
    return true;
}

bool CSystemApp::CreateLogFile(const QString& path) {
    // Built beside the final name and placed once it reads whole, so that a failure never leaves
    // a log file without its tables, nor a journal beside one.
    {
        const ProcessBuilding building(path);
        const QString built = building.Path();
        try {
            {
                const std::unique_ptr<Database> database = Database::Create(built);
                CreateLogTables(*database);
                database->CloseBuiltFile();
            }
            if (!HoldsLogTables(*OpenWholeBuiltFile(built)))
                throw DbException(QStringLiteral("The built file has no log tables: ") + built,
                                  QString(), SQLITE_CORRUPT);
            // Placing never replaces: another program opening the same year at the same moment
            // may have put its own new log there first, with its rows, and that one is used.
            PlaceBuiltFile(built, path);
        } catch (const DbException& error) {
            RemoveBuiltFile(built);
            m_logFailure = EngineErrorText(error);
            return false;
        }
        RemoveBuiltFile(built);
    }
    return UseLogFile(path);
}

bool CSystemApp::SetAsideUnusableLog(const QString& path) {
    QString aside;
    // Another program logging in to the year at the same moment may have set the log aside and
    // made a new one meanwhile: what has the name is looked at again, and a new one is used.
    if (const int error = SetUnusableFileAside(
            path, [&] { return !UseLogFile(path); }, aside);
        error != 0) {
        m_logFailure = EngineErrorText(FileCallFault(error, path));
        return false;
    }
    if (aside.isEmpty()) return true;
    platform::app::Message(
        QStringLiteral("日志文件“%1”无法打开，已改名为“%2”保留，并建立新的日志文件。")
            .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)),
        QString(), platform::app::MB_OK, platform::app::MB_ICONEXCLAMATION);
    return true;
}

bool CSystemApp::OpenLogDatabase() {
    if (!m_logSwitch) return false;
    CloseLogDatabase();
    m_logFailure.clear();
    const QString path = GetLogFilePath();
    // What programs no longer making this log left.
    RemoveDeadProcessBuildings(path);
    bool opened;
    if (!NameExists(path)) {
        opened = CreateLogFile(path);
    } else if (UseLogFile(path)) {
        opened = true;
    } else if (!SetAsideUnusableLog(path)) {
        // The old log is kept for whoever wants to look into it; work goes on in a new one.
        opened = false;
    } else if (m_logDatabase || m_logWaiting) {
        // Another program set it aside first and made the new one, which is used.
        m_logFailure.clear();
        opened = true;
    } else {
        opened = CreateLogFile(path);
    }
    // What programs that could not write this log before they ended or were killed left beside
    // it goes in first: those operations were done before this program's.
    m_leftLogRows = opened && !(m_logDatabase && TakeLeftLogRows(*m_logDatabase, LogBusyWaitMs()));
    return opened;
}

void CSystemApp::CloseLogDatabase() {
    if (m_logDatabase) m_logDatabase->Close();
    m_logDatabase.reset();
    m_logWaiting.reset();
    m_logPath.clear();
    m_leftLogRows = false;
}

bool CSystemApp::ResumeWaitingLog(int waitMs) {
    if (m_logDatabase || !m_logWaiting) return m_logDatabase != nullptr;
    OpenedLog opened = OpenLog(m_logPath, waitMs);
    if (!opened.database) {
        m_logWaiting = std::move(opened.error);
        return false;
    }
    m_logDatabase = std::move(opened.database);
    m_logWaiting.reset();
    m_leftLogRows = !TakeLeftLogRows(*m_logDatabase, waitMs);
    return true;
}

void CSystemApp::TakeLeftRowsOnceFree() {
    // The log has just taken a write: a try is enough.
    if (m_leftLogRows && m_logDatabase)
        m_leftLogRows = !TakeLeftLogRows(*m_logDatabase, kLogRetryWaitMs);
}

void CSystemApp::EndProcessForLog(const QString& path) {
    platform::app::Message(QStringLiteral("无法打开或建立日志文件“%1”，程序将结束！")
                                   .arg(QDir::toNativeSeparators(path)) +
                               (m_logFailure.isEmpty() ? QString() : u'\n' + m_logFailure),
                           QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    EndProcess(1);
}

void CSystemApp::HoldLogRows(int code, const QString& note, const DbException& error) {
    // Other programs may leave their rows beside the log meanwhile, as this one keeps its own.
    m_leftLogRows = true;
    std::unique_ptr<DbException> unkept;
    try {
        m_logRows.Keep(m_logPath);
    } catch (const DbException& keeping) {
        unkept = std::make_unique<DbException>(keeping);
    }
    if (m_logRowsTold == LogRowsTold::Unkept ||
        (m_logRowsTold == LogRowsTold::Kept && m_logRows.AllKept()))
        return;
    m_logRowsTold = m_logRows.AllKept() ? LogRowsTold::Kept : LogRowsTold::Unkept;
    TellUnloggedOperation(UnloggedOperationNote(code, note, m_logPath, error,
                                                m_logRows.AllKept() ? nullptr : unkept.get()));
}

void CSystemApp::TellUnloggedAtEnd(const DbException& error) {
    try {
        m_logRows.Keep(m_logPath);
    } catch (const DbException&) {
        // The disk refuses them: AllKept says so.
    }
    const QString operations = m_logRows.Describe();
    const bool kept = m_logRows.AllKept();
    // Rows kept only in part would be written in part: what the user is told holds.
    if (!kept) m_logRows.Clear();
    TellUnloggedOperation(UnloggedOperationsNote(operations, m_logPath, error, kept));
}

int CSystemApp::LogWriteWait() const {
    return m_logRows.IsEmpty() ? LogBusyWaitMs() : kLogRetryWaitMs;
}

void CSystemApp::WriteWaitingLogRows(int waitMs) {
    const int code = m_logRows.Newest().code;
    const QString note = m_logRows.Newest().note;
    try {
        if (!ResumeWaitingLog(waitMs)) return HoldLogRows(code, note, *m_logWaiting);
        m_logRows.WriteInto(*m_logDatabase, waitMs, m_logTask);
        m_logRowsTold = LogRowsTold::Nothing;
        TakeLeftRowsOnceFree();
    } catch (const DbException& error) {
        // A statement the log refuses is a fault of the program and goes on to its handler; the
        // rows could never be written as they are.
        if (!IsLogFileFault(error)) {
            m_logRows.Clear();
            m_logRowsTold = LogRowsTold::Nothing;
            throw;
        }
        HoldLogRows(code, note, error);
    }
}

void CSystemApp::LogStartOfWork(const QString& previousOperator) {
    if (!m_logSwitch) return;
    const QString current = m_session.GetOperatorText();
    const QString now = FormatLogTime();
    const QString started = QStringLiteral("操作员：") + current + QStringLiteral(" 开始工作");
    int waitMs = LogWriteWait();
    if (!m_logPath.isEmpty() && SamePath(m_logPath, GetLogFilePath())) {
        if (previousOperator == current) return;
        m_logRows.Add(
            {QueuedLogRow::Kind::Row, m_logTask, previousOperator, now, 0,
             QStringLiteral("操作员：") + previousOperator + QStringLiteral(" 结束工作")});
    } else {
        // Another file: the task ends in the old log and goes on, with the same identity, in the
        // log of the new one.
        const bool anotherFile = !m_logPath.isEmpty();
        if (anotherFile) LogEndOfWork(previousOperator);
        if (!OpenLogDatabase()) return EndProcessForLog(GetLogFilePath());
        if (!anotherFile) {
            m_logTask.sComputer = GetComputerNameText();
            m_logTask.sUser = GetUserNameText();
            // The process id is the identifier of its main (user-interface) thread.
            m_logTask.nThreadID = qint32(QCoreApplication::applicationPid());
            m_logTask.sT1 = now;
            m_logTask.sT2 = m_logTask.sT1;
        }
        // The start of work finds the task's number in this log.
        m_logTask.nTask = 0;
        waitMs = LogWriteWait();
        // Opening has waited for a log another program keeps busy: the rows wait for the next
        // write.
        if (!m_logDatabase) {
            m_logRows.Add({QueuedLogRow::Kind::StartOfWork, m_logTask, current, now, 0, started});
            return HoldLogRows(0, started, *m_logWaiting);
        }
    }
    m_logRows.Add({QueuedLogRow::Kind::StartOfWork, m_logTask, current, now, 0, started});
    WriteWaitingLogRows(waitMs);
}

void CSystemApp::LogEndOfWork(const QString& operatorText) {
    if (m_logPath.isEmpty()) return CloseLogDatabase();
    const QString text = operatorText.isEmpty() ? m_session.GetOperatorText() : operatorText;
    // With the switch off only the end time is recorded.
    m_logRows.Add({QueuedLogRow::Kind::EndOfWork, m_logTask, text, FormatLogTime(), 1,
                   QStringLiteral("操作员：") + text + QStringLiteral(" 结束工作"), m_logSwitch});
    // The last chance of the rows that wait: a busy log is waited for once.
    const auto end = [this] {
        m_logRows.LetGo();
        m_logRowsTold = LogRowsTold::Nothing;
        CloseLogDatabase();
    };
    try {
        if (ResumeWaitingLog(LogBusyWaitMs())) {
            m_logRows.WriteInto(*m_logDatabase, LogBusyWaitMs(), m_logTask);
            TakeLeftRowsOnceFree();
        } else {
            TellUnloggedAtEnd(*m_logWaiting);
        }
    } catch (const DbException& error) {
        // The work has ended whatever the log file says, and the log closes.
        if (!IsLogFileFault(error)) {
            m_logRows.Clear();
            end();
            throw;
        }
        TellUnloggedAtEnd(error);
    }
    end();
}

void CSystemApp::WriteLogEntry(int code, const QString& note) {
    if (!m_logSwitch || m_logPath.isEmpty()) return;
    const int waitMs = LogWriteWait();
    m_logRows.Add({QueuedLogRow::Kind::Row, m_logTask, m_session.GetOperatorText(), FormatLogTime(),
                   code, note});
    WriteWaitingLogRows(waitMs);
}

void CSystemApp::TellUnloggedOperation(const QString& text) {
    const auto tell = [text] {
        platform::app::Message(text, QString(), platform::app::MB_OK,
                               platform::app::MB_ICONEXCLAMATION);
    };
    // Rows are written after the change they report, but a caller may still be inside a
    // transaction or a read of a file: the note then waits until the command is over and the
    // event loop runs again.
    QCoreApplication* application = QCoreApplication::instance();
    for (const Database* database : {GetDataFileDatabase(), GetParamDatabase(), GetLogDatabase()})
        if (database && database->HoldsLock() && application) {
            QMetaObject::invokeMethod(application, tell, Qt::QueuedConnection);
            return;
        }
    tell();
}
