// The single-entry tables: a file without them gets them (and the currency tables only when
// missing), older layouts are brought up to date step by step (each step all or nothing), a
// current file is left untouched; the business-month guard and the year-end carry-forward of the
// single-entry data type.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <memory>

#include "core/data/SingleQueries.h"
#include "core/data/TableCopy.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "single/schema/XmSchema.h"
#include "tests/single/support/SingleFixture.h"

using platform::db::Database;

namespace {

class XmSchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        NewFile(QStringLiteral("2007.kvd"));
    }
    void NewFile(const QString& name) {
        db.reset();
        path = dir.path() + u'/' + name;
        db = Database::Create(path);
        db->Execute(QStringLiteral("CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))"));
        db->Execute(QStringLiteral("Insert Into OPR Values('101','管理员','')"));
    }
    QString Path() const { return path; }
    void Run(std::initializer_list<const char*> statements) {
        for (const char* sql : statements) db->Execute(QString::fromUtf8(sql));
    }
    // The oldest layout: PX without its operator, LY and bz columns, XM without K0, K1, DW.
    void MakeOldLayout(bool withOperator) {
        Run(
            {"CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
             "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG)",
             "Insert Into XM(KNO,NA,CLAS) Values('1001','现金',1)"});
        db->Execute(
            QStringLiteral("CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),"
                           "KNO CHAR(25),F LONG,MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2)%1)")
                .arg(withOperator ? QStringLiteral(",OPNO CHAR(3)") : QString()));
        Run(
            {"Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT) "
             "Values('20070101','',0,'1001',1,5,0,'4','01')",
             "Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT) "
             "Values('20070105','0',1,'1001',1,7,0,'4','01')"});
    }
    bool Has(const char* table, const char* column) {
        return FindTableField(*db, QString::fromLatin1(table), QString::fromLatin1(column));
    }
    std::pair<int, int> Changes() {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db->Handle(), "PRAGMA schema_version", -1, &statement, nullptr);
        sqlite3_step(statement);
        const int schema = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return {schema, sqlite3_total_changes(db->Handle())};
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<Database> db;
    platform::app::ScriptedMessages messages;
};

TEST_F(XmSchemaTest, FileWithoutTheTablesGetsThemAndTheirIndexesAndThenIsLeftAlone) {
    Run({"CREATE TABLE WBT(WNO CHAR(4),NA CHAR(10),HO CHAR(25))",
         "Insert Into WBT Values('0001','美元','')"});
    CreateSingleEntryTables(*db);
    EXPECT_EQ(db->TableNames(), (QStringList{"OPR", "WBT", "XM", "PX", "PXWD", "WBR"}));
    EXPECT_EQ(QuerySingleText(*db, QStringLiteral("Select RTrim(NA) From WBT")),
              QStringLiteral("美元"));
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From sqlite_master Where "
                                                  "type='index' And tbl_name In ('XM','PX')")),
              5);
    for (const char* column : {"KNO", "RN", "T", "MRY", "F", "MY", "NU", "CER", "YCER"})
        EXPECT_TRUE(Has("PXWD", column)) << column;
    for (const char* column : {"OPNO", "LY", "bz"}) EXPECT_TRUE(Has("PX", column)) << column;
    EXPECT_TRUE(Has("XM", "DW"));

    const auto before = Changes();
    CreateSingleEntryTables(*db);
    EXPECT_EQ(Changes(), before);
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(XmSchemaTest, NewOperatorColumnGoesToTheFirstOperatorOtherThanTheAdministrator) {
    const struct {
        std::vector<const char*> operators;
        const char* owner;
    } cases[] = {{{"105", "103"}, "103"}, {{}, ""}};
    for (const auto& c : cases) {
        NewFile(QString::fromLatin1(c.owner) + QStringLiteral("x.kvd"));
        for (const char* op : c.operators)
            db->Execute(QStringLiteral("Insert Into OPR Values('%1','员','')").arg(op));
        MakeOldLayout(false);
        CreateSingleEntryTables(*db);
        EXPECT_EQ(TableText(*db, QStringLiteral("Select RN,OPNO,LY,bz From PX Order By RN")),
                  QStringLiteral("0|%1|0|0;1|%1|0|0").arg(QLatin1String(c.owner)))
            << c.owner;
        EXPECT_EQ(TableText(*db, QStringLiteral("Select KNO,K0,K1,DW From XM")), "1001|||");
        // The table of the items carried from the year before comes with the upgrade, empty.
        EXPECT_EQ(TableText(*db, QStringLiteral("Select Count(*) From PXWD")), "0");
    }
}

