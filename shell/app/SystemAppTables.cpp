// The common tables and default rows of every year data file, and the copy of the common tables
// into a derived one.

#include "core/data/TableCopy.h"
#include "core/months/BusinessMonths.h"
#include "core/text/TextArray.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "shell/app/PrintStyleTables.h"
#include "shell/app/QvDataType.h"
#include "shell/app/SystemApp.h"
#include "shell/login/FormatLevel.h"

using platform::db::Database;

// Runs the fixed list of statements first, then the print tables, then the tables of each module
// in m_dataTypes. None of the listed statements tests for an existing table, so the list is for a
// file that does not have these tables yet. Rows come separately from InsertDefaultRows, which
// needs these tables.
void CSystemApp::CreateDataFileTables(Database& database) {
    // The order matters: an index on SYSCSTAB, PWR or QVVAR comes after the statement that creates
    // its table.
    static const char16_t* const statements[] = {
        u"CREATE TABLE SYSTAB(NA CHAR(40),KJ CHAR(8),\t\tAN CHAR(10),PY LONG,MM LONG,JT CHAR(3),"
        u"T1 CHAR(8),T13 CHAR(8))",
        u"CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\tCSNA CHAR(200),CSVAL CHAR(200))",
        u"CREATE Index SYSCSTAB On SysCsTab(CS)",
        u"CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
        u"CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))",
        u"CREATE INDEX PWR ON PWR(OPNO)",
        u"CREATE TABLE QvFormList(nFlag Long,nForm Long,\t\tsFna Char(200),nOpen Long,nTopNum "
        u"Long)",
        u"CREATE TABLE QvFormFormula(nFlag Long,nForm Long,\t\tnCol Long,nType Long,nFact "
        u"Long,nLess Long,nMore Long,\t\tsFormula Char(200))",
        u"CREATE TABLE QvFormTopWord(nFlag Long,nForm Long,\t\tnCol1 Long,nRow1 Long,nCol2 "
        u"Long,nRow2 Long,sWords Char(100))",
        u"CREATE TABLE QvFormHeadNote(nFlag Long,nForm Long,bIsTail Long,\t\tnRow "
        u"Long,nColPecent Long,bIsUse Long,bIsSystem Long,sNote Char(20),sWords Char(200))",
        u"CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE "
        u"CHAR(60),NTYPE LONG)",
        u"Create Index QVVAR On QVVAR(nSoft,nNo)",
    };
    for (const char16_t* statement : statements) database.Execute(QString::fromUtf16(statement));
    CreatePrintPageTables(database);
    CreatePrintFontTable(database);
    for (CQvDataType* dataType : m_dataTypes) dataType->CreateTables(database);
}

// All default rows, those of the modules included, go in under one transaction. Commit is the last
// statement, so an exception in any insert leaves the function before anything is committed.
void CSystemApp::InsertDefaultRows(Database& database, int year) {
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("INSERT INTO SYSTAB(NA,KJ,PY,MM,JT,T1,T13) \t\tVALUES("
                                    "'××单位','×××',%1,0,'031','×××','')")
                         .arg(year));
    database.Execute(QStringLiteral("INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','')"));
    database.Execute(QStringLiteral("INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','×××','')"));
    database.Execute(QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('101','0001')"));
    // The administrator holds only the system right; operator 102 every other one.
    CTextArray codes;
    CTextArray names;
    GetRightList(codes, names);
    // GetRightList fills both arrays, but only the codes are used here. With codes 0001, 0002 and
    // 0003, operator 102 gets two rows, 0002 and 0003; 0001 is passed over because it went to
    // operator 101 above.
    for (int i = 0; i < codes.GetSize(); ++i)
        if (codes.GetAt(i) != u"0001")
            database.Execute(
                QStringLiteral("INSERT INTO PWR(OPNO,PWR) VALUES('102','%1')").arg(codes.GetAt(i)));
    InsertDefaultBusinessMonths(database, year);
    // A new file is of this program's format level, so that its first login does not offer to
    // upgrade it as a file of an older program.
    WriteFormatLevel(database, FormatWriterText(m_productName, m_versionText));
    for (CQvDataType* dataType : m_dataTypes) dataType->InsertDefaultRows(database, year);
    transaction.Commit();
}

// SYSTAB is not in the list, so this function does not carry over the row with the unit and the
// year. The result covers the listed tables only; what the modules copy does not change it.
bool CSystemApp::CopyCommonTables(Database& source, Database& destination) {
    static const char* const tables[] = {
        "OPR",           "PWR",           "QVFONT",         "QVPAGESET", "FIELDWIDTH", "QvFormList",
        "QvFormFormula", "QvFormTopWord", "QvFormHeadNote", "SysCsTab",  "QVVAR"};
    bool copied = true;
    // The copy stands to the left of && on purpose: it runs for each table even after an earlier
    // one failed. With the operands exchanged, the first failure would skip all the remaining
    // tables, as && stops at a false left side.
    for (const char* table : tables)
        copied = CopyTableRows(source, destination, QString::fromLatin1(table)) == 1 && copied;
    for (CQvDataType* dataType : m_dataTypes) dataType->CopyModuleTables(source, destination);
    return copied;
}
