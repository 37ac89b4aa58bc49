// The application's side of the operation log: the log file of the open year data file, the
// current task and the start and end of work.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <memory>

#include "core/data/SingleQueries.h"
#include "core/files/BuiltDatabaseFile.h"
#include "core/files/FileRename.h"
#include "core/system/ComputerName.h"
#include "core/system/UserName.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/SqlText.h"
#include "platform/io/FileUseLock.h"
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
    // Why a log that is there cannot be opened now, though nothing is wrong with it: another
    // program holds its lock longer than a write waits, or the disk refuses what opening it
    // writes (full, an I/O error). It is in use, or the disk is, and the log stays as it is.
    std::unique_ptr<DbException> waiting;
    QString failure;
};

// Whether the database holds the three log tables.
bool HoldsLogTables(Database& database) {
    for (const char* table : {"QvTask", "QvLog", "QvLogOp"})
        if (!database.HasTable(QString::fromLatin1(table))) return false;
    return true;
}

OpenedLog OpenLog(const QString& path) {
    OpenedLog opened;
    try {
        std::unique_ptr<Database> database = Database::Open(path);
        if (!HoldsLogTables(*database)) {
            opened.failure = QStringLiteral("The file holds no log tables: ") + path;
            return opened;
        }
        opened.database = std::move(database);
    } catch (const DbException& error) {
        using platform::db::DbError;
        const DbError kind = error.Kind();
        if (kind == DbError::Busy || kind == DbError::DiskFull || kind == DbError::IoError)
            opened.waiting = std::make_unique<DbException>(error);
        opened.failure = EngineErrorText(error);
    }
    return opened;
}

// A free name beside the log file for keeping an unusable one.
QString SetAsideLogName(const QString& path) {
    const QString base = QStringLiteral("%1.%2.bad").arg(path, FormatLogTime());
    QString name = base;
    for (int n = 1; NameExists(name); ++n) name = base + QString::number(n);
    return name;
}

}  // namespace

QString CSystemApp::GetLogFilePath() {
    return LogFilePath(m_session.GetFolder(), m_session.GetYear(), m_dataFileExtension);
}

bool CSystemApp::UseLogFile(const QString& path) {
    OpenedLog opened = OpenLog(path);
    m_logDatabase = std::move(opened.database);
    m_logWaiting = std::move(opened.waiting);
    if (!m_logDatabase) m_logFailure = opened.failure;
    return m_logDatabase || m_logWaiting;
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
    {
        // Programs that set the same log aside choose its new name one at a time.
        platform::io::FileUseLock naming;
        naming.WaitForLock(path, platform::io::FileUseLock::Naming);
        aside = SetAsideLogName(path);
        if (!RenameWithoutReplacing(path, aside)) {
            m_logFailure = EngineErrorText(FileCallFault(errno, path));
            return false;
        }
    }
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
    if (!NameExists(path)) return CreateLogFile(path);
    if (UseLogFile(path)) return true;
    // The old log is kept for whoever wants to look into it; work goes on in a new one.
    return SetAsideUnusableLog(path) && CreateLogFile(path);
}

void CSystemApp::CloseLogDatabase() {
    if (m_logDatabase) m_logDatabase->Close();
    m_logDatabase.reset();
    m_logWaiting.reset();
    m_logRowsLost = false;
}

bool CSystemApp::ResumeWaitingLog() {
    if (m_logDatabase || !m_logWaiting) return m_logDatabase != nullptr;
    OpenedLog opened = OpenLog(GetLogFilePath());
    if (!opened.database) return false;
    m_logDatabase = std::move(opened.database);
    m_logWaiting.reset();
    // The task and the operator the start of work could not enter; a fault here is the next
    // row's to tell.
    try {
        FindOrAddLogTask(m_logTask, *m_logDatabase);
        AddLogOperator(m_session.GetOperatorText(), *m_logDatabase);
    } catch (const DbException& error) {
        if (!IsLogFileFault(error)) throw;
    }
    return true;
}

