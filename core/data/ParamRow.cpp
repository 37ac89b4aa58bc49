/*
 * Reads and writes the rows of the parameter table SysCsTab, found by the numbers Cs and CsN and
 * in some calls also by CsNa. Reads go through two recordset helpers, writes are SQL texts run
 * directly on the database. Methods with a database argument let Target choose the database,
 * except WriteOrderedList, which uses only the one passed; the plain value getters use the
 * object's own. Inserts of several rows share one transaction.
 */
#include "core/data/ParamRow.h"

#include <charconv>
#include <cmath>

#include "core/data/QvDbset.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

namespace {

using platform::db::Database;
using platform::db::QuoteText;

// The number at the start of the text as "%lf" reads it: leading white space skipped, then an
// optional sign and a decimal number; 0 when there is none. Independent of the locale.
double LeadingNumber(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    const char* p = bytes.constData();
    const char* end = p + bytes.size();
    while (p < end && (*p == ' ' || (*p >= '\t' && *p <= '\r'))) ++p;
    // from_chars accepts a minus but no plus, so a plus is skipped here: "+12.5 kg" gives 12.5. In
    // "+-5" it stays, and the result is 0.
    if (p < end && *p == '+' && p + 1 < end && p[1] != '-') ++p;
    double value = 0;
    const auto result = std::from_chars(p, end, value);
    return result.ec == std::errc() ? value : 0;
}

QString Insert(int cs, int csN, const QString& csNa, const QString& csVal) {
    // Both texts go into one arg call, so a "%4" inside the first is not taken for the place of
    // the second.
    return QStringLiteral("Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(%1,%2,'%3','%4')")
        .arg(cs)
        .arg(csN)
        .arg(QuoteText(csNa), QuoteText(csVal));
}

// Appends to the rows and adds to the count; neither is reset here.
void ReadRows(Database& database, const QString& sql, CParamRowArray& rows, int& count) {
    QV_Dbset set(2, 0, 2, database);
    set.m_longNames[0] = QStringLiteral("Cs");
    set.m_longNames[1] = QStringLiteral("CsN");
    // The engine's names for the unnamed Rtrim columns, numbered by their place in the Select.
    // They must stay third and fourth there, or these names no longer fit.
    set.m_textNames[0] = QStringLiteral("Expr1002");
    set.m_textNames[1] = QStringLiteral("Expr1003");
    set.Open(sql);
    for (; !set.IsEOF(); set.MoveNext()) {
        CParamRow row;
        row.Set(set.m_longValues[0], set.m_longValues[1], set.m_textValues[0], set.m_textValues[1]);
        rows.Add(row);
        ++count;
    }
}

// The first text column "Expr1000" of every row.
CTextArray ReadValues(Database& database, const QString& sql) {
    CTextArray values;
    QV_Dbset set(0, 0, 1, database);
    set.m_textNames[0] = QStringLiteral("Expr1000");
    set.Open(sql);
    for (; !set.IsEOF(); set.MoveNext()) values.Add(set.m_textValues[0]);
    return values;
}

}  // namespace

void CParamRow::Set(int cs, int csN, const QString& csNa, const QString& csVal) {
    Cs = cs;
    CsN = csN;
    CsNa = csNa;
    CsVal = csVal;
}

void CParamRow::Clear() {
    Set(0, 0, QString(), QString());
}

// Copies the four values only; the database this object works on stays its own.
void CParamRow::CopyFrom(const CParamRow& other) {
    if (this != &other) Set(other.Cs, other.CsN, other.CsNa, other.CsVal);
}

QString CParamRow::GetValueText(int cs, int csN) const {
    if (!m_database) return {};
    const CTextArray values = ReadValues(
        *m_database, QStringLiteral("SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=%1 And CsN=%2")
                         .arg(cs)
                         .arg(csN));
    return values.GetAt(0);
}

// -1 stands for an empty text, including the case of no database; a text that does not start with
// a number gives 0.
double CParamRow::GetValueNumber(int cs, int csN) const {
    const QString text = GetValueText(cs, csN);
    return text.isEmpty() ? -1 : LeadingNumber(text);
}

int CParamRow::GetValueList(int cs, CTextArray& values) const {
    values.RemoveAll();
    // The length of list cs is itself a parameter, stored under Cs 5 with the list's number as
    // CsN. Without a database the number is -1, so the exit below also protects the use of the
    // pointer.
    const int count = int(std::trunc(GetValueNumber(5, cs)));
    if (count <= 0) return 0;
    const CTextArray stored = ReadValues(
        *m_database,
        QStringLiteral("SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=%1 Order By CsN").arg(cs));
    // The count decides, not the rows: a count of 3 with two stored values gives those two and one
    // placeholder, and stored values beyond the count are left out.
    for (int i = 0; i < count; ++i)
        values.Add(i < stored.GetSize() ? stored.GetAt(i) : QStringLiteral("未定义"));
    return count;
}

