/*
 * Keeps the report tables' structure as lists of SQL statements and runs a list inside one
 * transaction. GetReportTablesState looks for two marker tables to tell whether the creation list
 * or the upgrade list applies; the lists themselves check nothing, so the state must be asked
 * first. The default rows are a separate step that needs FMT1 to FMT3 to exist. The year-end copy
 * goes table by table with a key per table.
 */
#include "report/storage/ReportTables.h"

#include <QStringList>

#include "core/data/TableCopy.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

using platform::db::Database;

namespace {

// The tab characters belong to the statements as the tables were always created.
const char* const kCreateStatements[] = {
    "Create Table bbInfo(\tnNo Long,\tsNa Char(60),\tsCopyRight Char(10),\tsWritePsd Char(20),"
    "\tsReadPsd Char(20),\tnRowNum Long,\tnColNum Long)",
    "Create Index bbInfo On bbInfo(nNo)",
    "Create Table bbInfo1(\tnNo Long,\trectBound char(30),\trectStatic char(30),"
    "\tsizePaper char(12),\tbIsRowFirst Long,\tnScrFact Long,\tnLpFact Long)",
    "Create Index bbInfo1 On bbInfo1(nNo)",
    "Create Table bbInfo2(nNo Long,sFlg Char(1),sValue Char(20))",
    "Create Index bbInfo2 On bbInfo2(nNo,sFlg)",
    "Create Table bbInfo3(nNo Long,sFlg Char(1),nxy Long,nValue Long)",
    "Create Index bbInfo3 On bbInfo3(nNo,sFlg,nxy)",
    "Create Table bbInfo4(nNo Long,sFlg Char(1),nx Long,ny Long,sValue char(30))",
    "Create Index bbInfo4 On bbInfo4(nNo,sFlg,nx,ny)",
    "Create Table bbInfo5(nNo Long,sFlg Char(1),nx Long,ny Long,sValue char(250))",
    "Create Index bbInfo5 On bbInfo5(nNo,sFlg,nx,ny)",
    "Create Table bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))",
    "Create Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)",
    "Create Table bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))",
    "Create Index bbInfo7 On bbInfo7(nNo,sSubNo)",
    "Create Table FMT1(N1 Long,Na Char(100))",
    "Create Table FMT2(N1 Long,N2 Long,Na Char(100))",
    "Create Table FMT3(N1 Long,N2 Long,N3 Long,Na Char(100))",
    "Create Table SheetTab(N1 Long,N2 Long,Na Char(250),pth Char(250))",
};

// The order matters. The old bbInfo6 is parked in bbInfotmp, dropped, created with a text path and
// filled back, Left(nSubNo,15) turning the number 3 into the path '3'. The catalogue bbInfo7 comes
// after that, because its '月' rows are the distinct paths of the refilled bbInfo6; the rows with
// an empty path carry the report names from bbInfo.
const char* const kUpgradeStatements[] = {
    "Create Table bbInfotmp(nNo Long,nSubNo Long,nx Long,ny Long,sValue char(250))",
    "Insert Into bbInfotmp(nNo,nSubNo,nx,ny,sValue) Select nNo,nSubNo,nx,ny,sValue From bbInfo6",
    "Drop Table bbInfo6",
    "Create Table bbInfo6(nNo Long,sSubNo char(15),nx Long,ny Long,sValue char(250))",
    ("Insert Into bbInfo6(nNo,sSubNo,nx,ny,sValue) Select nNo,Left(nSubNo,15),nx,ny,sValue From "
     "bbInfotmp"),
    "Drop Table bbInfotmp",
    "Create Index bbInfo6 On bbInfo6(nNo,sSubNo,nx,ny)",
    "Create Table bbInfo7(nNo Long,sSubNo char(15),sNa Char(60),srptNo Char(20))",
    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select nNo,'',sNa,'' From bbInfo",
    "Insert Into bbInfo7(nNo,sSubNo,sNa,srptNo) Select distinct nNo,sSubNo,'月','' From bbInfo6",
    "Create Index bbInfo7 On bbInfo7(nNo,sSubNo)",
};

// N is deduced from the array, so a list can grow without a count to maintain. A statement that
// throws leaves before the commit.
template <size_t N>
void RunAll(Database& database, const char* const (&statements)[N]) {
    platform::db::Transaction transaction(database);
    // The upgrade list contains Chinese text, so the bytes have to be read as UTF-8.
    for (const char* statement : statements) database.Execute(QString::fromUtf8(statement));
    transaction.Commit();
}

}  // namespace

