// The ledger's tables: a new database gets all of them, older layouts are brought up to date step
// by step (each step all or nothing), a current file is left untouched, and the operator fill-in
// reaches rows whose operator column is still NULL, and every opening row whatever its blank
// number.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "ledger/schema/LedgerSchema.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/io/MessageCodes.h"
#include "tests/support/MessageRecorder.h"

using platform::db::Database;

namespace {

// The ledger's tables as a file of the oldest layout had them: no operator, project, unit or
// entry-type columns.
const char* const kOldestLayout[] = {
    "CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
    "CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),FZN CHAR(10),"
    "DL CHAR(1),DLF LONG,DLW LONG)",
    "CREATE TABLE P0(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,"
    "NU DOUBLE,MK CHAR(1),TT CHAR(2))",
    "CREATE TABLE CERDIR(T CHAR(8),CER CHAR(4),OPP CHAR(3),OPN CHAR(3),PN LONG,LY CHAR(1),"
    "MK CHAR(1),TT CHAR(2))",
    "CREATE TABLE AUTDIR(N LONG,NA CHAR(40))",
    "CREATE TABLE CERCLS(CNO CHAR(2),NA CHAR(20))",
};

// Each test starts from a new, empty year file in its own temporary folder. It builds a layout
// there, runs CreateLedgerTables on it, and reads the outcome from the file's tables, from the
// recorded messages and from Changes().
class LedgerSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here also keeps the test body from running. Without a folder, dir.path()
        // is empty and the database would be created at the root of the file system.
        ASSERT_TRUE(dir.isValid());
        db = Database::Create(Path());
    }
    QString Path() const { return dir.path() + QStringLiteral("/2007.kvd"); }
    void Run(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) db->Execute(QString::fromUtf8(sql));
    }
    void MakeOldestLayout() {
        for (const char* sql : kOldestLayout) db->Execute(QString::fromUtf8(sql));
    }
    // The table is looked up first, so a missing table gives false without asking for its columns.
    // Callers write names in other cases than the tables do (CkDw for CKDW, Prg for PRG), so both
    // lookups have to ignore case.
    bool Has(const char* table, const char* column) {
        return FindTableDef(*db, QString::fromLatin1(table)) &&
               FindTableField(*db, QString::fromLatin1(table), QString::fromLatin1(column));
    }
    QString Text(const QString& sql) { return QuerySingleText(*db, sql); }
    qint32 Count(const QString& sql) { return QuerySingleLong(*db, sql); }
    // A number that changes with every change of the file's schema or rows.
    std::pair<int, int> Changes() {
        // Two counters are needed: schema_version moves when a table, column or index changes,
        // while sqlite3_total_changes counts rows inserted, updated or deleted. The second also
        // counts an update that writes the value already there. It belongs to the connection, so
        // compare two results only while the same db stays open.
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db->Handle(), "PRAGMA schema_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int schema = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return {schema, sqlite3_total_changes(db->Handle())};
    }

    // Members are destroyed in reverse order, so db closes its file before dir deletes the folder.
    // Where open files can't be deleted, the other order would leave the folder behind.
    QTemporaryDir dir;
    std::unique_ptr<Database> db;
    MessageRecorder messages;
};

