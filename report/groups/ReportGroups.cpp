/*
 * Builds and runs the SQL for the group entries and their three-level formats, and turns a path
 * pattern into concrete paths. The two save functions write first and check afterwards: inside an
 * open Transaction they count the rows that now carry the new number, and any count but 1 returns
 * before Commit. The log row is written after the change, and in the functions with a Transaction
 * after Commit, so a change that was rolled back leaves no trace in the log. The functions share
 * no state but the database passed in, so a list loaded earlier does not follow a later change.
 */
#include "report/groups/ReportGroups.h"

#include "core/data/SingleQueries.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "shell/log/LogEntry.h"

using platform::db::Database;
using platform::db::QuoteText;
using platform::db::Recordset;
using platform::db::Transaction;

namespace {

constexpr int kReportLogModule = 3;
constexpr int kFormatLog = 0;
constexpr int kEntryLog = 1;

// Reads the first column of the first row; a result without rows counts as 0.
int Count(Database& database, const QString& sql) {
    Recordset set(database, sql);
    return set.IsEOF() ? 0 : set.GetLong(0);
}

// Makes a number a QString so that it can go into one arg() call together with the texts. Such a
// call fills all placeholders at once; in a chain of calls, a "%1" inside a name already inserted
// would be taken for a placeholder by the next one.
QString N(int value) {
    return QString::number(value);
}

}  // namespace

// Reads SheetTab alone, so formatName stays empty in each entry.
QList<ReportGroupEntry> LoadGroupEntries(Database& database) {
    QList<ReportGroupEntry> entries;
    Recordset set(database,
                  QStringLiteral("Select N1,N2,trim(Na),trim(Pth) From SheetTab Order By N1"));
    for (; !set.IsEOF(); set.MoveNext())
        entries.append({set.GetLong(0), set.GetLong(1), set.GetText(2), set.GetText(3), {}});
    return entries;
}

QList<ReportGroupEntry> LoadListedGroupEntries(Database& database) {
    QList<ReportGroupEntry> entries;
    // The join on the format number drops an entry whose N2 has no row in FMT1; LoadGroupEntries
    // still returns it.
    Recordset set(database, QStringLiteral("Select Val(p1.N1),Val(p1.N2),trim(p1.Na),trim(p1.Pth),"
                                           "trim(p2.Na) From SheetTab p1,FMT1 p2 Where p1.N2=p2.N1 "
                                           "Order By p1.N1"));
    for (; !set.IsEOF(); set.MoveNext())
        entries.append(
            {set.GetLong(0), set.GetLong(1), set.GetText(2), set.GetText(3), set.GetText(4)});
    return entries;
}

// Starts with the pattern itself and replaces one key per round. "<1>/<2>" with key 1 = a, b and
// key 2 = x, y becomes a/<2>, b/<2> and then a/x, a/y, b/x, b/y. Without keys the result is the
// pattern alone.
QStringList ExpandGroupPaths(const QString& pathFormat,
                             const QList<std::pair<int, QStringList>>& keyValues) {
    QStringList paths{pathFormat};
    for (const auto& [key, values] : keyValues) {
        const QString placeholder = QStringLiteral("<%1>").arg(key);
        // A key that the pattern does not use must be skipped: its values would otherwise multiply
        // equal paths, and an empty selection would remove all of them.
        if (!pathFormat.contains(placeholder)) continue;
        QStringList expanded;
        // The paths run in the outer loop, which keeps the earlier keys varying slowest. With no
        // values nothing is appended, and the list stays empty through the remaining rounds.
        for (const QString& path : paths)
            for (const QString& value : values)
                expanded << QString(path).replace(placeholder, value);
        paths = expanded;
    }
    return paths;
}

