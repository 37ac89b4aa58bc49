/*
 * Stores entry templates in two tables, AutDir for the templates and AutCer for their lines,
 * joined by the template number N. Records carry numbers as text, which is checked with
 * IsEntryTemplateNumber before it is bound as an integer. Inserts and updates write first, then
 * count the rows that now have the number, and leave the transaction uncommitted if it is no
 * longer unique. Copies are built from the same load and insert functions.
 */
#include "ledger/templates/model/EntryTemplates.h"

#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

// Gives 0 for text that is no number, so the public functions check their numbers before they get
// here.
qint32 Number(const QString& text) {
    return text.toInt();
}

// Rows of AUTDIR (or of AUTCER's template N and line RN when a line is given).
int CountTemplates(Database& db, const QString& number) {
    PreparedStatement count(db, QStringLiteral("Select Count(*) From AutDir Where N=?"));
    count.BindLong(1, Number(number));
    // Count(*) yields a row even when nothing matches, so the result of Step needs no test.
    count.Step();
    return count.GetLong(0);
}

int CountLines(Database& db, const QString& number, const QString& line) {
    PreparedStatement count(db, QStringLiteral("Select Count(*) From AutCer Where N=? And RN=?"));
    count.BindLong(1, Number(number));
    count.BindLong(2, Number(line));
    count.Step();
    return count.GetLong(0);
}

// Binds MRY, KNO, F, FML and FMLNU at five consecutive positions; both statements that use it must
// list the columns in this order. The insert starts at 3, after N and RN, the update at 2, after
// RN.
void BindLine(PreparedStatement& statement, int first, const EntryTemplateLineRecord& line) {
    statement.BindText(first, line.MRY);
    statement.BindText(first + 1, line.KNO);
    statement.BindLong(first + 2, line.StoredF());
    statement.BindText(first + 3, line.FML);
    statement.BindText(first + 4, line.FMLNU);
}

}  // namespace

// One number holds both values: its sign is the direction, its magnitude less one the choice. So 2
// gives 1 and 1, and -1 gives -1 and 0. A stored 0 gives direction 0 and choice -1, which the line
// dialog shows as debit and all sub-accounts.
void EntryTemplateLineRecord::SetStoredF(int f) {
    direction = f > 0 ? 1 : f < 0 ? -1 : 0;
    choice = (f < 0 ? -f : f) - 1;
}

