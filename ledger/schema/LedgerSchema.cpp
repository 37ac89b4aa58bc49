/*
 * Creates the tables of a year data file or adds what an older one lacks, deciding by the tables,
 * columns and index present rather than by a stored version number. CreateLedgerTables is the
 * entry: it sees to a few independent tables first, then takes a missing SUBT to mean a file
 * without a ledger and creates everything, or else hands the file to Upgrade. Both ways share the
 * helpers for project tables, entry types and the balance index, so the definitions stay in one
 * place. The operator fill-ins give values to rows that a newly added column left empty.
 */
#include "ledger/schema/LedgerSchema.h"

#include <QStringList>

#include "core/data/LineStatus.h"
#include "core/data/SchemaSteps.h"
#include "core/data/SingleQueries.h"
#include "core/system/MessageSink.h"
#include "ledger/generator/PendingVoucherLinks.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::Database;

namespace {

// PRG, CKDW and PM come as a group: Upgrade takes a missing PRG to mean that all three are
// missing, so a table added here later needs a test of its own there. No transaction is opened
// here; both callers already hold one.
void CreateProjectTables(Database& database) {
    RunSchemaStatements(
        database,
        {u"CREATE TABLE PRG(KNO CHAR(16),Na CHAR(40),UN CHAR(10))", u"CREATE INDEX PRG ON PRG(KNO)",
         u"CREATE TABLE CKDW(KNO CHAR(4),Na CHAR(40),Path CHAR(255))",
         u"CREATE INDEX CKDW ON CKDW(KNO)",
         u"CREATE TABLE PM(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),"
         u"KNO0 CHAR(16),KNO1 CHAR(16),DW CHAR(4),F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),"
         u"TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1),JC CHAR(1))",
         u"CREATE INDEX PM ON PM(TT,CER)", u"CREATE INDEX PM0 ON PM(KNO)",
         u"CREATE INDEX PM1 ON PM(KNO0)", u"CREATE INDEX PM2 ON PM(KNO1)",
         u"CREATE INDEX PM3 ON PM(DW)"});
}

// The balances and turnover table sums every line of a year by account, and a book sums its
// account's opening rows and months: an index that holds every column they read spares them a
// row lookup per line.
void CreateBalanceIndex(Database& database) {
    RunSchemaStatements(database, {u"CREATE INDEX P03 ON P0(KNO,T,TT,CER,MK,F,MY,NU)"});
}

// Looks in SQLite's own catalogue for the literal name. It must match the name in
// CreateBalanceIndex: if only one of the two were changed, each open would issue the CREATE INDEX
// again.
bool HasBalanceIndex(Database& database) {
    return QuerySingleLong(database, QStringLiteral("Select Count(*) From sqlite_master Where "
                                                    "type='index' And name='P03'")) > 0;
}

void CreateEntryTypes(Database& database) {
    RunSchemaStatements(
        database, {u"CREATE TABLE Flxz(KNO CHAR(4),NA CHAR(250),KNOj CHAR(250),KNOd CHAR(250),"
                   u"Use0 CHAR(1),Use1 CHAR(1))"});
}

void Inform(const char16_t* text) {
    ShowMessage(QString::fromUtf16(text), QString(), platform::io::MB_OK,
                platform::io::MB_ICONINFORMATION);
}

// One upgrade step: the message first (a modal box does not sit inside an open transaction),
// then all of the step's statements or none of them.
template <typename Step>
void RunStep(Database& database, const char16_t* message, Step step) {
    // A null message marks a step that runs without telling the user.
    if (message) Inform(message);
    platform::db::Transaction transaction(database);
    step();
    // Reached only when the step returns normally; an exception on the way leaves the transaction
    // uncommitted.
    transaction.Commit();
}

// One transaction spans all the tables because CreateLedgerTables recognises a ledger by SUBT
// alone. If a run broke off with only SUBT stored, the next open would go to Upgrade, which
// creates neither P0 nor CERDIR.
void CreateAllTables(Database& database) {
    platform::db::Transaction transaction(database);
    RunSchemaStatements(
        database, {u"CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
                   u"FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))",
                   u"CREATE INDEX SUBT ON SUBT(KNO)", u"CREATE INDEX SUBT1 ON SUBT(CLAS,KNO)",
                   u"CREATE TABLE P0(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),"
                   u"F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),"
                   u"bz CHAR(1))",
                   u"CREATE INDEX P0 ON P0(TT,CER)", u"CREATE INDEX P01 ON P0(KNO,T)",
                   u"CREATE INDEX P02 ON P0(KNO,TT)"});
    // The index names columns of P0, so this has to follow the statements that create the table.
    CreateBalanceIndex(database);
    CreateEntryTypes(database);
    CreateProjectTables(database);
    RunSchemaStatements(
        database,
        {u"CREATE TABLE CERCLS(CNO CHAR(2),NA CHAR(20))",
         u"CREATE TABLE AUTDIR(N LONG,NA CHAR(40),bz CHAR(1))",
         u"CREATE TABLE AUTCER(N LONG,RN LONG,MRY CHAR(40),KNO CHAR(200),F LONG,FML CHAR(250),"
         u"FMLNU CHAR(250))",
         u"CREATE TABLE CERDIR(T CHAR(8),CER CHAR(4),OPP CHAR(3),OPN CHAR(3),PN LONG,LY CHAR(1),"
         u"MK CHAR(1),TT CHAR(2),bz CHAR(1))",
         u"CREATE INDEX CERDIR ON CERDIR(T,CER)", u"CREATE INDEX CERDIR1 ON CERDIR(TT,CER)"});
    // The engine layer sees new tables at once: the file needs no reopening here.
    CreateCurrencyTables(database);
    transaction.Commit();
}

// Each step is guarded by a test for what it adds, so a file of any age takes just the steps it
// lacks. The balance index can come first because none of its columns is among those added to P0
// further down (Opno, LY, bz).
void Upgrade(Database& database) {
    if (!HasBalanceIndex(database))
        RunStep(database, nullptr, [&] { CreateBalanceIndex(database); });

    if (!HasSchemaColumn(database, "P0", "Opno"))
        RunStep(database, u"该年度数据需要升级！", [&] {
            AddTextColumn(database, "P0", "Opno", 3);
            // The fill-in opens a Transaction of its own inside the one RunStep holds, so this
            // step relies on transactions being nestable. It also has to follow the line above,
            // since it writes the new column.
            FillMissingVoucherOperators(database);
        });

    if (!HasSchemaTable(database, "PRG")) {
        RunStep(database, u"该年度数据需要升级：支持分项目、单位核算！", [&] {
            CreateProjectTables(database);
            AddTextColumn(database, "P0", "LY", 1);
            AddTextColumn(database, "P0", "bz", 1);
            AddTextColumn(database, "CerDir", "bz", 1);
            AddTextColumn(database, "AutDir", "bz", 1);
            // A freshly added column may hold NULL, which no ordinary SQL comparison matches; the
            // updates give the old rows definite values in the same step.
            RunSchemaStatements(database,
                                {u"Update P0 Set LY='0',bz='0'", u"Update CerDir Set bz='0'",
                                 u"Update AUTDIR Set bz='0'"});
            AddTextColumn(database, "SUBT", "K0", 1);
            AddTextColumn(database, "SUBT", "K1", 1);
            AddTextColumn(database, "SUBT", "DW", 1);
            RunSchemaStatements(database, {u"Update SUBT Set K0='',K1='',DW=''"});
        });
    } else {
        // Only a file that already had PRG gets here, as CreateProjectTables makes PM with NU, PRG
        // with UN and CKDW with Path from the start. NU answers for UN too: one step adds both or
        // neither, so a single test is enough.
        if (!HasSchemaColumn(database, "PM", "NU"))
            RunStep(database, u"该年度数据需要升级：支持分项目的数量核算！", [&] {
                AddDoubleColumn(database, "PM", "NU");
                RunSchemaStatements(database, {u"Update PM Set NU=0"});
                AddTextColumn(database, "Prg", "UN", 10);
                RunSchemaStatements(database, {u"Update Prg Set UN=''"});
            });
        if (!HasSchemaColumn(database, "CKDW", "Path"))
            RunStep(database, u"该年度数据需要升级：支持单位的账套位置！", [&] {
                AddTextColumn(database, "CkDw", "Path", 255);
                RunSchemaStatements(database, {u"Update CkDw Set Path=''"});
            });
    }

    if (!HasSchemaTable(database, "Flxz")) {
        RunStep(database, u"该年度数据需要升级：支持分录类型定义！",
                [&] { CreateEntryTypes(database); });
    } else if (!HasSchemaColumn(database, "Flxz", "Use0")) {
        // Use0 answers for Use1 as well, since they are added together. Entry types already stored
        // get '1' in both.
        RunStep(database, nullptr, [&] {
            AddTextColumn(database, "Flxz", "Use0", 1);
            AddTextColumn(database, "Flxz", "Use1", 1);
            RunSchemaStatements(database, {u"Update Flxz Set Use0='1',Use1='1'"});
        });
    }
}

// The smallest operator number other than the administrator's; empty when there is none.
QString FirstOperator(Database& database) {
    // Min over no rows is NULL; the count turns that case into the empty text that both fill-ins
    // test for.
    return QuerySingleText(
               database,
               QStringLiteral("Select iif(Count(*)>0,Min(OPNO),'') From OPR Where OPNO<>'101'"))
        .trimmed();
}

}  // namespace