// Returns 1 when found, 0 when not and -1 without a database; in the last two cases the row is
// left cleared. If several rows match, the first is taken.
int CParamRow::ReadParam(int cs, int csN, CParamRow& row, Database* database) const {
    row.Clear();
    Database* db = Target(database);
    if (!db) return -1;
    CParamRowArray rows;
    int count = 0;
    ReadRows(*db,
             QStringLiteral("Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab Where Cs=%1 "
                            "And CsN=%2")
                 .arg(cs)
                 .arg(csN),
             rows, count);
    if (count == 0) return 0;
    row.CopyFrom(rows[0]);
    return 1;
}

QString CParamRow::GetValueByName(int cs, int csN, const QString& csNa, Database* database) const {
    Database* db = Target(database);
    if (!db) return NoDatabaseText();
    return ReadValues(*db, QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where Cs=%1 And "
                                          "CsN=%2 And CsNa='%3'")
                               .arg(cs)
                               .arg(csN)
                               .arg(QuoteText(csNa)))
        .GetAt(0);
}

// Appends to the array and returns the number added, or -1 without a database.
int CParamRow::ReadParams(int cs, CParamRowArray& rows, Database* database) const {
    Database* db = Target(database);
    if (!db) return -1;
    int count = 0;
    ReadRows(*db,
             QStringLiteral(
                 "Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab Where Cs=%1 Order By CsN")
                 .arg(cs),
             rows, count);
    return count;
}

// Changes every row with these two numbers, whatever its CsNa; without a database it does nothing.
void CParamRow::UpdateParamValue(int cs, int csN, const QString& value, Database* database) const {
    if (Database* db = Target(database))
        db->Execute(QStringLiteral("Update SysCsTab Set CsVal='%1' Where Cs=%2 And CsN=%3")
                        .arg(QuoteText(value), QString::number(cs), QString::number(csN)));
}

void CParamRow::DeleteParam(int cs, int csN, Database* database) const {
    if (Database* db = Target(database))
        db->Execute(QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2").arg(cs).arg(csN));
}

void CParamRow::InsertParam(CParamRow row, Database* database, int options) const {
    if (Database* db = Target(database))
        db->Execute(Insert(row.Cs, row.CsN, row.CsNa, row.CsVal), options);
}

void CParamRow::InsertParams(const CParamRowArray& rows, Database* database, int options) const {
    Database* db = Target(database);
    if (!db) return;
    // Commit is reached only after the last insert succeeds. The same database is passed on to
    // each insert, so that all of them run inside this transaction.
    platform::db::Transaction transaction(*db);
    for (int i = 0; i < rows.GetSize(); ++i) InsertParam(rows[i], db, options);
    transaction.Commit();
}

int CParamRow::ReadOrderedList(int cs, int csN, int listNo, CTextArray& texts,
                               Database* database) const {
    Database* db = Target(database);
    if (!db) return -1;
    const CTextArray values =
        ReadValues(*db, QStringLiteral("Select Rtrim(CsVal) From SysCsTab Where Cs=%1 And CsN=%2 "
                                       "And CsNa='%3' Order By CsVal")
                            .arg(cs)
                            .arg(csN)
                            .arg(listNo));
    texts.RemoveAll();
    // The first three characters are the position written by WriteOrderedList; they serve the
    // sorting and are cut off here. Without a database the caller's texts stay untouched.
    for (const QString& value : values.Texts()) texts.Add(value.mid(3));
    return texts.GetSize();
}

// Adds rows without removing an earlier list, so replacing one needs DeleteOrderedList first.
void CParamRow::WriteOrderedList(int cs, int csN, int listNo, const CTextArray& texts,
                                 Database* database) const {
    if (!database) return;
    platform::db::Transaction transaction(*database);
    // The position is padded with blanks to three characters ("  2", " 10"), so that sorting as
    // text keeps the numeric order. This holds for positions up to 999.
    for (int i = 0; i < texts.GetSize(); ++i)
        database->Execute(Insert(cs, csN, QString::number(listNo),
                                 QStringLiteral("%1").arg(i, 3) + texts.GetAt(i)));
    transaction.Commit();
}

// The list number is compared as text, the form in which it was stored in CsNa.
void CParamRow::DeleteOrderedList(int cs, int csN, int listNo, Database* database) const {
    if (Database* db = Target(database))
        db->Execute(QStringLiteral("Delete From SysCsTab Where Cs=%1 And CsN=%2 And CsNa='%3'")
                        .arg(cs)
                        .arg(csN)
                        .arg(listNo));
}

int CParamRowArray::Add(const CParamRow& row) {
    m_rows.append(row);
    return int(m_rows.size()) - 1;
}

void CParamRowArray::SetAtGrow(int index, const CParamRow& row) {
    if (index < 0) return;
    // Grows the array as needed: setting index 5 in an array of two gives six rows, with default
    // rows at 2 to 4.
    if (index >= m_rows.size()) m_rows.resize(index + 1);
    m_rows[index] = row;
}
