/*
 * Reads the operation log's tables through QV_Dbset, and deletes a task in one transaction. A
 * reader sizes the row set by its numbers and texts, sets the column names, then opens the SQL and
 * walks it to the end, copying values into records. The two task readers share NameTaskColumns and
 * ReadTask, so their select lists must keep the same order of texts.
 */
#include "shell/log/LogQueries.h"

#include "core/data/QvDbset.h"
#include "core/text/TextArray.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/log/LogEntry.h"
#include "shell/log/OperationLog.h"

using platform::db::Database;

namespace {

// The task columns: four trimmed texts (Expr1000 to Expr1003) and the thread id.
void NameTaskColumns(QV_Dbset& rows) {
    rows.m_longNames[0] = QStringLiteral("nThreadID");
    // The trimmed texts have no alias in the SQL and are fetched as Expr1000 on in select order,
    // so moving one there changes which field ReadTask fills.
    for (int i = 0; i < 4; ++i) rows.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
}

void ReadTask(const QV_Dbset& rows, CLogEntry& entry) {
    entry.sT1 = rows.m_textValues[0];
    entry.sT2 = rows.m_textValues[1];
    entry.sComputer = rows.m_textValues[2];
    entry.sUser = rows.m_textValues[3];
    entry.nThreadID = rows.m_longValues[0];
}

// The list is emptied first, so a query that fails leaves it empty. The SQL must select one text
// expression without an alias.
int LoadTextColumn(const QString& sql, CTextArray& texts, Database& database) {
    texts.RemoveAll();
    QV_Dbset rows(0, 0, 1, database);
    rows.m_textNames[0] = QStringLiteral("Expr1000");
    rows.Open(sql);
    for (; !rows.IsEOF(); rows.MoveNext()) texts.Add(rows.m_textValues[0]);
    return texts.GetSize();
}

}  // namespace

bool LoadLogTask(int task, CLogEntry& entry, Database& database) {
    QV_Dbset rows(1, 0, 4, database);
    NameTaskColumns(rows);
    rows.Open(
        QStringLiteral("SELECT RTrim(sT1),RTrim(sT2),RTrim(sComputer),\t\tRTrim(sUser),nThreadID "
                       "From QvTask Where nTask=%1")
            .arg(task));
    // Without a row the record stays as the caller had it.
    if (rows.IsEOF()) return false;
    ReadTask(rows, entry);
    entry.nTask = task;
    return true;
}

int LoadLogTasks(const QString& condition, CLogEntryArray& entries, Database& database) {
    entries.RemoveAll();
    QString sql = QStringLiteral(
        "SELECT RTrim(sT1),RTrim(sT2),RTrim(sComputer),\t\tRTrim(sUser),nThreadID,nTask From "
        "QvTask");
    if (!condition.isEmpty()) sql += QStringLiteral(" Where ") + condition;
    sql += QStringLiteral(" Order By nTask");
    // Two numbers here: NameTaskColumns names the first for the thread id, the second is the
    // task's own.
    QV_Dbset rows(2, 0, 4, database);
    rows.m_longNames[1] = QStringLiteral("nTask");
    NameTaskColumns(rows);
    rows.Open(sql);
    for (; !rows.IsEOF(); rows.MoveNext()) {
        CLogEntry entry;
        ReadTask(rows, entry);
        entry.nTask = rows.m_longValues[1];
        entries.Add(entry);
    }
    return entries.GetSize();
}

int LoadLogOperators(CTextArray& operators, Database& database) {
    return LoadTextColumn(QStringLiteral("SELECT RTrim(sOp) From QvLogOp"), operators, database);
}

int LoadLogComputers(CTextArray& computers, Database& database) {
    return LoadTextColumn(QStringLiteral("SELECT distinct RTrim(sComputer) From QvTask"), computers,
                          database);
}

int FindLogTasks(const QString& condition, QString& tasks, Database& database) {
    if (condition.isEmpty()) {
        tasks = QStringLiteral("all");
        return -1;
    }
    tasks.clear();
    QV_Dbset rows(1, 0, 0, database);
    rows.m_longNames[0] = QStringLiteral("nTask");
    rows.Open(QStringLiteral("SELECT nTask From QvLog Where ") + condition);
    int count = 0;
    // The spaces on both sides let a search for " 3 " miss 13; rows of tasks 3, 3 and 7 count 3.
    for (; !rows.IsEOF(); rows.MoveNext(), ++count)
        tasks += QStringLiteral(" %1 ").arg(rows.m_longValues[0]);
    return count;
}

int LoadLogLines(int task, CLogLineArray& lines, Database& database) {
    lines.RemoveAll();
    QV_Dbset rows(1, 0, 3, database);
    rows.m_longNames[0] = QStringLiteral("nTaskID");
    for (int i = 0; i < 3; ++i) rows.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
    // Codes 3 and 20 at one time sort as -3 and -20, so 20 comes first.
    rows.Open(QStringLiteral("SELECT RTrim(sOp),RTrim(sT),RTrim(sNote),nTaskID From QvLog "
                             "\t\tWhere nTask = %1 Order By sT,-1*nTaskID")
                  .arg(task));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        CLogLine line;
        line.nTask = task;
        line.sOp = rows.m_textValues[0];
        line.sT = rows.m_textValues[1];
        line.sNote = rows.m_textValues[2];
        line.nTaskID = rows.m_longValues[0];
        // The line keeps the stored code but shows the current operation's name: 120 gets the name
        // of 20.
        line.operationName = GetLogOperationName(line.nTaskID);
        lines.Add(line);
    }
    return lines.GetSize();
}

// QvLogOp is not touched, so LoadLogOperators goes on listing the operators of a deleted task.
void DeleteLogTask(int task, Database& database) {
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("Delete From QvTask Where nTask=%1").arg(task));
    database.Execute(QStringLiteral("Delete From QvLog Where nTask=%1").arg(task));
    transaction.Commit();
}