TEST_F(LedgerSchemaTest, NewDatabaseGetsEveryTableInOrderWithoutAMessage) {
    CreateLedgerTables(*db);
    // The comparison includes the order of the names. OPR is not among them: tests that need
    // operators create that table themselves.
    EXPECT_EQ(db->TableNames(),
              (QStringList{"PzMakerKno", "PzMakerLink", "AST", "SUBT", "P0", "Flxz", "PRG", "CKDW",
                           "PM", "CERCLS", "AUTDIR", "AUTCER", "CERDIR", "WBT", "WBR"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Columns the later layouts added are there from the start.
    EXPECT_TRUE(Has("P0", "OPNO") && Has("P0", "LY") && Has("P0", "bz") && Has("PM", "NU") &&
                Has("CKDW", "Path") && Has("Flxz", "Use1") && Has("SUBT", "DW"));
    // Widths are counted in GBK bytes: a 30-byte account name holds 15 Chinese characters.
    db->Execute(
        QStringLiteral("Insert Into SUBT(KNO,NA) Values('1001','一二三四五六七八九十一二三四五')"));
    // Sixteen characters take 32 GBK bytes, two more than CHAR(30) holds. The account number
    // differs from the row above, so a repeated number can't be what causes the refusal.
    EXPECT_THROW(db->Execute(QStringLiteral(
                     "Insert Into SUBT(KNO,NA) Values('1002','一二三四五六七八九十一二三四五六')")),
                 platform::db::DbException);
}

TEST_F(LedgerSchemaTest, CurrentFileExecutesNothingAndShowsNothing) {
    CreateLedgerTables(*db);
    // The baseline is taken after the first call has built everything, so only what the second
    // call does can move it.
    const auto before = Changes();
    CreateLedgerTables(*db);
    EXPECT_EQ(Changes(), before);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(LedgerSchemaTest, OldestLayoutPassesThroughEveryStepOnceAndKeepsItsRows) {
    MakeOldestLayout();
    // The operators go in out of order (103 before 102), so taking the first row instead of the
    // smallest number would show. The voucher's preparer is 103 and the smallest operator is 102,
    // which keeps the two fill-in rules apart.
    Run({"Insert Into OPR Values('101','管理员','')", "Insert Into OPR Values('103','乙','')",
         "Insert Into OPR Values('102','甲','')",
         "Insert Into CERDIR(T,CER,OPP,TT,MK) Values('20070305','0001','103','03','0')",
         "Insert Into P0(T,CER,RN,KNO,F,MY,TT,MK) Values('20070101','',0,'1001',1,5,'01','4')",
         "Insert Into P0(T,CER,RN,KNO,F,MY,TT,MK) Values('20070305','0001',1,'1001',1,7,'03','0')",
         "Insert Into P0(T,CER,RN,KNO,F,MY,TT,MK) Values('20070305','0001',2,'5001',-1,7,'03','0')",
         "Insert Into AUTDIR(N,NA) Values(1,'提现')"});
    CreateLedgerTables(*db);
    // The oldest layout has no PM or CKDW, so they are created with NU and Path already in them.
    // The messages about quantities and unit paths, which appear when such tables exist without
    // those columns, therefore stay away.
    EXPECT_EQ(messages.Texts(),
              (QStringList{"该年度数据需要升级！", "该年度数据需要升级：支持分项目、单位核算！",
                           "该年度数据需要升级：支持分录类型定义！"}));
    for (const auto& message : messages.All()) {
        EXPECT_EQ(message.icon, platform::io::MB_ICONINFORMATION);
        EXPECT_EQ(message.buttons, platform::io::MB_OK);
    }
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0")), 3);
    // The freshly added operator column held NULL: the opening row gets the smallest operator
    // other than 101, the voucher lines their voucher's preparer.
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(Opno) From P0 Where CER=''")),
              QStringLiteral("102"));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where CER='0001' And Opno='103'")), 2);
    // All three lines count, the opening row included: the step marks rows that were there before
    // the columns were added.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where LY='0' And bz='0'")), 3);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(bz) From AUTDIR")), QStringLiteral("0"));
    EXPECT_TRUE(Has("SUBT", "K0") && Has("PM", "NU") && Has("CKDW", "Path") &&
                Has("Flxz", "Use0") && Has("Prg", "UN"));
    // WBT and WBR are the single-entry ledger's business on this path.
    EXPECT_FALSE(FindTableDef(*db, QStringLiteral("WBT")));
    EXPECT_FALSE(FindTableDef(*db, QStringLiteral("WBR")));

    messages.Clear();
    // The second run must also find no operator left to fill in, since even an update that changes
    // no value would raise the row counter.
    const auto before = Changes();
    CreateLedgerTables(*db);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(Changes(), before);
}

// The balances table sums a year of lines by account from an index that holds every column it
// reads: new files have it, older files get it on their next open, silently, rows unchanged.
TEST_F(LedgerSchemaTest, EntryLinesGetTheIndexTheBalancesTableReads) {
    // Returns SQLite's plan for the query as one text, with the steps joined by semicolons. Column
    // 3 of each row holds the readable description. The query itself isn't run, so this works on
    // an empty P0 too.
    const auto plan = [this] {
        QStringList steps;
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db->Handle(),
                           "EXPLAIN QUERY PLAN SELECT KNO,SUM(F*MY),SUM(F*NU) FROM P0 WHERE "
                           "T<='20071231' AND MK='4' AND CER<>'' GROUP BY KNO",
                           -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            steps << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)));
        sqlite3_finalize(statement);
        return steps.join(u';');
    };
    CreateLedgerTables(*db);
    // SQLite says COVERING only when the index alone answers the query. If P03 lost one of T, MK,
    // CER, KNO, F, MY or NU, the plan would have to go to the table rows and the word would
    // disappear.
    EXPECT_TRUE(plan().contains("COVERING INDEX P03")) << plan().toStdString();

    // Dropping the index turns the file into one from before it existed. The line is inserted
    // while the index is missing, so the next call has to build it over existing rows.
    db->Execute(QStringLiteral("DROP INDEX P03"));
    Run(
        {"Insert Into P0(T,CER,RN,KNO,F,MY,NU,TT,MK) Values('20070305','0001',1,'1001',1,7,0,"
         "'03','4')"});
    messages.Clear();
    CreateLedgerTables(*db);
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(plan().contains("COVERING INDEX P03")) << plan().toStdString();
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0")), 1);
}

