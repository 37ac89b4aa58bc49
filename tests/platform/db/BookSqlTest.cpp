// The account books' selects, as the book queries fill them in, run against the entry tables
// the ledger creates: opening rows (empty, four-blank and NULL voucher numbers), unreviewed
// lines, sub-accounts and grandchildren.
#include <gtest/gtest.h>

#include <ostream>

#include "tests/platform/db/TempDatabase.h"

using namespace platform::db;

namespace {

// The code of an entry's sub-account one level below 1002 or 5501.
const char kChild[] =
    "RTrim(Left(KNO,5+Iif(Instr(MId(KNO,6),'-')>0,Instr(MId(KNO,6),'-')-1,Len(MId(KNO,6)))))";

// Each case runs one select and compares its whole result as text. The statements use the books'
// own dialect: * and ? are wildcards, =NULL finds NULL, and a voucher number of blanks equals an
// empty one. F gives the side of an entry, 1 for debit and -1 for credit, so F*MY sums to a
// balance.
TEST(BookSql, SelectsOfTheBooksReadWhatTheBooksExpect) {
    test::TempDatabase t;
    t.Run({
        "CREATE TABLE P0(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,"
        "NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))",
        "CREATE INDEX P0 ON P0(TT,CER)",
        "CREATE INDEX P01 ON P0(KNO,T)",
        "CREATE INDEX P02 ON P0(KNO,TT)",
        "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,MY DOUBLE,"
        "NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3))",
        "Insert Into P0 Values('20070101','',1,'上年结转','1002',1,100,0,'4','01','103','0','0')",
        "Insert Into P0 Values('20070105','0001',1,'收款','1002-01',1,10,2,'4','01','102','0','0')",
        "Insert Into P0 Values('20070210','0002',1,'付款','1002',-1,4,1,'4','02','102','0','0')",
        "Insert Into P0 Values('20070301',NULL,1,'','1002',1,7,0,'4','03','102','0','0')",
        "Insert Into P0 Values('20070305','0003',1,'未审','1002',1,50,0,'0','03','102','0','0')",
        "Insert Into P0 Values('20070306','    ',1,'','1002',1,1,0,'4','03','102','0','0')",
        "Insert Into P0 Values('20070115','0005',1,'费','5501-01',1,2,0,'4','01','102','0','0')",
        "Insert Into P0 Values('20070220','0004',1,'转','5501-01-01',1,3,0,'4','02','102','0',"
        "'0')",
        "Insert Into P0 Values('20070220','0004',2,'转','6601',-1,3,0,'4','02','102','0','0')",
        "Insert Into PX Values('20070101','',1,'','1002',1,1,0,'4','01','102')",
        "Insert Into PX Values('20070102','0',1,'','1002',1,1,0,'4','01','102')",
        "Insert Into PX Values('20070103','1',1,'','1002',1,1,0,'0','01','102')",
        "Insert Into PX Values('20070104','2',1,'','1002',1,1,0,'4','01','102')",
    });
    // The expression cuts the code before the second dash, or keeps all of it if there is none.
    // For 5501-01-01 the part from position 6 is 01-01 with its dash at 3, so Left takes 5+2=7
    // characters, 5501-01; for 5501-01 the length 2 gives the same 7. The fixed 5 holds only for
    // four-digit main accounts.
    const QString child = QString::fromLatin1(kChild);
    // The dash before the wildcard keeps the match to 1002 and its sub-accounts; 1002* would also
    // take in another main account such as 10021.
    const QString accounts = QStringLiteral("(KNO Like '1002' Or KNO Like '1002-*')");
    // 0.5*(1+F) is 1 for a debit and 0 for a credit. The iif factor is 0 for opening rows, so they
    // count in the balance but not in the turnover: the debit up to the opening rows of March is
    // 10, although the balance is 114.
    const QString debit = QStringLiteral("0.5*Sum((1+F)*MY*ABS(iif(CER='' Or CER=NULL,0,1))),");
    // The mirror of the debit: 0.5*(1-F) is 1 only where F is -1, which leaves the 4 of voucher
    // 0002.
    const QString credit = QStringLiteral("0.5*Sum((1-F)*MY*ABS(iif(CER='' Or CER=NULL,0,1))),");
    // In the expected text | separates the fields of a row and ; the rows. An empty field stands
    // for an empty text, as in the PX rows without a summary. Row order counts, so selects that
    // return several rows need their Order By.
    const struct {
        QString sql;
        const char* rows;
    } cases[] = {
        // Amount book, detail: the opening sums before March, then the entries.
        {"Select Max(RTrim(Mry)),Max(OPNO),Sum(MY*iif(f>0 And Cer<>'' And Cer<>NULL,1,0)),"
         "Sum(MY*iif(f<0 And Cer<>'' And Cer<>NULL,1,0)),\t\tSum(f*MY),Count(*) From P0 Where " +
             accounts + " And (TT<'03' Or Cer='' Or Cer=NULL) And Mk='4'",
         "收款|103|10|4|114|5"},
        {"select T,Trim(CER),Rtrim(MRY),0.5*(1+F)*MY,0.5*(1-F)*MY,TT,OPNO From P0 Where " +
             accounts + " And CER<>'' And TT>='01' And TT<='12' And Mk='4' Order By T,CER,Rn",
         "20070105|0001|收款|10|0|01|102;20070210|0002|付款|0|4|02|102"},
        {"select T,Trim(CER),Rtrim(MRY),0.5*(1+F)*MY,0.5*(1-F)*MY,TT,OPNO From PX Where " +
             accounts + " And CER<>'' And TT>='01' And TT<='12' Order By T,OPNO,Rn",
         "20070102|0||1|0|01|102;20070103|1||1|0|01|102;20070104|2||1|0|01|102"},
        // Amount book, monthly summary: opening rows of later months count in their balance.
        {"Select Count(*)," + debit + credit + "Sum(F*MY) From P0 Where " + accounts +
             " And (TT<'03' Or (TT='03' And (CER='' Or CER=NULL))) And Mk='4'",
         "5|10|4|114"},
        {"Select TT," + debit + credit + "Sum(F*MY) From P0 Where " + accounts +
             " And (TT>'01' Or (TT='01' And CER<>'' And CER<>NULL)) And TT<='12' And Mk='4' "
             "GROUP BY TT ORDER BY TT",
         "01|10|0|10;02|0|4|-4;03|0|0|8"},
        // Status conditions and the wildcard form of the account condition.
        {"Select Count(*) From PX Where " + accounts +
             " And (Cer='0' Or Cer='2' Or Cer='' Or Cer=NULL) And (Cer='2' Or Cer='1')",
         "1"},
        {"Select Count(*) From PX Where " + accounts +
             " And (Cer='0' Or Cer='2' Or Cer='' Or "
             "Cer=NULL)",
         "3"},
        {"Select Count(*) From P0 Where (RTrim(KNO) Like '10?2' Or KNO Like '10?2-*')", "6"},
        {"Select Count(*) From P0 Where (KNO Like '1002' Or KNO Like '5501' Or KNO Like '1002-*' "
         "Or KNO Like '5501-*')",
         "8"},
        // Quantity book: the account alone; empty and four-blank numbers are opening rows.
        {"Select Max(RTrim(Mry)),Max(RTrim(OPNO)),Sum(NU*iif(f>0 And Cer<>'' And Cer<>NULL,1,0)),"
         "Sum(MY*iif(f>0 And Cer<>'' And Cer<>NULL,1,0)),\t\tSum(NU*iif(f<0 And Cer<>'' And "
         "Cer<>NULL,1,0)),Sum(MY*iif(f<0 And Cer<>'' And Cer<>NULL,1,0)),Sum(f*NU),Sum(f*MY),"
         "Count(*) \t\t From P0 Where KNO='1002' And (TT<'03' Or Cer='' Or Cer=NULL) And Mk='4'",
         "上年结转|103|0|0|1|4|-1|104|4"},
        {"select RTrim(T),RTrim(CER),Rtrim(MRY),Rtrim(TT),Rtrim(OPNO),0.5*(1+F)*NU,0.5*(1+F)*MY,"
         "0.5*(1-F)*NU,0.5*(1-F)*MY From P0 Where KNO='1002' And strcomp(CER,'    ',0)<>0 And "
         "Val(TT)>=1 And Val(TT)<=12 And Mk='4' Order By T,CER",
         "20070210|0002|付款|02|102|0|0|1|4"},
        // Multi-column book of 5501: grandchildren fall into their child's column.
        {"Select Sum(F*MY)," + child +
             " From P0 Where (TT<'02' Or Cer='' Or Cer=NULL) And Mk='4' And KNO Like '5501-*' "
             "Group By " +
             child,
         "2|5501-01"},
        {"Select Sum(F*MY),RTrim(TT),RTrim(Cer)," + child +
             ",Max(T),Max(Mry) From P0 \t\tWhere TT>='01' And TT<='12' And Cer<>'' And Mk='4' "
             "And KNO Like '5501-*' Group By TT,Cer," +
             child + " Order By Max(T),Cer",
         "2|01|0005|5501-01|20070115|费;3|02|0004|5501-01|20070220|转"},
        {"Select Sum(F*MY),RTrim(TT)," + child +
             " From P0 \t\tWhere TT>='01' And TT<='12' And Cer<>'' And Mk='4' And KNO Like "
             "'5501-*' Group By TT," +
             child + " Order By TT",
         "2|01|5501-01;3|02|5501-01"},
    };
    for (const auto& c : cases) {
        // The select itself is printed on failure, since the cases have no names.
        EXPECT_EQ(t.Rows(c.sql), QString::fromUtf8(c.rows)) << c.sql.toStdString();
        // Every select of a book finds its rows through an index on the account code.
        if (c.sql.contains(QLatin1String("From P0")) && c.sql.contains(QLatin1String("KNO"))) {
            // P01 and P02 both begin with KNO. The index on TT and CER does not satisfy this
            // check: a plan through it would read the lines of all accounts in a period to find
            // those of one. The selects from PX are left out because that table has no index here.
            EXPECT_TRUE(t.Rows("EXPLAIN QUERY PLAN " + c.sql).contains(QLatin1String("P01")) ||
                        t.Rows("EXPLAIN QUERY PLAN " + c.sql).contains(QLatin1String("P02")))
                << c.sql.toStdString();
        }
    }
}

}  // namespace