void CreateLedgerTables(Database& database) {
    if (!HasSchemaTable(database, "PzMakerKno"))
        RunSchemaStatements(database,
                            {u"CREATE TABLE PzMakerKno(Fn Long,Rn Long,ZWNO Char(25),FNO1 CHAR(25),"
                             u"FNO2 CHAR(25),FNO3 CHAR(25),FNO4 CHAR(25),FNO5 CHAR(25))"});
    CreatePendingVoucherLinkTable(database);
    if (!HasSchemaTable(database, "AST")) {
        // The test above looks for the table only, so a table stored without its index would never
        // get one later. The transaction keeps the two together.
        platform::db::Transaction transaction(database);
        RunSchemaStatements(
            database, {u"CREATE TABLE AST(KNO Char(25),ggtz Char(60),cfdd Char(60),sybm Char(30),"
                       u"uy Double,nu Double,dw Char(10),mmy Double,Amy Double,zy Double,"
                       u"MO Char(25),ZO Char(25),BT Char(6),K Char(1),gb Char(10),bz Char(250),"
                       u"zt Double,my Double)",
                       u"CREATE INDEX AST ON AST(KNO)"});
        transaction.Commit();
    }
    if (!HasSchemaTable(database, "SUBT")) {
        CreateAllTables(database);
        // A ledger just created already has everything that Upgrade tests for.
        return;
    }
    Upgrade(database);
}