// A step that fails half-way (here the statement that marks the new LY column) leaves nothing
// of itself; the next open finds LY missing and runs the whole step, so that every later PX
// insert, which names LY and bz, works.
TEST_F(XmSchemaTest, StepInterruptedHalfWayIsRepeatedWholeOnTheNextOpen) {
    MakeOldLayout(true);
    sqlite3_exec(db->Handle(),
                 "CREATE TRIGGER refuse BEFORE UPDATE OF LY ON PX BEGIN SELECT "
                 "RAISE(ABORT,'disk full'); END",
                 nullptr, nullptr, nullptr);
    EXPECT_THROW(CreateSingleEntryTables(*db), platform::db::DbException);
    EXPECT_FALSE(Has("PX", "LY"));
    EXPECT_FALSE(Has("PX", "bz"));

    sqlite3_exec(db->Handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    db.reset();
    db = Database::Open(Path());
    CreateSingleEntryTables(*db);
    for (const char* column : {"LY", "bz"}) EXPECT_TRUE(Has("PX", column)) << column;
    for (const char* column : {"K0", "K1", "DW"}) EXPECT_TRUE(Has("XM", column)) << column;
    db->Execute(
        QStringLiteral("Insert Into PX(T,CER,RN,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                       "Values('20070102','0',2,'1001',1,1,0,'4','01','101','0','0')"));
    EXPECT_EQ(TableText(*db, QStringLiteral("Select Count(*) From PX Where LY='0'")), "3");
}

class XmDataTypeTest : public SingleFixture {};

TEST_F(XmDataTypeTest, MovingTheStartOfMonthOneReDatesOpeningRowsUnlessEntriesLieBetween) {
    AddAccount("1001");
    AddRow("1001", "20070101", "", 1, 5);
    AddRow("1001", "20070101", "    ", 1, 6);
    AddRow("1001", "20070120", "0", 1, 7);
    EXPECT_TRUE(Single().CanChangePeriodDates(1, "20070110", "20070101"));
    Single().ChangePeriodDates(1, "20070110", "20070101");
    EXPECT_EQ(Rows("Select T,MY From PX Order By MY"), "20070110|5;20070110|6;20070120|7");
    EXPECT_TRUE(messages.Texts().isEmpty());

    EXPECT_FALSE(Single().CanChangePeriodDates(1, "20070125", "20070110"));
    EXPECT_EQ(messages.Texts(), QStringList{"在修改的范围内已有单式账账簿记录，修改失败!"});
    Single().ChangePeriodDates(2, "20070205", "20070201");
    EXPECT_EQ(Rows("Select T,MY From PX Order By MY"), "20070110|5;20070110|6;20070120|7");

    CTextArray tables, columns;
    Single().GetKeyReferences("OPR", tables, columns);
    Single().GetKeyReferences("SUBT", tables, columns);
    EXPECT_EQ(tables.GetSize(), 1);
    EXPECT_EQ(tables.GetAt(0) + columns.GetAt(0), QStringLiteral("PXopno"));
}

TEST_F(XmDataTypeTest, CarryForwardOfTheBalancesWritesOneRowPerAccountWithoutSubAccounts) {
    CLongArray numbers;
    CTextArray names, tables;
    Single().GetTableGroups(numbers, names, tables);
    ASSERT_EQ(numbers.GetSize(), 4);
    EXPECT_EQ(names.GetAt(2) + tables.GetAt(2) + names.GetAt(3) + tables.GetAt(3),
              QStringLiteral("单式账科目XM单式账账簿余额PX"));

    for (const char* code : {"1001", "1002", "1003", "1004"}) AddAccount(QString::fromLatin1(code));
    AddRow("1001", "20070101", "", 1, 100);
    AddRow("1001", "20070301", "0", -1, 30);
    AddRow("1001", "20070302", "1", 1, 1000);  // recorded by the bank only: does not count
    AddRow("1002", "20070301", "2", 1, 20, 4);
    AddRow("1003", "20070301", "2", 1, 20);  // a parent in the new year
    AddRow("1004", "20070301", "0", 1, 20);
    AddRow("1004", "20070302", "0", -1, 20);  // sums to zero

    const QString next = app.Folder() + QStringLiteral("/2008.kvd");
    MakeYearFile(app, next, 2008);
    auto target = Database::Open(next);
    for (const char* code : {"1001", "1002", "1003", "1003-1", "1004"})
        target->Execute(QStringLiteral("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                                       "Values('%1','名',1,'0','0','','0',0,0)")
                            .arg(QLatin1String(code)));
    target->Execute(
        QStringLiteral("Insert Into PX(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,LY,bz) "
                       "Values('20080101','',0,'年初','1004',1,9,0,'4','01','101','0',"
                       "'0')"));
    const QString rows =
        QStringLiteral("Select KNO,T,TT,CER,RN,MRY,OPNO,F,MY,NU,MK,LY,bz From PX Order By KNO");
    const QString carried =
        QStringLiteral("Select KNO,RN,T,F,MY,CER,YCER From PXWD Order By KNO,RN");
    // The group is whole or absent: an open item the new year refuses takes the balances back.
    target->Execute(QStringLiteral(
        "CREATE TRIGGER StopPxwd BEFORE INSERT ON PXWD BEGIN SELECT RAISE(ABORT,'stop'); END"));
    const QString untouched = TableText(*target, rows);
    EXPECT_ANY_THROW(Single().CopyTableGroup(0, 1, Db(), *target, nullptr));
    EXPECT_EQ(TableText(*target, rows), untouched);
    target->Execute(QStringLiteral("DROP TRIGGER StopPxwd"));

    for (int run = 0; run < 2; ++run) Single().CopyTableGroup(0, 1, Db(), *target, nullptr);
    EXPECT_EQ(TableText(*target, rows),
              "1001|20080101|01||0|上年结转||1|70|0|4|0|0;"
              "1002|20080101|01||0|上年结转||1|20|4|4|0|0");
    // 1001 was reconciled (the bank's row): its open items go with it, once however often the
    // group runs; 1002 has none open, 1003 is a parent now and 1004 was never reconciled.
    EXPECT_EQ(TableText(*target, carried), "1001|1|20070301|-1|30|0|0;1001|2|20070302|1|1000|1|1");
}

}  // namespace
