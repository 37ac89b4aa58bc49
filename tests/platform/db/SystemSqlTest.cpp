// The system's own SQL texts, as its subsystems write them, run against tables created with the
// system's own statements.
#include <gtest/gtest.h>

#include "platform/db/DbException.h"
#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

// GoogleTest builds a new fixture for each test and calls SetUp before its body. Both the file and
// its rows are therefore fresh each time, and a test may delete or rename rows without disturbing
// another.
class SystemSql : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: tables come before their indexes and rows. SYSCSTAB and PWR have
        // indexes named like their tables, so the fixture itself already depends on the renaming.
        // The rows are chosen for the sums further down. For account 1001 with MK '4' the signed
        // amounts are 100.25 and -0.25, which gives 100. Adding 7 and the 3 of 1001-01 gives 110.
        // CER is once empty and once four blanks, to show that the two compare alike.
        t.Run({
            "CREATE TABLE SYSCSTAB(CS LONG,CSN LONG,\t\t\tCSNA CHAR(200),CSVAL CHAR(200))",
            "CREATE Index SYSCSTAB On SysCsTab(CS)",
            "CREATE TABLE OPR(OPNO CHAR(3),NA CHAR(8),PSD CHAR(10))",
            "CREATE TABLE PWR(OPNO CHAR(3),PWR CHAR(4))",
            "CREATE INDEX PWR ON PWR(OPNO)",
            "Create Table QvLog(nTask Long,\t\tsOp Char(20),sT Char(14),nTaskID Long,sNote "
            "Char(240))",
            "Create Table QvTask(nTask Long,nThreadID Long,\t\tsT1 Char(14),sT2 Char(14),"
            "sComputer Char(240),sUser Char(240))",
            "CREATE TABLE P0(KNO CHAR(25),CER CHAR(4),TT CHAR(2),F LONG,MY DOUBLE,MK CHAR(1))",
            "CREATE INDEX P01 ON P0(KNO,TT)",
            "CREATE TABLE SUBT(KNO CHAR(25),NA CHAR(30),CLAS LONG)",
            "CREATE TABLE CerCls(CNO CHAR(10))",
            "CREATE TABLE bbInfo7(nNo LONG,sSubNo CHAR(30))",
            "Insert Into SysCsTab(Cs,CsN,CsNa,CsVal) Values(0,0,'日志开关','1  ')",
            "Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,1,'一月起始日','20070101')",
            "Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,2,'二月起始日','20070201')",
            "Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,13,'十二月结束日','20071231')",
            "Insert Into SysCsTab(Cs,CsN,CsNA,CsVal) Values(9002,1,'12','列表设置')",
            "INSERT INTO OPR(OPNO,NA,PSD) VALUES('101','管理员','')",
            "INSERT INTO OPR(OPNO,NA,PSD) VALUES('102','×××','')",
            "INSERT INTO OPR(OPNO,NA,PSD) VALUES('11','张三','x')",
            "INSERT INTO PWR(OPNO,PWR) VALUES('101','0001')",
            "Insert Into QvLog(nTask,sOp,sT,nTaskID,sNote) Values(1,'A','20070101080000',1,'n1')",
            "Insert Into QvLog(nTask,sOp,sT,nTaskID,sNote) Values(1,'B','20070101080000',2,'n2')",
            "Insert Into QvLog(nTask,sOp,sT,nTaskID,sNote) Values(1,'C','20070101070000',3,'n3')",
            "Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(1,7,'a','b','PC1',"
            "'u')",
            "Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(2,7,'a','b','PC1',"
            "'u')",
            "Insert Into P0 Values('1001','','01',1,100.25,'4')",
            "Insert Into P0 Values('1001','0001','02',-1,0.25,'4')",
            "Insert Into P0 Values('1001','0002','02',1,7,'0')",
            "Insert Into P0 Values('1001-01','    ','01',1,3,'4')",
            "Insert Into SUBT Values('1001','现金',1)",
            "Insert Into SUBT Values('1001-01','人民币',1)",
            "Insert Into SUBT Values('1001-02','美元',1)",
            "Insert Into SUBT Values('1001-10-02','其他',1)",
            "Insert Into SUBT Values('1002','银行存款',1)",
            "Insert Into CerCls Values('1-')",
            "Insert Into CerCls Values('2-')",
            "Insert Into bbInfo7 Values(1,'1')",
            "Insert Into bbInfo7 Values(1,'2')",
            "Insert Into bbInfo7 Values(1,'2\\1')",
        });
    }

    // Owns the database file and its folder for the length of one test.
    test::TempDatabase t;
};

