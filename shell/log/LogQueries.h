#pragma once
// Reading the operation log for the log viewer. The database is the application's log database;
// a condition is an SQL text over the columns of the table queried (empty for all rows).

#include <QString>

class CLogEntry;
class CLogEntryArray;
class CLogLineArray;
class CTextArray;

namespace platform::db {
class Database;
}

// The task's QvTask row into the record (its nTask from the argument); false when there is none.
bool LoadLogTask(int task, CLogEntry& entry, platform::db::Database& database);
// The tasks matching the condition, by task number; the count.
int LoadLogTasks(const QString& condition, CLogEntryArray& entries,
                 platform::db::Database& database);
int LoadLogOperators(CTextArray& operators, platform::db::Database& database);
int LoadLogComputers(CTextArray& computers, platform::db::Database& database);
// " %d " for the task of every QvLog row matching the condition (a task once per matching row);
// the count. An empty condition gives "all" and -1.
int FindLogTasks(const QString& condition, QString& tasks, platform::db::Database& database);
// The task's rows by time, within one time the higher operation code first; the count.
int LoadLogLines(int task, CLogLineArray& lines, platform::db::Database& database);
// Deletes the task and its rows, both or neither.
void DeleteLogTask(int task, platform::db::Database& database);