// A step that fails half-way (here the statement that marks the new columns) leaves nothing of
// itself behind; the next open finds the step's mark missing and runs all of it.
TEST_F(LedgerSchemaTest, StepInterruptedHalfWayIsRepeatedWholeOnTheNextOpen) {
    MakeOldestLayout();
    // The opening row is essential: the trigger below fires once per updated row, so with an empty
    // P0 the step would succeed.
    Run({"Insert Into OPR Values('102','甲','')",
         "Insert Into P0(T,CER,RN,KNO,F,MY,TT,MK) Values('20070101','',0,'1001',1,5,'01','4')"});
    // P0 has no LY column yet, and SQLite still accepts a trigger naming it. Adding the column
    // passes; the first update that sets LY on a row aborts. The operator step before it doesn't
    // touch LY and completes.
    sqlite3_exec(db->Handle(),
                 "CREATE TRIGGER refuse BEFORE UPDATE OF LY ON P0 BEGIN SELECT "
                 "RAISE(ABORT,'disk full'); END",
                 nullptr, nullptr, nullptr);
    EXPECT_THROW(CreateLedgerTables(*db), platform::db::DbException);
    EXPECT_FALSE(FindTableDef(*db, QStringLiteral("PRG")));
    EXPECT_FALSE(Has("P0", "LY"));
    EXPECT_TRUE(Has("P0", "Opno"));  // the step before stays done

    sqlite3_exec(db->Handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    // The connection is closed before the file is opened again, so the second attempt starts from
    // what was really stored.
    db.reset();
    db = Database::Open(Path());
    messages.Clear();
    CreateLedgerTables(*db);
    // The general upgrade message of the operator step is missing here because that step was
    // committed in the first attempt.
    EXPECT_EQ(messages.Texts(), (QStringList{"该年度数据需要升级：支持分项目、单位核算！",
                                             "该年度数据需要升级：支持分录类型定义！"}));
    for (const char* column : {"LY", "bz"}) EXPECT_TRUE(Has("P0", column)) << column;
    EXPECT_TRUE(Has("CERDIR", "bz") && Has("AUTDIR", "bz") && Has("SUBT", "K1") && Has("PM", "JC"));
    // A voucher line can now be written with every column the store fills in.
    db->Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                       "Values('20070102','0001',1,'1001',1,1,0,'0','01','102','0','0')"));
    // The opening row dates from before the failure, and its mark shows that the repeated step
    // also updated existing rows, not just the columns.
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(LY) From P0 Where CER=''")), QStringLiteral("0"));
}

TEST_F(LedgerSchemaTest, PartialLayoutsGetOnlyTheirMissingSteps) {
    struct Case {
        const char* name;
        // Statements that take a current file back to the partial layout. An empty
        // expectedMessages means the missing part is added silently.
        std::vector<const char*> setup;
        QStringList expectedMessages;
    };
    const std::vector<Case> cases = {
        {"projects without quantities or unit paths",
         {"DROP TABLE PM",
          "CREATE TABLE PM(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),KNO0 CHAR(16),"
          "KNO1 CHAR(16),DW CHAR(4),F LONG,MY DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY "
          "CHAR(1),bz CHAR(1),JC CHAR(1))",
          "DROP TABLE PRG", "CREATE TABLE PRG(KNO CHAR(16),Na CHAR(40))", "DROP TABLE CKDW",
          "CREATE TABLE CKDW(KNO CHAR(4),Na CHAR(40))"},
         {"该年度数据需要升级：支持分项目的数量核算！",
          "该年度数据需要升级：支持单位的账套位置！"}},
        {"no entry types", {"DROP TABLE Flxz"}, {"该年度数据需要升级：支持分录类型定义！"}},
        {"entry types without usage",
         {"DROP TABLE Flxz",
          "CREATE TABLE Flxz(KNO CHAR(4),NA CHAR(250),KNOj CHAR(250),KNOd CHAR(250))",
          "Insert Into Flxz(KNO,NA) Values('01','收款')"},
         {}},
        {"no currencies", {"DROP TABLE WBT", "DROP TABLE WBR"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file must be closed before it is removed and created anew; otherwise the tables
        // dropped for one case would carry over into the next.
        db.reset();
        QFile::remove(Path());
        db = Database::Create(Path());
        CreateLedgerTables(*db);
        for (const char* sql : c.setup) db->Execute(QString::fromUtf8(sql));
        messages.Clear();
        CreateLedgerTables(*db);
        EXPECT_EQ(messages.Texts(), c.expectedMessages);
        EXPECT_TRUE(Has("PM", "NU") && Has("Prg", "UN") && Has("CkDw", "Path") &&
                    Has("Flxz", "Use0") && Has("Flxz", "Use1"));
        // The row '01' was inserted before Use0 and Use1 existed and must end up with '1' in both.
        // The Is Null tests are needed because in SQL Null<>'1' is not true, so an unfilled row
        // would go uncounted.
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From Flxz Where Use0<>'1' Or Use1<>'1' "
                                       "Or Use0 Is Null Or Use1 Is Null")),
                  0);
        // Dropped currency tables are not created again in an otherwise current file. The name is
        // wrapped in std::string so that the text is compared, not the pointers.
        EXPECT_EQ(FindTableDef(*db, QStringLiteral("WBT")), std::string(c.name) != "no currencies");
    }
}