ReportTablesState GetReportTablesState(Database& database) {
    // bbInfo1 is tested first: without it the answer is Missing, whatever else the file holds.
    // Both statement lists create bbInfo7, so either one leads to Current.
    if (!FindTableDef(database, QStringLiteral("bbInfo1"))) return ReportTablesState::Missing;
    if (!FindTableDef(database, QStringLiteral("bbInfo7"))) return ReportTablesState::NeedsUpgrade;
    return ReportTablesState::Current;
}

void CreateReportTables(Database& database) {
    RunAll(database, kCreateStatements);
}

void UpgradeReportTables(Database& database) {
    RunAll(database, kUpgradeStatements);
}

// These are plain inserts into tables created without an index, so a second call would add the
// same rows again.
void InsertReportDefaultRows(Database& database, int year) {
    platform::db::Transaction transaction(database);
    database.Execute(QStringLiteral("Insert Into FMT1(N1,Na) Values(1,'年报表')"));
    database.Execute(QStringLiteral("Insert Into FMT1(N1,Na) Values(2,'月报表')"));
    database.Execute(QStringLiteral("Insert Into FMT2(N1,N2,Na) Values(1,1,'年度')"));
    database.Execute(QStringLiteral("Insert Into FMT2(N1,N2,Na) Values(2,1,'年度')"));
    database.Execute(QStringLiteral("Insert Into FMT2(N1,N2,Na) Values(2,2,'月份')"));
    // Both formats start with a year level: for 2024 the rows are (1,1,1,'2024') and
    // (2,1,1,'2024').
    for (int format = 1; format <= 2; ++format) {
        database.Execute(QStringLiteral("Insert Into FMT3(N1,N2,N3,Na) Values(%1,1,1,'%2')")
                             .arg(format)
                             .arg(year));
    }
    // Format 2 alone has a month level. The single argument fills both places of %1, so month 3
    // gives the row (2,2,3,'3').
    for (int month = 1; month <= 12; ++month) {
        database.Execute(
            QStringLiteral("Insert Into FMT3(N1,N2,N3,Na) Values(2,2,%1,'%1')").arg(month));
    }
    transaction.Commit();
}

int CopyReportTableGroup(int group, Database& source, Database& target) {
    struct TableKeys {
        const char* table;
        QStringList keys;
    };
    QList<TableKeys> tables;
    if (group == 0) {
        // A report has several page breaks of one kind: the break itself belongs to the key, or
        // only the first of them would reach the new year.
        tables = {{"bbInfo", {"nNo"}},
                  {"bbInfo1", {"nNo"}},
                  {"bbInfo2", {"nNo", "sFlg", "sValue"}},
                  {"bbInfo3", {"nNo", "sFlg", "nxy"}},
                  {"bbInfo4", {"nNo", "sFlg", "nx", "ny"}},
                  {"bbInfo5", {"nNo", "sFlg", "nx", "ny"}},
                  {"bbInfo7", {"nNo", "sSubNo"}}};
    } else if (group == 1) {
        tables = {{"FMT1", {"N1"}},
                  {"FMT2", {"N1", "N2"}},
                  {"FMT3", {"N1", "N2", "N3"}},
                  {"SheetTab", {"N1"}}};
    } else {
        return 0;
    }
    // A table that fails turns the result to 0 but does not end the loop, so after a 0 the other
    // tables of the group may still have been copied. No transaction is opened here to span them.
    int copied = 1;
    for (const TableKeys& entry : tables) {
        if (!CopyTableRows(source, target, QString::fromLatin1(entry.table), {}, entry.keys))
            copied = 0;
    }
    return copied;
}