// A query and the flat text its result must give.
struct Case {
    const char* sql;
    // An empty string can mean no row at all or one row with an empty text, since both join to
    // nothing. "!" means that the query was refused.
    const char* rows;  // as TempDatabase::Rows gives them
};

TEST_F(SystemSql, QueriesReadWhatTheSystemExpects) {
    // Some results need tracing. For '1001-10-02', Mid from 6 gives '10-02' and Val reads 10 from
    // it, the highest of the three subaccounts. To cut the same code after its second level, Instr
    // finds the hyphen at 3, so Left takes 5+3-1 = 7 characters: '1001-10'. '1001-01' has no
    // second hyphen and adds the length 2 instead, again 7. In bbInfo7 the pattern '*\*' excludes
    // '2\1', which leaves 1 and 2, so the next number is 3. Ordering by VAL puts operator 11
    // before 101, which text order would not.
    const Case cases[] = {
        {"SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=0 And CsN=0", "1"},
        {"SELECT Rtrim(CsVal) FROM SysCsTab Where Cs=1 And CsN=1", ""},
        {"Select Cs,CsN,Rtrim(CsNa),Rtrim(CsVal) From SysCsTab Where Cs=4 And CsN=13",
         "4|13|十二月结束日|20071231"},
        {"Select Count(*) From SysCsTab Where CS=4 And Len(RTrim(CsVal))=8", "3"},
        {"Select Count(*) From SysCsTab Where CS=4 And Trim(CsVal)<='20070131'", "1"},
        {"Select Val(CsNA),RTrim(CsVal) From SysCsTab Where Cs=9002 And CsN=1", "12|列表设置"},
        {"Select iif(Count(*)>0,Max(CsN),0) From SysCsTab Where Cs=9005", "0"},
        {"Select iif(Count(*)>0,sum(f*my),0) From P0 Where KNO='1001' And Mk='4' ", "100"},
        {"Select iif(Count(*)>0,sum(f*my),0) From P0 Where KNO='9999' And Mk='4' ", "0"},
        {"Select iif(Count(*)>0,Max(val(Mid(Trim(KNO),6))),0) From SUBT Where KNO Like "
         "'1001-*'",
         "10"},
        {"select trim(na),trim(psd) from opr where opno='101'", "管理员|"},
        {"SELECT RTRIM(OPNO),RTRIM(NA) FROM OPR ORDER BY VAL(OPNO)", "11|张三;101|管理员;102|×××"},
        {"SELECT RTrim(Na),RTrim(Psd) FROM Opr Where RTrim(OPNO)='102'", "×××|"},
        {"Select Count(*) From PWR Where TRIM(OPNO)='101'", "1"},
        {"SELECT RTrim(sOp),RTrim(sT),RTrim(sNote),nTaskID From QvLog \t\tWhere nTask = 1 Order "
         "By sT,-1*nTaskID",
         "C|20070101070000|n3|3;B|20070101080000|n2|2;A|20070101080000|n1|1"},
        {"SELECT distinct RTrim(sComputer) From QvTask", "PC1"},
        {"SELECT Max(nTask) FROM QvTask", "2"},
        {"SELECT val(nTask) FROM QvTask Where nThreadID=7 And sT1='a' Order By nTask", "1;2"},
        // CER is fixed-width: empty and four blanks are the same value in every comparison.
        {"Select Count(*) From P0 Where KNO='1001' And strcomp(CER,'    ',0)=0", "1"},
        {"Select Count(*) From P0 Where (Cer='' Or Cer=NULL)", "2"},
        {"Select Count(*) From P0 Where Cer<>'' And Cer<>NULL", "2"},
        {"Select Count(*),0.5*Sum((1+F)*MY*ABS(iif(CER='',0,1))),Sum(F*MY) From P0 Where KNO "
         "Like '1001*'",
         "4|7|110"},
        {"Select KNO,NA From SUBT Where KNO Like '1001-*' Order By KNO",
         "1001-01|人民币;1001-02|美元;1001-10-02|其他"},
        {"Select Count(*) From SUBT Where KNO Like '1001' Or KNO Like '1001-*'", "4"},
        {"Select Count(*) From Subt Where Trim(KNO)='1001' or Trim(KNO) Like '1001-*'", "4"},
        {"Select Count(*) From CerCls Where '1-05' Like Trim(CNo)+'*'", "1"},
        // Voucher numbering: the highest number and the run of numbers of a month.
        {"Select iif(Count(*)>0,Max(Val(Right(CER,4))),0) From P0 Where TT='02' And Cer Like '*'",
         "2"},
        {"Select iif(Count(*)>0,Max(Val(Right(CER,3))),0) From P0 Where TT='05' And Cer Like 'A*'",
         "0"},
        {"Select Val(Right(CER,4)) From P0 Where TT='02' And Cer Like '*' Order By CER", "1;2"},
        {"SELECT RTrim(CNo) FROM CerCls Where '2-07' Like Trim(CNo)+'*' Order By CNo", "2-"},
        {"Select RTrim(Left(KNO,5+Iif(Instr(MId(KNO,6),'-')>0,Instr(MId(KNO,6),'-')-1,"
         "Len(MId(KNO,6))))) From SUBT Where KNO Like '1001-*' Order By KNO",
         "1001-01;1001-02;1001-10"},
        {"Select Count(*) From SUBT Where strcomp(LEFT(KNO,4),'1001',0)=0", "4"},
        {"Select 1+iif(Count(*)>0,max(val(sSubNo)),0) \t\t\t\tFrom bbInfo7 Where nNo=1 And "
         "sSubNo<>'' And sSubNo not Like '*\\*'",
         "3"},
        {"Select Count(*) From bbinfo7 Where nNo=1 And sSubNo Like '2\\*'", "1"},
        {"Select Max(Len(RTrim(KNO))) From SUBT Order By KNO", "10"},
        {"Select Max(val(Rtrim(Mid(KNO,1,InStr(1,KNO,'-',0)-1)))) From SUBT Where KNO Like "
         "'*-*'",
         "1001"},
        // What the engine refuses reaches the caller.
        {"Select Count(*) From NoSuchTable", "!"},
        {"Select NoSuchColumn From SUBT", "!"},
        {"Select Count(*) From SUBT Where KNO Like '[1'", "!"},
        {"Select Mid(KNO,0) From SUBT", "!"},
        {"Select Count(* From SUBT", "!"},
        {"Select Count(*) From SUBT; Delete From SUBT", "!"},
        {"", "!"},
    };
    // The cases share one database, so the expected results hold only while the queries leave the
    // rows alone. The SQL is printed with a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(t.Rows(QString::fromUtf8(c.sql)), QString::fromUtf8(c.rows)) << c.sql;
}

