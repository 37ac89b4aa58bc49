// The interest calculation: balance products by equal and actual months, the scope of accounts,
// the status options, the rate kinds, and posting the interest as entries in one transaction.
#include "books/interest/model/InterestCalc.h"
#include "core/data/SingleQueries.h"
#include "platform/db/DbException.h"
#include "tests/books/support/BookFixture.h"

namespace {

class InterestCalc : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        // The single-entry tables with every column the posting writes.
        db->Execute(QStringLiteral("DROP TABLE PX"));
        db->Execute(QStringLiteral(
            "CREATE TABLE PX(T CHAR(8),CER CHAR(4),RN LONG,MRY CHAR(40),KNO CHAR(25),F LONG,"
            "MY DOUBLE,NU DOUBLE,MK CHAR(1),TT CHAR(2),OPNO CHAR(3),LY CHAR(1),bz CHAR(1))"));
        db->Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
    }
    void SingleAccount(const char* code, const char* name) {
        const QString kno = QString::fromLatin1(code);
        db->Execute(QStringLiteral("Insert Into XM(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW) "
                                   "Values('%1','%2',%3,'0','0','','0',0,0)")
                        .arg(kno, QString::fromUtf8(name))
                        .arg(kno.count(u'-') + 1));
    }
    // code|name|product|interest per row, numbers with two decimals.
    QStringList Compute(const char* code, const char* start, const char* end, bool thirty,
                        bool allLevels = false, bool skipZero = false, bool debit = true,
                        bool first = false, const char* table = "P0") {
        InterestRowArray rows;
        ComputeInterestRows(QString::fromLatin1(code), QString::fromLatin1(start),
                            QString::fromLatin1(end), 0.3, debit, thirty, allLevels, first, true,
                            skipZero, rows, *db, QString::fromLatin1(table));
        QStringList texts;
        for (int i = 0; i < rows.GetSize(); ++i)
            texts << QStringLiteral("%1|%2|%3|%4")
                         .arg(rows[i].code, rows[i].name)
                         .arg(rows[i].product, 0, 'f', 2)
                         .arg(rows[i].interest, 0, 'f', 2);
        return texts;
    }
};

TEST_F(InterestCalc, ProductsByEqualAndActualMonths) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "建行");
    Add({{"P0", "20070301", "0001", "1002-01", 1, 100}});
    EXPECT_EQ(Compute("1002", "20070301", "20070331", true),
              QStringList({"1002-01|工行|2900.00|0.87", "1002-02|建行|0.00|0.00"}));
    EXPECT_EQ(Compute("1002", "20070301", "20070331", false),
              QStringList({"1002-01|工行|3000.00|0.90", "1002-02|建行|0.00|0.00"}));
    // An entry on the end date adds nothing; an opening row counts the whole range whatever its
    // date, and so does the balance from before the start.
    Add({{"P0", "20070331", "0002", "1002-02", 1, 500},
         {"P0", "20070615", "", "1002-02", 1, 10},
         {"P0", "20070615", nullptr, "1002-02", 1, 1},
         {"P0", "20070201", "0003", "1002-02", 1, 2}});
    EXPECT_EQ(Compute("1002", "20070301", "20070331", false).value(1), "1002-02|建行|390.00|0.12");
    // Unreviewed entries count only with the option; opening rows always.
    Add({{"P0", "20070305", "0004", "1002-02", 1, 1000, "1"}});
    EXPECT_EQ(Compute("1002", "20070301", "20070331", false).value(1), "1002-02|建行|390.00|0.12");
    EXPECT_EQ(Compute("1002", "20070301", "20070331", false, false, false, true, true).value(1),
              "1002-02|建行|26390.00|7.92");
}

TEST_F(InterestCalc, CreditDirectionScopeAndZeroRows) {
    Account("1001", "现金");
    Account("2121", "应付账款");
    Account("2121-01", "甲");
    Account("2121-01-01", "甲一");
    Add({{"P0", "20070101", "", "2121-01-01", -1, 1000}});
    // A constant credit balance of 1000.00 over 30 days at 0.3 per mille a day.
    EXPECT_EQ(Compute("2121", "20070401", "20070501", true, false, false, false),
              QStringList{"2121-01|甲|30000.00|9.00"});
    // Nothing below a lowest-level account; the top level for an empty code; the whole chart
    // indented in all levels; accounts without movement kept unless skipped.
    EXPECT_TRUE(Compute("1001", "20070401", "20070501", true).isEmpty());
    EXPECT_EQ(Compute("", "20070401", "20070501", true),
              QStringList({"1001|现金|0.00|0.00", "2121|应付账款|-30000.00|-9.00"}));
    EXPECT_EQ(Compute("", "20070401", "20070501", true, true, true),
              QStringList({"2121|应付账款|-30000.00|-9.00", "2121-01|  甲|-30000.00|-9.00",
                           "2121-01-01|    甲一|-30000.00|-9.00"}));
}