TEST_F(LedgerSchemaTest, OperatorFillInNeedsAnOperatorOtherThanTheAdministrator) {
    CreateLedgerTables(*db);
    Run({"CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
         "Insert Into OPR Values('101','管理员','')",
         "Insert Into P0(T,CER,RN,KNO,TT,MK) Values('20070101','',0,'1001','01','4')",
         "CREATE TABLE PX(T CHAR(8),OPNO CHAR(3))", "Insert Into PX(T) Values('20070101')"});
    // With 101 as the only operator there is nobody to assign, so both fill-ins leave the rows
    // NULL.
    FillMissingVoucherOperators(*db);
    FillMissingLineOperators(*db);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where Opno Is Null")), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From PX Where Opno Is Null")), 1);

    // 105 is inserted before 104, and 104 must win. PX is not one of the tables CreateLedgerTables
    // makes, yet its rows are filled because it has an OPNO column.
    Run({"Insert Into OPR Values('105','丙','')", "Insert Into OPR Values('104','丁','')"});
    FillMissingLineOperators(*db);
    EXPECT_EQ(Text(QStringLiteral("Select RTrim(Opno) From PX")), QStringLiteral("104"));
}

TEST_F(LedgerSchemaTest, EveryOpeningRowTakesTheFirstOperatorAndAVoucherLineItsPreparer) {
    CreateLedgerTables(*db);
    for (const char* sql :
         {"CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
          "Insert Into OPR Values('101','管理员','')", "Insert Into OPR Values('104','丁','')",
          "Insert Into OPR Values('103','丙','')",
          "Insert Into CERDIR(T,CER,OPP,TT,MK) Values('20070305','0001','105','03','0')"})
        db->Execute(QString::fromUtf8(sql));
    // cer and opno are pieces of SQL, quotes included, put into the insert as they stand; this
    // lets a row hold Null, an empty text or blanks. filled is the operator expected afterwards,
    // without trailing blanks.
    struct Row {
        int rn;
        const char* cer;
        const char* opno;
        const char* filled;
    };
    // Row 2 shows that four blanks count as no number and an empty operator as missing. Row 4
    // keeps its 102. Row 5 takes 105 from the header of voucher 0001 although their dates differ.
    // Row 6 finds no header, stays without an operator and reads back as empty text.
    const Row rows[] = {
        {1, "''", "Null", "103"},     {2, "'    '", "''", "103"},
        {3, "Null", "Null", "103"},   {4, "''", "'102'", "102"},
        {5, "'0001'", "Null", "105"}, {6, "'0002'", "Null", ""},  // a line without a voucher header
    };
    for (const Row& row : rows)
        db->Execute(QStringLiteral("Insert Into P0(T,CER,RN,KNO,TT,MK,OPNO) "
                                   "Values('20070101',%1,%2,'1001','03','4',%3)")
                        .arg(QLatin1String(row.cer))
                        .arg(row.rn)
                        .arg(QLatin1String(row.opno)));
    FillMissingVoucherOperators(*db);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rn);
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(Opno) From P0 Where RN=%1").arg(row.rn)),
                  QString::fromLatin1(row.filled));
    }
}

}  // namespace