void CSystemApp::EndProcessForLog(const QString& path) {
    platform::app::Message(QStringLiteral("无法打开或建立日志文件“%1”，程序将结束！")
                                   .arg(QDir::toNativeSeparators(path)) +
                               (m_logFailure.isEmpty() ? QString() : u'\n' + m_logFailure),
                           QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    EndProcess(1);
}

void CSystemApp::TellLogFault(int code, const QString& note, const DbException& error) {
    if (m_logRowsLost) return;
    m_logRowsLost = true;
    const QString path = m_logDatabase ? m_logDatabase->Name() : GetLogFilePath();
    TellUnloggedOperation(UnloggedOperationNote(code, note, path, error));
}

void CSystemApp::LogStartOfWork(const QString& previousOperator) {
    if (!m_logSwitch) return;
    const QString current = m_session.GetOperatorText();
    const QString started = QStringLiteral("操作员：") + current + QStringLiteral(" 开始工作");
    try {
        if (m_logDatabase && SamePath(m_logDatabase->Name(), GetLogFilePath())) {
            if (previousOperator == current) return;
            InsertLogRow(
                m_logTask.nTask, previousOperator, FormatLogTime(), 0,
                QStringLiteral("操作员：") + previousOperator + QStringLiteral(" 结束工作"),
                *m_logDatabase);
        } else if (m_logDatabase) {
            // Another file: the task ends in the old log and goes on, with the same identity, in
            // the log of the new one.
            LogEndOfWork(previousOperator);
            if (!OpenLogDatabase()) return EndProcessForLog(GetLogFilePath());
        } else {
            if (!OpenLogDatabase()) return EndProcessForLog(GetLogFilePath());
            m_logTask.sComputer = GetComputerNameText();
            m_logTask.sUser = GetUserNameText();
            // The process id is the identifier of its main (user-interface) thread.
            m_logTask.nThreadID = qint32(QCoreApplication::applicationPid());
            m_logTask.sT1 = FormatLogTime();
            m_logTask.sT2 = m_logTask.sT1;
        }
        // A log another program keeps busy, or that the disk failed to open, is written once it
        // opens (WriteLogEntry).
        if (!m_logDatabase) return TellLogFault(0, started, *m_logWaiting);
        FindOrAddLogTask(m_logTask, *m_logDatabase);
        WriteLogEntry(0, started);
        AddLogOperator(current, *m_logDatabase);
    } catch (const DbException& error) {
        // The operator is logged in whatever the log file says; a statement the log refuses is a
        // fault of the program and goes on to its handler.
        if (!IsLogFileFault(error)) throw;
        TellLogFault(0, started, error);
    }
}

void CSystemApp::LogEndOfWork(const QString& operatorText) {
    if (!m_logDatabase) return CloseLogDatabase();
    const QString text = operatorText.isEmpty() ? m_session.GetOperatorText() : operatorText;
    const QString ended = QStringLiteral("操作员：") + text + QStringLiteral(" 结束工作");
    try {
        const QString identity = QStringLiteral("nThreadID=%1 And sT1='%2'")
                                     .arg(m_logTask.nThreadID)
                                     .arg(QuoteText(m_logTask.sT1));
        if (QuerySingleLong(*m_logDatabase,
                            QStringLiteral("Select Count(*) From QvTask Where ") + identity) >= 1)
            m_logDatabase->Execute(QStringLiteral("Update QvTask Set sT2='%1' Where ")
                                       .arg(QuoteText(FormatLogTime())) +
                                   identity);
        // With the switch off only the end time is recorded.
        if (m_logSwitch)
            InsertLogRow(m_logTask.nTask, text, FormatLogTime(), 1, ended, *m_logDatabase);
    } catch (const DbException& error) {
        // The work has ended whatever the log file says, and the log closes.
        if (!IsLogFileFault(error)) {
            CloseLogDatabase();
            throw;
        }
        TellLogFault(1, ended, error);
    }
    CloseLogDatabase();
}

void CSystemApp::WriteLogEntry(int code, const QString& note) {
    if (!m_logSwitch || !ResumeWaitingLog()) return;
    try {
        InsertLogRow(m_logTask.nTask, m_session.GetOperatorText(), FormatLogTime(), code, note,
                     *m_logDatabase);
        m_logRowsLost = false;
    } catch (const DbException& error) {
        // A statement the log refuses is a fault of the program and goes on to its handler.
        if (!IsLogFileFault(error)) throw;
        TellLogFault(code, note, error);
    }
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
