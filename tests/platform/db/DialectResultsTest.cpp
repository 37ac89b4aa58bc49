// Results of the system's SQL texts that differ between a plain SQLite reading and the dialect:
// texts taken out of a column by a function keep comparing as the column does, and numbers turned
// into texts read as the dialect writes them.
#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "tests/platform/db/TempDatabase.h"

namespace {

using platform::db::test::TempDatabase;

TEST(DialectResults, TextFunctionResultsCompareSortAndGroupAsTheirColumns) {
    TempDatabase t;
    t.Run({
        "CREATE TABLE CerDir(T CHAR(8),TT CHAR(2),CER CHAR(10))",
        "Insert Into CerDir(T,TT,CER) Values('20070105','01','收0001')",
        "Insert Into CerDir(T,TT,CER) Values('20070103','01','记0002')",
        "Insert Into CerDir(T,TT,CER) Values('20070102','01','记0001')",
        "Insert Into CerDir(T,TT,CER) Values('20070104','01','付0001')",
        "CREATE TABLE P1(KNO CHAR(25),Mry CHAR(60),OPNO CHAR(3),MY DOUBLE)",
        "Insert Into P1 Values('1001','年初余额','101',5)",
        "Insert Into P1 Values('1001','上年结转  ','102',7)",
        "Create Table QvTask(nTask Long,nThreadID Long,\t\tsT1 Char(14),sT2 Char(14),"
        "sComputer Char(240),sUser Char(240))",
        "Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(1,7,'a','b','PC','u')",
        "Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(2,7,'a','b','pc ','u')",
        "Insert into QvTask(nTask,nThreadID,sT1,sT2,sComputer,sUser) Values(3,7,'a','b','会计',"
        "'U')",
    });
    // GBK order: 付 (B8B6) < 记 (BCC7) < 收 (CAD5); by code point 付 < 收 < 记. And 上 (C9CF) is
    // above 年 (C4EA) in GBK, below it by code point.
    const struct {
        const char* sql;
        const char* rows;
    } cases[] = {
        // The month-end check walks the voucher words in order.
        {"Select Left(CER,1) From CerDir Where TT='01' Order By Left(CER,1)", "付;记;记;收"},
        // The account books' opening row takes the memo of the carried-forward balance.
        {"Select Max(RTrim(Mry)),Max(OPNO),Sum(MY*iif(1>0,1,0)),Sum(MY*iif(1<0,1,0)),\t\t"
         "Sum(MY),Count(*) From P1 Where KNO='1001'",
         "上年结转|102|12|0|12|2"},
        // The log counts computers without regard to case or trailing blanks.
        {"SELECT distinct RTrim(sComputer) From QvTask", "PC;会计"},
        {"Select Count(*) From (SELECT distinct RTrim(sComputer) From QvTask)", "2"},
        {"Select Min(LTrim(Mry)) From P1", "年初余额"},
        {"Select UCase(sUser),Count(*) From QvTask Group By UCase(sUser)", "U|3"},
        {"Select LCase(sComputer),Count(*) From QvTask Group By LCase(sComputer) Order By 1",
         "pc|2;会计|1"},
        {"Select Count(*) From QvTask Where Trim(sComputer)='PC'", "2"},
        {"Select Count(*) From QvTask Where Mid(sComputer,1)<'阿'", "2"},
        {"Select Count(*) From CerDir Where Right(CER,4)='0001' And Left(CER,1)>'记'", "1"},
        {"Select RTrim(CER) From CerDir Order By Mid(CER,1,1),Right(CER,4) Desc",
         "付0001;记0002;记0001;收0001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Rows(QString::fromUtf8(c.sql)), QString::fromUtf8(c.rows)) << c.sql;
}

TEST(DialectResults, ACategoryCodeChangeKeepsTheVoucherDigits) {
    TempDatabase t;
    t.Run({
        "CREATE TABLE CerDir(TT CHAR(2),CER CHAR(4),LY CHAR(1))",
        "Insert Into CerDir Values('03','A005','0')",
        "Insert Into CerDir Values('03','AB01','0')",
        "Insert Into CerDir Values('03','B001','0')",
        "Insert Into CerDir Values('03','a002','0')",
    });
    // The new code in front of what follows the old one; a lower-case number is another series.
    t.Run(
        {"Update CerDir Set CER='C'+Right(CER,Len(CER)-1) Where strcomp(Left(Trim(CER),1),'A',"
         "0)=0"});
    EXPECT_EQ(t.Rows("Select CER From CerDir Order By CER"), "a002;B001;C005;CB01");
    EXPECT_EQ(t.Rows("Select Count(*) From CerDir Where strcomp(Left(CER,1),'C',0)=0 And LY<>'0'"),
              "0");
}

TEST(DialectResults, WholeNumbersTurnIntoTextsWithoutDecimals) {
    TempDatabase t;
    t.Run({
        "CREATE TABLE CKDW(KNO CHAR(20),NA CHAR(40))",
        "Insert Into CKDW Values('001','东区')",
        "Insert Into CKDW Values('12','西区')",
        "Insert Into CKDW Values('2.50','南区')",
        "CREATE TABLE bbinfo7(nNo LONG,sSubNo CHAR(30),sNa CHAR(40),srptNo CHAR(30))",
        "CREATE TABLE Amounts(D DOUBLE, L LONG)",
        "Insert Into Amounts Values(20, 3)",
        "Insert Into Amounts Values(-0.5, -3)",
        "Insert Into Amounts Values(1e16, 0)",
    });
    // The report catalogue numbers one sub-table per unit, at the top level and under "1\".
    t.Run(
        {"Insert Into bbinfo7(nNo,sSubNo,sNa,srptNo) \t\t\tSelect 1,''+Rtrim(Mid(Val(KNO),1,"
         "15)),NA,'' From CKDW",
         "Insert Into bbinfo7(nNo,sSubNo,sNa,srptNo) \t\t\tSelect 2,'1\\'+Rtrim(Mid(Val(KNO),1,"
         "15)),NA,'' From CKDW"});
    EXPECT_EQ(t.Rows("Select nNo,sSubNo,sNa From bbinfo7 Order By nNo,sNa"),
              "1|1|东区;1|2.5|南区;1|12|西区;2|1\\1|东区;2|1\\2.5|南区;2|1\\12|西区");

    const struct {
        const char* sql;
        const char* rows;
    } cases[] = {
        // A real column read as text.
        {"Select D From Amounts", "20;-0.5;1E+16"},
        {"Select L From Amounts", "3;-3;0"},
        {"Select Int(-1.5), Int(2.5), Int(-3)", "-2|2|-3"},
        {"Select RTrim(Val('20')), Trim(D), LTrim(-2.0) From Amounts Where L=3", "20|20|-2"},
        {"Select Len(Val('20')), Left(D,2), InStr(D,'.') From Amounts Where L=3", "2|20|0"},
        {"Select Str(0.5), Str(-0.5), Str(0), Str(20.0), Str(-2.25)", " .5|-.5| 0| 20|-2.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.Rows(QString::fromUtf8(c.sql)), QString::fromUtf8(c.rows)) << c.sql;

    platform::db::Recordset rs(t.db(), "Select D From Amounts");
    EXPECT_EQ(rs.GetText("D"), "20");
    EXPECT_EQ(rs.GetDouble("D"), 20.0);
}

}  // namespace