// Each table is tested by itself, so this can run on a file that holds one of them, both or
// neither. The index on WBR is created only along with its table.
void CreateCurrencyTables(Database& database) {
    if (!HasSchemaTable(database, "WBT"))
        RunSchemaStatements(database, {u"CREATE TABLE WBT(WNO CHAR(4),NA CHAR(10),HO CHAR(25))"});
    if (!HasSchemaTable(database, "WBR"))
        RunSchemaStatements(database,
                            {u"CREATE TABLE WBR(WNO CHAR(4),T CHAR(8),MY1 DOUBLE,MY2 DOUBLE)",
                             u"CREATE INDEX WBR ON WBR(WNO,T)"});
}

void FillMissingVoucherOperators(Database& database) {
    const QString op = FirstOperator(database);
    // Leaves before the voucher lines too, although their preparers come from the headers and not
    // from this operator.
    if (op.isEmpty()) return;
    const QString quoted = platform::db::QuoteText(op);
    platform::db::Transaction transaction(database);
    database.Execute(
        QStringLiteral("Update P0 Set Opno='%1' Where %2 And (Opno='' Or Opno Is Null)")
            .arg(quoted, OpeningRowSql()));
    struct Voucher {
        QString month, number, preparer;
    };
    std::vector<Voucher> vouchers;
    {
        // The headers are copied into memory and the recordset's scope ends before the first
        // update, so no query is still open while P0 is being written.
        platform::db::Recordset headers(
            database, QStringLiteral("Select Rtrim(TT),Rtrim(CER),Rtrim(OPP) From CerDir"));
        for (; !headers.IsEOF(); headers.MoveNext())
            vouchers.push_back({headers.GetText(0), headers.GetText(1), headers.GetText(2)});
    }
    // Lines are matched by month and number alone, so an operator a line already holds is replaced
    // by the header's preparer, unlike in the opening rows above. The three values go into one arg
    // call, which keeps a "%2" inside a value from being taken for a placeholder.
    for (const Voucher& voucher : vouchers)
        database.Execute(QStringLiteral("Update P0 Set Opno='%1' Where TT='%2' And CER='%3'")
                             .arg(platform::db::QuoteText(voucher.preparer),
                                  platform::db::QuoteText(voucher.month),
                                  platform::db::QuoteText(voucher.number)));
    transaction.Commit();
}

void FillMissingLineOperators(Database& database) {
    const QString op = FirstOperator(database);
    if (op.isEmpty()) return;
    // A single statement takes effect wholly or not at all, so no Transaction is needed as in the
    // voucher fill-in.
    database.Execute(QStringLiteral("Update PX Set Opno='%1' Where (Opno='' Or Opno Is Null)")
                         .arg(platform::db::QuoteText(op)));
}
