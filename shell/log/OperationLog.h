#pragma once
// Writing the operation log: the log file beside each year data file holds its tasks (QvTask),
// one row per operation (QvLog) and the operator texts that ever logged in (QvLogOp). The
// application's own part (opening the log, start and end of work) is in CSystemApp.

#include <QString>

class CLogEntry;

namespace platform::db {
class Database;
class DbException;
}  // namespace platform::db

// Notes longer than this many GBK bytes are cut at a character boundary and get "...".
constexpr int kLogNoteBytes = 230;

// The log file of a year data file in the folder: "<folder>/<year>_<extension>.slg".
QString LogFilePath(const QString& folder, int year, const QString& extension);
// The three tables of a new log file.
void CreateLogTables(platform::db::Database& database);
// The local time as yyyymmddhhmmss.
QString FormatLogTime();
// The note as it is stored: the operation's name for an empty note, a long one cut.
QString LogNoteText(int code, const QString& note);
// Writes one QvLog row.
void InsertLogRow(int task, const QString& operatorText, const QString& time, int code,
                  const QString& note, platform::db::Database& database);
// Whether the log file itself failed the write (a full disk, an I/O error, another program keeping
// it locked, a file read-only or damaged) rather than the statement: the operation a row reports
// is done by the time the row is written, and such a failure must not make it look undone.
bool IsLogFileFault(const platform::db::DbException& error);
// How long writing the log waits for another program that holds it locked before the row waits
// for a later write: the usual wait for a busy file. Once rows wait, a write only tries
// (kLogRetryWaitMs), so that an operation is not held up by a log that is known to be busy.
int LogBusyWaitMs();
constexpr int kLogRetryWaitMs = 20;
// For the tests of a busy log: LogBusyWaitMs from now on, -1 for the usual; the setting before.
int SetLogBusyWaitForTests(int milliseconds);
// What the user is told the first time a row cannot be written: the operation is done but not
// in the log at the path, why, and that it and later rows are written once the log takes them,
// without telling each. `unkept` is why the rows could not be kept beside the log either (null
// when they are): they are then written only by this program before its work ends, and lost if
// it is killed; the user is told so, also when it is not the first row.
QString UnloggedOperationNote(int code, const QString& note, const QString& path,
                              const platform::db::DbException& error,
                              const platform::db::DbException* unkept = nullptr);
// What the user is told when the work ends with rows the log did not take: the operations, one a
// line with their times and operators, the log at the path and why; and whether they are kept
// beside the log for the next program that opens it, or never written.
QString UnloggedOperationsNote(const QString& operations, const QString& path,
                               const platform::db::DbException& error, bool kept);
// Gives the record the number of its task (thread id and start time), adding the task when the
// log does not hold it yet.
void FindOrAddLogTask(CLogEntry& task, platform::db::Database& database);
// Enters the operator text in QvLogOp unless it is there.
void AddLogOperator(const QString& operatorText, platform::db::Database& database);
// The name of an operation code (module × 100 + operation); empty when it has none. A code that
// earlier versions wrote for another operation has that operation's name.
QString GetLogOperationName(int code);
// The operation an earlier version's code stands for: the currency dialogs wrote the
// application's "外币账户设置" (20) as 120. Any other code stands for itself.
int CurrentLogCode(int code);
// The condition on QvLog's nTaskID that finds the rows of the operation, those written under its
// earlier code included.
QString LogCodeCondition(int code);
// The condition that finds the rows of the module's operations (codes module × 100 to
// module × 100 + 99, and the earlier codes of its operations).
QString LogModuleCondition(int moduleNo);