int SaveGroupEntry(Database& database, bool add, int oldNumber, const ReportGroupEntry& entry) {
    Transaction transaction(database);
    QString note;
    if (add) {
        database.Execute(
            QStringLiteral("Insert Into SheetTab(N1,N2,Na,Pth) Values(%1,%2,'%3','%4')")
                .arg(N(entry.number), N(entry.format), QuoteText(entry.name),
                     QuoteText(entry.path)),
            1);
        note = QStringLiteral("增加报表组定义：(%1)%2").arg(entry.number).arg(entry.name);
    } else {
        // The row is found by its old number, since N1 itself may change here.
        database.Execute(
            QStringLiteral("Update SheetTab Set N1=%1,N2=%2,Na='%3',Pth='%4' Where N1=%5")
                .arg(N(entry.number), N(entry.format), QuoteText(entry.name), QuoteText(entry.path),
                     N(oldNumber)),
            1);
        note = QStringLiteral("修改报表组定义(%1)为：(%2)%3")
                   .arg(oldNumber)
                   .arg(entry.number)
                   .arg(entry.name);
    }
    // Counted after the write, inside the transaction. If entry 5 is changed to 7 while a 7
    // exists, two rows now carry 7 and the count is 2; an unused number, or the entry's own number
    // kept, gives 1.
    if (Count(database,
              QStringLiteral("Select Count(*) From SheetTab Where N1=") + N(entry.number)) != 1)
        return 0;  // the transaction rolls back
    transaction.Commit();
    WriteLogRow(kReportLogModule, kEntryLog, note);
    return 1;
}

// One statement does the whole change, so no Transaction is opened. The log row is written without
// looking at whether a row had the number.
void DeleteGroupEntry(Database& database, int number) {
    database.Execute(QStringLiteral("Delete From SheetTab Where N1=") + N(number));
    WriteLogRow(kReportLogModule, kEntryLog, QStringLiteral("删除报表组定义：(%1)").arg(number));
}

// Level 0 ignores f and k, level 1 ignores k. A level other than 0 and 1 is read as values.
QList<GroupFormatItem> LoadGroupFormatItems(Database& database, int level, int f, int k) {
    QString sql;
    switch (level) {
        case 0:
            sql = QStringLiteral("Select Val(N1),Trim(Na) From Fmt1 Order by N1");
            break;
        case 1:
            sql =
                QStringLiteral("Select Val(N2),Trim(Na) From Fmt2 Where N1=%1 Order by N2").arg(f);
            break;
        default:
            sql = QStringLiteral(
                      "Select Val(N3),Trim(Na) From Fmt3 Where N1=%1 And N2=%2 Order by N3")
                      .arg(f)
                      .arg(k);
            break;
    }
    QList<GroupFormatItem> items;
    Recordset set(database, sql);
    for (; !set.IsEOF(); set.MoveNext()) items.append({set.GetLong(0), set.GetText(1)});
    return items;
}

