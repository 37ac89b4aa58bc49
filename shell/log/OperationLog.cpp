/*
 * Makes the log's tables, writes tasks, rows and operators into them, builds the SQL conditions
 * that find rows by operation, and words the messages for operations the log could not take. A
 * start of work goes through FindOrAddLogTask before InsertLogRow, since the row needs the task's
 * number. Codes are module × 100 + operation; CurrentLogCode and the condition builders share one
 * table of replaced codes, so that names and searches agree.
 */
#include "shell/log/OperationLog.h"

#include <QDir>

#include "core/data/SingleQueries.h"
#include "core/text/Containers.h"
#include "core/text/TextArray.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "platform/io/Clock.h"
#include "platform/io/Gbk.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/log/LogEntry.h"

using platform::db::Database;
using platform::db::QuoteText;

// The extension goes into the name before the fixed suffix: D:/a, 2024 and 001 give
// D:/a/2024_001.slg.
QString LogFilePath(const QString& folder, int year, const QString& extension) {
    return QStringLiteral("%1/%2_%3.slg").arg(folder, QString::number(year), extension);
}

// The tables get no key or unique index, so FindOrAddLogTask and AddLogOperator look for
// duplicates themselves by counting after they insert.
void CreateLogTables(Database& database) {
    database.Execute(
        QStringLiteral("Create Table QvTask(nTask Long,nThreadID Long,\t\tsT1 Char(14),sT2 "
                       "Char(14),sComputer Char(240),sUser Char(240))"));
    database.Execute(
        QStringLiteral("Create Table QvLog(nTask Long,\t\tsOp Char(20),sT Char(14),nTaskID "
                       "Long,sNote Char(240))"));
    database.Execute(QStringLiteral("Create Table QvLogOp(sOp Char(20))"));
}

QString FormatLogTime() {
    // Fixed width with the largest unit first, so sorting sT as text sorts by time.
    return platform::io::Now().toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString LogNoteText(int code, const QString& note) {
    if (note.isEmpty()) return GetLogOperationName(code);
    if (platform::io::GbkLength(note) <= kLogNoteBytes) return note;
    // The limit counts GBK bytes, two for a Chinese character, and the dots come on top of it, so
    // it must leave three bytes free in sNote.
    return platform::io::GbkLeft(note, kLogNoteBytes) + QStringLiteral("...");
}

void InsertLogRow(int task, const QString& operatorText, const QString& time, int code,
                  const QString& note, Database& database) {
    // One arg call fills all the markers in a single pass, so a %1 inside a note stays text; the
    // numbers are made strings for that.
    database.Execute(
        QStringLiteral("Insert Into QvLog(nTask,sOp,sT,nTaskID,sNote) Values(%1,'%2','%3',%4,'%5')")
            .arg(QString::number(task), QuoteText(operatorText), QuoteText(time),
                 QString::number(code), QuoteText(LogNoteText(code, note))));
}

// A kind added to DbError counts as no fault of the file until it is listed here.
bool IsLogFileFault(const platform::db::DbException& error) {
    using platform::db::DbError;
    switch (error.Kind()) {
        case DbError::DiskFull:
        case DbError::IoError:
        case DbError::Busy:
        case DbError::ReadOnly:
        case DbError::Replaced:
        case DbError::Damaged:
        case DbError::CannotOpen:
            return true;
        default:
            return false;
    }
}

namespace {

// -1: the usual wait.
int g_logBusyWaitMs = -1;

// Why the log file could not take rows: the engine's words, after the sentence of a full disk.
QString LogFaultText(const platform::db::DbException& error) {
    return error.Kind() == platform::db::DbError::DiskFull
               ? QStringLiteral("磁盘空间不够！\n") + error.Message()
               : error.Message();
}

}  // namespace

// Zero is a setting of its own; a negative value gives the usual wait.
int LogBusyWaitMs() {
    return g_logBusyWaitMs < 0 ? platform::db::ImmediateTransaction::kBusyTimeoutMs
                               : g_logBusyWaitMs;
}

// Returns the raw setting, -1 included, so that passing it in again restores it.
int SetLogBusyWaitForTests(int milliseconds) {
    const int before = g_logBusyWaitMs;
    g_logBusyWaitMs = milliseconds;
    return before;
}

QString UnloggedOperationNote(int code, const QString& note, const QString& path,
                              const platform::db::DbException& error,
                              const platform::db::DbException* unkept) {
    const QString told =
        QStringLiteral("操作已经完成，但没有记入操作日志：\n%1\n\n日志文件“%2”无法写入：\n%3\n\n")
            .arg(LogNoteText(code, note), QDir::toNativeSeparators(path), LogFaultText(error));
    if (!unkept)
        return told + QStringLiteral(
                          "日志文件可以写入时，这次和以后没有记入的操作将按发生的顺序补记；"
                          "在此之前不再提示。");
    // This arg call binds to the literal alone, so a marker inside the path or note already in
    // told is not filled.
    return told + QStringLiteral(
                      "没有记入的操作也无法暂存在日志文件旁：\n%1\n\n"
                      "日志文件在本程序结束工作之前可以写入时，这次和以后没有记入的操作将按发生的"
                      "顺序补记；本程序如果被意外终止，这些操作将会丢失。在此之前不再提示。")
                      .arg(LogFaultText(*unkept));
}

QString UnloggedOperationsNote(const QString& operations, const QString& path,
                               const platform::db::DbException& error, bool kept) {
    return QStringLiteral(
               "操作已经完成，但没有记入操作日志：\n%1\n\n日志文件“%2”无法写入：\n%3\n\n%4")
        .arg(operations, QDir::toNativeSeparators(path), LogFaultText(error),
             kept ? QStringLiteral("工作已经结束，这些操作已暂存在日志文件旁，"
                                   "下次打开这个日志文件时将按发生的顺序补记。")
                  : QStringLiteral("工作已经结束，这些操作不再补记。"));
}

void FindOrAddLogTask(CLogEntry& task, Database& database) {
    task.nTask = QuerySingleLong(
        database, QStringLiteral("SELECT val(nTask) FROM QvTask Where nThreadID=%1 And sT1='%2'")
                      .arg(task.nThreadID)
                      .arg(QuoteText(task.sT1)));
    // Numbers start at 1, so 0 can stand for a run the log does not hold.
    if (task.nTask != 0) return;
    // One above the highest: 1, 2 and 5 give 6. Max over an empty table is null, hence the count
    // first.
    task.nTask =
        QuerySingleLong(database, QStringLiteral("SELECT Count(*) FROM QvTask")) > 0
            ? QuerySingleLong(database, QStringLiteral("SELECT Max(nTask) FROM QvTask")) + 1
            : 1;

    // Another run may take the same number at the same moment: the later insertion is undone.
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) "
                                    "\t\tValues(%1,%2,'%3','%4','%5','%6')")
                         .arg(task.nTask)
                         .arg(task.nThreadID)
                         .arg(QuoteText(task.sT1), QuoteText(task.sT2), QuoteText(task.sComputer),
                              QuoteText(task.sUser)),
                     1);
    // The count includes the new row: 1 keeps it, 2 leaves without Commit. LogRowQueue::WriteInto
    // gets here inside its own transaction, so this one has to work nested.
    if (QuerySingleLong(
            database,
            QStringLiteral("Select Count(*) From QvTask Where nTask=%1").arg(task.nTask)) <= 1)
        transaction.Commit();
}