TEST_F(SystemSql, ChangesRunAsWritten) {
    Database& db = t.db();
    // Mid from 5 takes what follows the four-character code: '1001-01' gives '-01' and becomes
    // '2001-01', while '1001' itself gives an empty rest and becomes '2001'. If "+" were left to
    // add numbers here, the codes would be lost.
    db.Execute("Update SUBT Set KNO='2001'+Mid(KNO,5) Where KNO='1001' Or KNO Like '1001-*'");
    // Account 1001 and its three subaccounts; 1002 does not match.
    EXPECT_EQ(db.RecordsAffected(), 4);
    EXPECT_EQ(t.Rows("Select KNO From SUBT Order By KNO"), "1002;2001;2001-01;2001-02;2001-10-02");

    // "= NULL" in a Set list assigns; in a condition it compares.
    db.Execute("Update OPR Set PSD=NULL Where OPNO='102'");
    // Just the row set above is found. Operator 101 has an empty password, which is not NULL.
    EXPECT_EQ(t.Rows("Select RTrim(OPNO) From OPR Where PSD=NULL"), "102");
    // Operators 101 and 11 remain, the first with an empty text.
    EXPECT_EQ(t.Rows("Select Count(*) From OPR Where PSD<>NULL"), "2");

    db.Execute("Delete From SysCsTab Where CS=4");
    // The two month starts and the year end; the settings under 0 and 9002 stay.
    EXPECT_EQ(db.RecordsAffected(), 3);
    db.Execute("Insert Into SysCsTab(CS,CSN,CSNA,CSVAL) Values(4,13,'十二月结束日','20081231')");
    // A single row shows that the old year end was replaced and not joined by a second one.
    EXPECT_EQ(t.Rows("Select CSN,RTrim(CsNa),RTrim(CsVal) From SysCsTab Where CS=4 Order By CSN"),
              "13|十二月结束日|20081231");

    // Same-named indexes are created and dropped under the name the system gives them.
    db.Execute(
        "CREATE TABLE QVVAR(nSoft Long,nNo Long,SVAR CHAR(10),SEXP CHAR(200),SNOTE "
        "CHAR(60),NTYPE LONG)");
    // The index has the name of its table, which SQLite does not accept as written. Create and
    // drop must therefore arrive at the same changed name.
    db.Execute("Create Index QVVAR On QVVAR(nSoft,nNo)");
    db.Execute("DROP INDEX QVVAR ON QVVAR");
    // Succeeds only if the drop above really removed the index.
    db.Execute("Create Index QVVAR On QVVAR(nSoft,nNo)");
    // The name is taken again by now, and a different column list does not make it a new index.
    EXPECT_THROW(db.Execute("Create Index QVVAR On QVVAR(nSoft)"), DbException);
    // Execute is for statements without a result, so a query that returns rows is an error here,
    // although Recordset would read it.
    EXPECT_THROW(db.Execute("Select * From SUBT"), DbException);
}

