// The application's side of the operation log: the log file of the open year data file, the
// current task and the start and end of work.

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data/SingleQueries.h"
#include "core/files/BuiltDatabaseFile.h"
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

// The connection when it holds the three log tables.
std::unique_ptr<Database> OpenUsableLog(std::unique_ptr<Database> database) {
    for (const char* table : {"QvTask", "QvLog", "QvLogOp"})
        if (!database->HasTable(QString::fromLatin1(table))) return nullptr;
    return database;
}

// A log file the program can write: it opens and holds the three log tables.
std::unique_ptr<Database> OpenUsableLog(const QString& path) {
    try {
        return OpenUsableLog(Database::Open(path));
    } catch (const DbException&) {
        return nullptr;
    }
}

// A free name beside the log file for keeping an unusable one.
QString SetAsideLogName(const QString& path) {
    const QString base = QStringLiteral("%1.%2.bad").arg(path, FormatLogTime());
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n) name = base + QString::number(n);
    return name;
}

}  // namespace

QString CSystemApp::GetLogFilePath() {
    return LogFilePath(m_session.GetFolder(), m_session.GetYear(), m_dataFileExtension);
}

bool CSystemApp::CreateLogFile(const QString& path) {
    // Built beside the final name and renamed once it reads whole, so that a failure never
    // leaves a log file without its tables, nor a journal beside one.
    const QString building = ProcessBuildingPath(path);
    RemoveBuiltFile(building);
    try {
        {
            const std::unique_ptr<Database> database = Database::Create(building);
            CreateLogTables(*database);
            database->CloseBuiltFile();
        }
        if (!OpenUsableLog(OpenWholeBuiltFile(building)))
            throw DbException(QStringLiteral("The built file has no log tables: ") + building,
                              QString(), SQLITE_CORRUPT);
    } catch (const DbException& error) {
        RemoveBuiltFile(building);
        m_logFailure = EngineErrorText(error);
        return false;
    }
    // Renaming never replaces: another program opening the same year at the same moment may
    // have put its own new log there first, and that one is as good as ours.
    if (!QFile::rename(building, path)) RemoveBuiltFile(building);
    m_logDatabase = OpenUsableLog(path);
    return m_logDatabase != nullptr;
}

bool CSystemApp::SetAsideUnusableLog(const QString& path) {
    const QString aside = SetAsideLogName(path);
    if (!QFile::rename(path, aside)) return false;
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
    // What programs no longer running left while making this log.
    RemoveDeadProcessBuildings(path);
    if (!QFileInfo::exists(path)) return CreateLogFile(path);
    m_logDatabase = OpenUsableLog(path);
    if (m_logDatabase) return true;
    // The old log is kept for whoever wants to look into it; work goes on in a new one.
    return SetAsideUnusableLog(path) && CreateLogFile(path);
}

void CSystemApp::CloseLogDatabase() {
    if (m_logDatabase) m_logDatabase->Close();
    m_logDatabase.reset();
    m_logRowsLost = false;
}

void CSystemApp::EndProcessForLog(const QString& path) {
    platform::app::Message(QStringLiteral("无法打开或建立日志文件“%1”，程序将结束！")
                                   .arg(QDir::toNativeSeparators(path)) +
                               (m_logFailure.isEmpty() ? QString() : u'\n' + m_logFailure),
                           QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    EndProcess(1);
}

void CSystemApp::LogStartOfWork(const QString& previousOperator) {
    if (!m_logSwitch) return;
    const QString current = m_session.GetOperatorText();
    if (m_logDatabase && SamePath(m_logDatabase->Name(), GetLogFilePath())) {
        if (previousOperator == current) return;
        InsertLogRow(m_logTask.nTask, previousOperator, FormatLogTime(), 0,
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
    FindOrAddLogTask(m_logTask, *m_logDatabase);
    WriteLogEntry(0, QStringLiteral("操作员：") + current + QStringLiteral(" 开始工作"));
    AddLogOperator(current, *m_logDatabase);
}

void CSystemApp::LogEndOfWork(const QString& operatorText) {
    if (!m_logDatabase) return;
    const QString identity = QStringLiteral("nThreadID=%1 And sT1='%2'")
                                 .arg(m_logTask.nThreadID)
                                 .arg(QuoteText(m_logTask.sT1));
    if (QuerySingleLong(*m_logDatabase,
                        QStringLiteral("Select Count(*) From QvTask Where ") + identity) >= 1)
        m_logDatabase->Execute(
            QStringLiteral("Update QvTask Set sT2='%1' Where ").arg(QuoteText(FormatLogTime())) +
            identity);
    // With the switch off only the end time is recorded.
    if (m_logSwitch) {
        const QString text = operatorText.isEmpty() ? m_session.GetOperatorText() : operatorText;
        InsertLogRow(m_logTask.nTask, text, FormatLogTime(), 1,
                     QStringLiteral("操作员：") + text + QStringLiteral(" 结束工作"),
                     *m_logDatabase);
    }
    CloseLogDatabase();
}

void CSystemApp::WriteLogEntry(int code, const QString& note) {
    if (!m_logSwitch || !m_logDatabase) return;
    try {
        InsertLogRow(m_logTask.nTask, m_session.GetOperatorText(), FormatLogTime(), code, note,
                     *m_logDatabase);
        m_logRowsLost = false;
    } catch (const DbException& error) {
        // A statement the log refuses is a fault of the program and goes on to its handler.
        if (!IsLogFileFault(error)) throw;
        if (m_logRowsLost) return;
        m_logRowsLost = true;
        TellUnloggedOperation(UnloggedOperationNote(code, note, m_logDatabase->Name(), error));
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