// Inserts first and counts after: an operator already listed makes the count 2, and the second row
// goes with the uncommitted transaction.
void AddLogOperator(const QString& operatorText, Database& database) {
    platform::db::Transaction transaction(database);
    database.Execute(
        QStringLiteral("Insert Into QvLogOp(sOp) Values('%1')").arg(QuoteText(operatorText)), 1);
    if (QuerySingleLong(database, QStringLiteral("Select Count(*) From QvLogOp Where sOp='%1'")
                                      .arg(QuoteText(operatorText))) < 2)
        transaction.Commit();
}

namespace {

// Codes earlier versions wrote for another operation: (written code, the operation's code).
constexpr struct {
    int written;
    int current;
} kEarlierCodes[] = {{120, 20}};

}  // namespace

// Rows in the log keep the written code and are translated when read: 120, by its digits module 1,
// becomes 20 of module 0. A code not in the table comes back unchanged.
int CurrentLogCode(int code) {
    for (const auto& earlier : kEarlierCodes)
        if (earlier.written == code) return earlier.current;
    return code;
}

// Code 20 gives (nTaskID=20 Or nTaskID=120). The outer brackets let a caller join the condition to
// others with And.
QString LogCodeCondition(int code) {
    QString condition = QStringLiteral("nTaskID=%1").arg(code);
    for (const auto& earlier : kEarlierCodes)
        if (earlier.current == code)
            condition += QStringLiteral(" Or nTaskID=%1").arg(earlier.written);
    return u'(' + condition + u')';
}

QString LogModuleCondition(int moduleNo) {
    QString condition =
        QStringLiteral("nTaskID>=%1 And nTaskID<%2").arg(moduleNo * 100).arg(moduleNo * 100 + 100);
    // Module 0 gains Or nTaskID=120, while module 1 keeps 100 to 199 without 120. The exclusion
    // puts brackets round what is there so far, because And binds tighter than an Or added by an
    // earlier pair.
    for (const auto& earlier : kEarlierCodes) {
        if (earlier.current / 100 == moduleNo)
            condition += QStringLiteral(" Or nTaskID=%1").arg(earlier.written);
        // The rows stand for another module's operation.
        else if (earlier.written / 100 == moduleNo)
            condition = u'(' + condition + QStringLiteral(") And nTaskID<>%1").arg(earlier.written);
    }
    return u'(' + condition + u')';
}

// Code 305 is looked up as operation 5 of module 3, and module 0 is the application itself. The
// name is empty when there is no application, no such data type or no such operation.
QString GetLogOperationName(int code) {
    CSystemApp* app = AfxGetApp();
    if (!app) return QString();
    code = CurrentLogCode(code);
    const int moduleNo = code / 100;
    const int operation = code % 100;
    CIntArray codes;
    CTextArray names;
    if (moduleNo == 0) {
        app->GetLogOperationNames(codes, names);
    } else if (CQvDataType* dataType = app->FindDataType(moduleNo)) {
        dataType->GetLogOperationNames(codes, names);
    }
    // The two lists are matched by position, so the shorter one ends the search.
    for (int i = 0; i < codes.GetSize() && i < names.GetSize(); ++i)
        if (codes[i] == operation) return names.GetAt(i);
    return QString();
}