// The business data file's catalogues carry a changed code into the documents by text "+".
TEST_F(SystemSql, BusinessCodeChangesRunAsWritten) {
    Database& db = t.db();
    // The rows hold the near misses: '11' begins with 1 but is no child of 1, and one document
    // with FNO '1' has another YW.
    t.Run({"CREATE TABLE P3(YW CHAR(1),FNO CHAR(14),KNO CHAR(14))",
           "Insert Into P3(YW,FNO,KNO) Values('0','1','1-2')",
           "Insert Into P3(YW,FNO,KNO) Values('0','1-3-12','11')",
           "Insert Into P3(YW,FNO,KNO) Values('1','1','1')",
           "Insert Into P3(YW,FNO,KNO) Values('0','11','1-10-3')"});
    // '1' becomes '5' and '1-3-12' becomes '5-3-12'. The parentheses are needed because And binds
    // tighter than Or; without them the row with YW '1' would be changed as well.
    db.Execute("Update P3 Set FNO='5'+Mid(FNO,2) Where (FNO='1' Or FNO Like '1-*') And YW='0'");
    EXPECT_EQ(db.RecordsAffected(), 2);
    // The new code may be longer than the old one. Mid starts after the old code, which has one
    // character, so '1-10-3' becomes '7-4-10-3'. There is no condition on YW, so the row with '1'
    // is changed too, which makes three.
    db.Execute("Update P3 Set KNO='7-4'+Mid(KNO,2) Where KNO='1' Or KNO Like '1-*'");
    EXPECT_EQ(db.RecordsAffected(), 3);
    // FNO sorts as text, which puts '11' before '5'.
    EXPECT_EQ(t.Rows("Select YW,RTrim(FNO),RTrim(KNO) From P3 Order By YW,FNO"),
              "0|11|7-4-10-3;0|5|7-4-2;0|5-3-12|11;1|1|7-4");
}

}  // namespace