// Accepts one to nine digits 0-9, leading zeros included; signs and spaces are refused. Nine
// digits always fit a qint32 (999999999 against 2147483647), so Number cannot overflow after this
// check.
bool IsEntryTemplateNumber(const QString& number) {
    if (number.isEmpty() || number.size() > 9) return false;
    for (QChar ch : number)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

// Adds to whatever the array already holds, and the returned size counts those earlier entries
// too. LoadEntryTemplateLines differs: it returns only the rows it added.
int ListEntryTemplates(CEntryTemplateArray& templates, Database& db) {
    PreparedStatement rows(db,
                           QStringLiteral("Select N,RTrim(NA),RTrim(bz) From AutDir Order By N"));
    while (rows.Step()) {
        EntryTemplateRecord record;
        record.N = QString::number(rows.GetLong(0));
        record.NA = rows.GetText(1);
        record.bz = rows.GetText(2).toInt();
        templates.Add(record);
    }
    return templates.GetSize();
}

// The name doubles as the sign of success. An empty result means a malformed number, no such row,
// or a stored name that is blank after trimming; only in the last case has the record been filled.
QString LoadEntryTemplate(EntryTemplateRecord& record, const QString& number, Database& db) {
    if (!IsEntryTemplateNumber(number)) return QString();
    PreparedStatement row(db, QStringLiteral("Select RTrim(NA),RTrim(bz) From AutDir Where N=?"));
    row.BindLong(1, Number(number));
    if (!row.Step()) return QString();
    record.N = QString::number(Number(number));
    record.NA = row.GetText(0);
    record.bz = row.GetText(1).toInt();
    return record.NA;
}

int NextEntryTemplateNumber(Database& db) {
    // Max over an empty table is Null, so iif supplies 0 and the first number is 1. Gaps are not
    // reused: 1, 2 and 7 lead to 8.
    PreparedStatement next(db, QStringLiteral("Select iif(Count(*)>0,Max(N),0) From AutDir"));
    next.Step();
    return next.GetLong(0) + 1;
}

bool InsertEntryTemplate(const EntryTemplateRecord& record, Database& db) {
    if (!IsEntryTemplateNumber(record.N)) return false;
    platform::db::Transaction transaction(db);
    PreparedStatement insert(db, QStringLiteral("Insert Into AutDir(N,NA,bz) Values(?,?,?)"));
    insert.BindLong(1, Number(record.N));
    insert.BindText(2, record.NA);
    insert.BindText(3, QString::number(record.bz));
    insert.Execute();
    // The count includes the row just inserted, so 1 means the number was free and 2 that it was
    // taken. Leaving without Commit keeps the new row out.
    if (CountTemplates(db, record.N) >= 2) return false;
    transaction.Commit();
    return true;
}

bool UpdateEntryTemplate(const QString& oldNumber, const EntryTemplateRecord& record,
                         Database& db) {
    if (!IsEntryTemplateNumber(oldNumber) || !IsEntryTemplateNumber(record.N)) return false;
    platform::db::Transaction transaction(db);
    PreparedStatement update(db, QStringLiteral("Update AutDir Set N=?,NA=?,bz=? Where N=?"));
    update.BindLong(1, Number(record.N));
    update.BindText(2, record.NA);
    update.BindText(3, QString::number(record.bz));
    update.BindLong(4, Number(oldNumber));
    update.Execute();
    // Changing 3 to 5 while 5 exists makes two rows numbered 5 and is refused. Saving under an
    // unchanged number counts 1 and passes.
    if (CountTemplates(db, record.N) > 1) return false;
    // The lines follow their template in the same transaction: no interruption leaves lines
    // under a number no template has.
    if (Number(record.N) != Number(oldNumber)) {
        PreparedStatement lines(db, QStringLiteral("Update AutCer Set N=? Where N=?"));
        lines.BindLong(1, Number(record.N));
        lines.BindLong(2, Number(oldNumber));
        lines.Execute();
    }
    transaction.Commit();
    return true;
}

// Template and lines go in one transaction, so no lines remain that a later template with the same
// number would take over.
void DeleteEntryTemplate(const QString& number, Database& db) {
    if (!IsEntryTemplateNumber(number)) return;
    platform::db::Transaction transaction(db);
    for (const char* sql : {"Delete From AutDir Where N=?", "Delete From AutCer Where N=?"}) {
        PreparedStatement remove(db, QString::fromLatin1(sql));
        remove.BindLong(1, Number(number));
        remove.Execute();
    }
    transaction.Commit();
}

// The copy keeps its number and fails when the target already has it. Source data is read in full
// before the target's transaction opens. The insert functions open transactions of their own
// inside it, so Transaction has to allow nesting.
bool CopyEntryTemplate(const QString& number, Database& target, Database& source) {
    EntryTemplateRecord record;
    if (LoadEntryTemplate(record, number, source).isEmpty()) return false;
    CEntryTemplateLineArray lines;
    LoadEntryTemplateLines(number, lines, source);
    // The template and its lines arrive together or not at all.
    platform::db::Transaction transaction(target);
    if (!InsertEntryTemplate(record, target)) return false;
    for (int i = 0; i < lines.GetSize(); ++i) InsertEntryTemplateLine(number, lines[i], target);
    transaction.Commit();
    return true;
}

// Returns 0 also when nothing matches or the array is empty, so 0 does not prove a match and the
// size must be checked before indexing. Numbers are compared as text: "07" does not find "7".
int FindEntryTemplateIndex(const QString& number, const CEntryTemplateArray& templates) {
    for (int i = 0; i < templates.GetSize(); ++i)
        if (templates[i].N == number) return i;
    return 0;
}

int LoadEntryTemplateLines(const QString& number, CEntryTemplateLineArray& lines, Database& db) {
    if (!IsEntryTemplateNumber(number)) return 0;
    PreparedStatement rows(db, QStringLiteral("Select RN,RTrim(MRY),Trim(KNO),F,Trim(FML),"
                                              "Trim(FMLNU) From AutCer Where N=? Order By RN"));
    rows.BindLong(1, Number(number));
    int count = 0;
    while (rows.Step()) {
        EntryTemplateLineRecord line;
        line.RN = QString::number(rows.GetLong(0));
        line.MRY = rows.GetText(1);
        line.KNO = rows.GetText(2);
        line.SetStoredF(rows.GetLong(3));
        line.FML = rows.GetText(4);
        line.FMLNU = rows.GetText(5);
        lines.Add(line);
        ++count;
    }
    return count;
}

int NextEntryTemplateLineNumber(const QString& number, Database& db) {
    if (!IsEntryTemplateNumber(number)) return 1;
    PreparedStatement next(
        db, QStringLiteral("Select iif(Count(*)>0,Max(RN),0) From AutCer Where N=?"));
    next.BindLong(1, Number(number));
    next.Step();
    return next.GetLong(0) + 1;
}

bool InsertEntryTemplateLine(const QString& number, const EntryTemplateLineRecord& line,
                             Database& db) {
    if (!IsEntryTemplateNumber(number) || !IsEntryTemplateNumber(line.RN)) return false;
    platform::db::Transaction transaction(db);
    PreparedStatement insert(
        db, QStringLiteral("Insert Into AutCer(N,RN,MRY,KNO,F,FML,FMLNU) Values(?,?,?,?,?,?,?)"));
    insert.BindLong(1, Number(number));
    insert.BindLong(2, Number(line.RN));
    BindLine(insert, 3, line);
    insert.Execute();
    // A line number must be unique only within its template; the same RN under another N does not
    // count.
    if (CountLines(db, number, line.RN) >= 2) return false;
    transaction.Commit();
    return true;
}

bool UpdateEntryTemplateLine(const QString& number, const QString& oldLine,
                             const EntryTemplateLineRecord& line, Database& db) {
    if (!IsEntryTemplateNumber(number) || !IsEntryTemplateNumber(oldLine) ||
        !IsEntryTemplateNumber(line.RN))
        return false;
    platform::db::Transaction transaction(db);
    PreparedStatement update(db, QStringLiteral("Update AutCer Set RN=?,MRY=?,KNO=?,F=?,FML=?,"
                                                "FMLNU=? Where N=? And RN=?"));
    update.BindLong(1, Number(line.RN));
    BindLine(update, 2, line);
    // Positions 2 to 6 were filled by BindLine, so the Where clause starts at 7. It needs the old
    // line number, as the new one is already bound at 1.
    update.BindLong(7, Number(number));
    update.BindLong(8, Number(oldLine));
    update.Execute();
    if (CountLines(db, number, line.RN) >= 2) return false;
    transaction.Commit();
    return true;
}

// The remaining lines keep their numbers; nothing is renumbered to close the gap.
void DeleteEntryTemplateLine(const QString& number, const QString& line, Database& db) {
    if (!IsEntryTemplateNumber(number) || !IsEntryTemplateNumber(line)) return;
    PreparedStatement remove(db, QStringLiteral("Delete From AutCer Where N=? And RN=?"));
    remove.BindLong(1, Number(number));
    remove.BindLong(2, Number(line));
    remove.Execute();
}

// The line keeps its number in the target template, so the copy is refused if that template
// already uses it.
bool CopyEntryTemplateLine(const QString& targetNumber, Database& target,
                           const QString& sourceNumber, const QString& line, Database& source) {
    if (!IsEntryTemplateNumber(sourceNumber) || !IsEntryTemplateNumber(line)) return false;
    EntryTemplateLineRecord record;
    {
        // The enclosing block ends this read before the insert, so no statement is open on the
        // source while the target, which may be the same database, is written.
        PreparedStatement row(source, QStringLiteral("Select RTrim(MRY),Trim(KNO),F,Trim(FML),"
                                                     "Trim(FMLNU) From AutCer Where N=? And RN=?"));
        row.BindLong(1, Number(sourceNumber));
        row.BindLong(2, Number(line));
        if (!row.Step()) return false;
        record.RN = QString::number(Number(line));
        record.MRY = row.GetText(0);
        record.KNO = row.GetText(1);
        record.SetStoredF(row.GetLong(2));
        record.FML = row.GetText(3);
        record.FMLNU = row.GetText(4);
    }
    return InsertEntryTemplateLine(targetNumber, record, target);
}

// As with templates, 0 stands for the first line and for no match alike.
int FindEntryTemplateLineIndex(const QString& line, const CEntryTemplateLineArray& lines) {
    for (int i = 0; i < lines.GetSize(); ++i)
        if (lines[i].RN == line) return i;
    return 0;
}