TEST_F(InterestCalc, SingleEntryStatusOptions) {
    SingleAccount("1", "开户行");
    SingleAccount("1-1", "活期");
    Add({{"PX", "20070301", "0", "1-1", 1, 100},  // own books only
         {"PX", "20070301", "1", "1-1", 1, 10},   // the bank's only
         {"PX", "20070301", "2", "1-1", 1, 1}});  // both
    EXPECT_EQ(Compute("1", "20070301", "20070331", false, false, false, true, false, "PX"),
              QStringList{"1-1|活期|3030.00|0.91"});
    EXPECT_EQ(Compute("1", "20070301", "20070331", false, false, false, true, true, "PX"),
              QStringList{"1-1|活期|30.00|0.01"});
}

TEST_F(InterestCalc, TheProgressCountsTheAccountsOfTheScope) {
    Account("1002", "银行存款");
    Account("1002-01", "工行");
    Account("1002-02", "建行");
    Account("1002-03", "农行");
    QStringList told;
    InterestRowArray rows;
    ComputeInterestRows(
        QStringLiteral("1002"), QStringLiteral("20070301"), QStringLiteral("20070331"), 0.3, true,
        true, false, false, true, false, rows, *db, QStringLiteral("P0"),
        [&told](int done, int total) { told << QStringLiteral("%1/%2").arg(done).arg(total); });
    EXPECT_EQ(told, QStringList({"0/3", "1/3", "2/3", "3/3"}));
    EXPECT_EQ(rows.GetSize(), 3);
}

TEST_F(InterestCalc, RateKindsKeepTheDailyRate) {
    EXPECT_NEAR(ToDailyRate(3.6, kYearlyRate), 0.01, 1e-12);
    EXPECT_EQ(RateText(FromDailyRate(ToDailyRate(3.6, kYearlyRate), kYearlyRate)), "3.6");
    EXPECT_EQ(RateText(FromDailyRate(0.01, kMonthlyRate)), "0.3");
    EXPECT_EQ(RateText(FromDailyRate(0.3, kDailyRate)), "0.3");
    EXPECT_EQ(RateText(ToDailyRate(1, kMonthlyRate)), "0.0333");
}

TEST_F(InterestCalc, PostingWritesOneEntryPerAccountAllOrNothing) {
    SingleAccount("1", "开户行");
    SingleAccount("1-1", "活期");
    SingleAccount("1-2", "定期");
    SingleAccount("2", "其他");
    const CTextArray codes({"1", "1-1  ", "", "1-2", "2"});
    const CTextArray amounts({"5.00", "1,234.56", "9", "0.00001", "0.87"});
    const QString memo = QStringLiteral("O'Neil利息");
    ASSERT_EQ(PostInterestEntries(*db, QStringLiteral("20070331"), memo, codes, amounts,
                                  QStringLiteral("PX"), true, QStringLiteral("102"))
                  .text,
              QString());
    // The parent, the empty code and the amount below 0.0001 are skipped.
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From PX")), 2);
    EXPECT_EQ(QuerySingleText(
                  *db, QStringLiteral("Select T+'|'+MRY+'|'+CER+'|'+MK+'|'+TT+'|'+OPNO+'|'+LY+'|'"
                                      "+bz From PX Where KNO='1-1'")),
              "20070331|O'Neil利息|0|4|03|102|0|0");
    EXPECT_DOUBLE_EQ(QuerySingleDouble(*db, QStringLiteral("Select MY+0 From PX Where KNO='1-1'")),
                     1234.56);
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select F*10+NU+RN From PX Where KNO='2'")), 11);

    // A second posting on the same date takes the next line number.
    ASSERT_EQ(PostInterestEntries(*db, QStringLiteral("20070331"), memo, codes, amounts,
                                  QStringLiteral("PX"), false, QStringLiteral("102"))
                  .text,
              QString());
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Max(RN) From PX Where KNO='2'")), 2);
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Min(F) From PX Where KNO='2'")), -1);

    // An engine error on the third account posts nothing and is returned for the window to show.
    db->Execute(QStringLiteral("Delete From PX"));
    SingleAccount("3", "第三");
    db->Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON PX WHEN NEW.KNO='3' "
                       "BEGIN SELECT RAISE(ABORT,'refused'); END"));
    const CTextArray three({"1-1", "2", "3"});
    const CTextArray ones({"1", "1", "1"});
    EXPECT_TRUE(PostInterestEntries(*db, QStringLiteral("20070331"), QStringLiteral("利息"), three,
                                    ones, QStringLiteral("PX"), true, QStringLiteral("102"))
                    .text.contains(QStringLiteral("refused")));
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From PX")), 0);
    db->Execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_EQ(PostInterestEntries(*db, QStringLiteral("20070331"), QStringLiteral("利息"), three,
                                  ones, QStringLiteral("PX"), true, QStringLiteral("102"))
                  .text,
              QString());
    EXPECT_EQ(QuerySingleLong(*db, QStringLiteral("Select Count(*) From PX")), 3);
}

}  // namespace