// The level picks the table, and the parents f and k become part of each condition, so the same
// key or value number may occur under different parents. When changing, f, k or v holds the old
// number of the item by level, and n the new one; when adding, the item's own old number is not
// used.
int SaveGroupFormatItem(Database& database, int level, bool add, int f, int k, int v, int n,
                        const QString& name) {
    // The quoted form is for the SQL only; the log notes take the name as entered.
    const QString quoted = QuoteText(name);
    Transaction transaction(database);
    QString note;
    QString count;
    if (level == 0) {
        count = QStringLiteral("Select Count(*) From Fmt1 Where N1=%1").arg(n);
        if (add) {
            database.Execute(
                QStringLiteral("Insert Into Fmt1(N1,Na) Values(%1,'%2')").arg(N(n), quoted), 1);
        } else {
            database.Execute(
                QStringLiteral("Update Fmt1 Set N1=%1,Na='%2' Where N1=%3").arg(N(n), quoted, N(f)),
                1);
            // The name goes in last in these chains, so a percent sign followed by a digit in it
            // is not replaced by a later arg().
            note = QStringLiteral("修改组格式(%1)为：(%2)%3").arg(f).arg(n).arg(name);
        }
    } else if (level == 1) {
        // Key numbers are unique within their format only, so the count is limited to format f.
        count = QStringLiteral("Select Count(*) From Fmt2 Where N1=%1 And N2=%2").arg(f).arg(n);
        if (add) {
            database.Execute(QStringLiteral("Insert Into Fmt2(N1,N2,Na) Values(%1,%2,'%3')")
                                 .arg(N(f), N(n), quoted),
                             1);
        } else {
            database.Execute(QStringLiteral("Update Fmt2 Set N2=%1,Na='%2' Where N1=%3 And N2=%4")
                                 .arg(N(n), quoted, N(f), N(k)),
                             1);
            note = QStringLiteral("修改组格式(%1)的关键字(%2)为：(%3)%4")
                       .arg(f)
                       .arg(k)
                       .arg(n)
                       .arg(name);
        }
    } else {
        count = QStringLiteral("Select Count(*) From Fmt3 Where N1=%1 And N2=%2 And N3=%3")
                    .arg(f)
                    .arg(k)
                    .arg(n);
        if (add) {
            database.Execute(QStringLiteral("Insert Into Fmt3(N1,N2,N3,Na) Values(%1,%2,%3,'%4')")
                                 .arg(N(f), N(k), N(n), quoted),
                             1);
        } else {
            database.Execute(
                QStringLiteral("Update Fmt3 Set N3=%1,Na='%2' Where N1=%3 And N2=%4 And N3=%5")
                    .arg(N(n), quoted, N(f), N(k), N(v)),
                1);
            note = QStringLiteral("修改组格式(%1)的关键字(%2)的值(%3)为：(%4)%5")
                       .arg(f)
                       .arg(k)
                       .arg(v)
                       .arg(n)
                       .arg(name);
        }
    }
    // The add branches above leave the note empty; this one text serves all three levels and names
    // n without its parents.
    if (add) note = QStringLiteral("增加组格式：(%1)%2").arg(n).arg(name);
    if (Count(database, count) != 1) return 0;
    // The references follow the new number, in the same transaction: a failure half way would
    // otherwise leave keys or entries pointing at a number no format has.
    if (!add && level == 0 && n != f) {
        // Renumbering format 3 to 5 moves N1 from 3 to 5 in its keys and values, and N2 from 3 to
        // 5 in the entries that use it.
        database.Execute(QStringLiteral("Update Fmt2 Set N1=%1 Where N1=%2").arg(n).arg(f));
        database.Execute(QStringLiteral("Update Fmt3 Set N1=%1 Where N1=%2").arg(n).arg(f));
        database.Execute(QStringLiteral("Update SheetTab Set N2=%1 Where N2=%2").arg(n).arg(f));
    } else if (!add && level == 1 && n != k) {
        // Restricted to format f, because key k of another format is a different key. A value has
        // nothing below it, so level 2 needs no such step.
        database.Execute(
            QStringLiteral("Update Fmt3 Set N2=%1 Where N1=%2 And N2=%3").arg(n).arg(f).arg(k));
    }
    transaction.Commit();
    WriteLogRow(kReportLogModule, kFormatLog, note);
    return 1;
}

// The level decides which numbers count: f alone, f and k, or all three; the rest are ignored.
int DeleteGroupFormatItem(Database& database, int level, int f, int k, int v) {
    QString note;
    Transaction transaction(database);
    if (level == 0) {
        // Only formats are referred to by entries, so only level 0 can be refused. The return
        // comes before the first delete and leaves the transaction uncommitted.
        if (Count(database, QStringLiteral("Select Count(*) From SheetTab Where N2=%1").arg(f)) > 0)
            return 0;
        database.Execute(QStringLiteral("Delete From Fmt1 Where N1=%1").arg(f));
        database.Execute(QStringLiteral("Delete From Fmt2 Where N1=%1").arg(f));
        database.Execute(QStringLiteral("Delete From Fmt3 Where N1=%1").arg(f));
        note = QStringLiteral("删除组格式：(%1)").arg(f);
    } else if (level == 1) {
        // Both conditions are needed, since key k may exist under other formats too.
        database.Execute(QStringLiteral("Delete From Fmt2 Where N1=%1 And N2=%2").arg(f).arg(k));
        database.Execute(QStringLiteral("Delete From Fmt3 Where N1=%1 And N2=%2").arg(f).arg(k));
        note = QStringLiteral("删除组格式：(%1)的关键字(%2)").arg(f).arg(k);
    } else {
        database.Execute(QStringLiteral("Delete From Fmt3 Where N1=%1 And N2=%2 And N3=%3")
                             .arg(f)
                             .arg(k)
                             .arg(v));
        note = QStringLiteral("删除组格式：(%1)的关键字(%2)的值(%3)").arg(f).arg(k).arg(v);
    }
    transaction.Commit();
    WriteLogRow(kReportLogModule, kFormatLog, note);
    return 1;
}
