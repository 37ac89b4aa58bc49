// Voucher lines built from the business data file's documents without an application: the lines
// each kind makes, the relation rows that take them, merging, and the amounts too small to count.

#include <gtest/gtest.h>

#include "business/vouchers/DocVoucherBuilder.h"
#include "tests/business/model/support/BusinessYearFile.h"
#include "tests/business/model/support/DocVoucherText.h"

namespace {

class DocVoucherLines : public BusinessYearFile {
protected:
    void SetUp() override {
        BusinessYearFile::SetUp();
        generator = Generator();
        SetAccountingOptions(Data(), 0, 0, 1, 1);
    }
    CDocVoucherBuilder Builder() { return CDocVoucherBuilder(generator.get(), &Data(), 2007); }

    std::unique_ptr<CVoucherGenerator> generator;
};

TEST_F(DocVoucherLines, APurchaseKeepsTaxApartOrNotByTheSettings) {
    Relation(0, QStringLiteral("1403"));
    Relation(4, QStringLiteral("22210101"));
    Relation(6, QStringLiteral("2202"));
    CDocVoucherBuilder builder = Builder();
    ASSERT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1403 1 购进 700", "22210101 1 进项税 119", "2202 -1 应付购货款 819"}));
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("000001"));
    SetAccountingOptions(Data(), 0, 0, 1, 0);
    ASSERT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1403 1 购进 700", "22210101 1 进项税 119", "2202 -1 应付购货款 700"}));
    SetAccountingOptions(Data(), 1, 0, 1, 1);
    ASSERT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001"), QStringLiteral("000003")}),
              1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1403 1 购进 800", "2202 -1 应付购货款 800"}));
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("000001000003"));
}

TEST_F(DocVoucherLines, TheFirstAcceptingRelationRowTakesALineAndOneAccountMerges) {
    // An empty row placed first takes everything; the row after it gets nothing.
    Relation(0, QStringLiteral("1401"));
    Relation(0, QStringLiteral("1403"), QStringLiteral("01"), QStringLiteral("1-1"));
    Relation(4, QStringLiteral("2221"));
    Relation(6, QStringLiteral("2202"), QStringLiteral("1"));
    Relation(6, QStringLiteral("2202"), QStringLiteral("2"));
    CDocVoucherBuilder builder = Builder();
    ASSERT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1401 1 购进 700", "2221 1 进项税 119", "2202 -1 应付购货款 819"}));
    // Stock gains and losses: F 1 to the debit, -1 to the credit of one account, others nowhere.
    Data().Execute(
        QStringLiteral("Insert Into P3(YW,GNO,PTT,CNO,KNO,F,MY,RN) "
                       "Values('5','000021','01','02','2',1,30,2)"));
    Data().Execute(
        QStringLiteral("Insert Into P3(YW,GNO,PTT,CNO,KNO,F,MY,RN) "
                       "Values('5','000021','01','02','2',0,7,3)"));
    ASSERT_EQ(builder.BuildFromDocuments(5, {QStringLiteral("000021")}), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1401 1 处理存货损溢 30", "1401 -1 处理存货损溢 100"}));
}

TEST_F(DocVoucherLines, SettlementLinesDropTinyAmounts) {
    Relation(6, QStringLiteral("2202"));
    Relation(8, QStringLiteral("1001"), QStringLiteral("1"));
    Relation(8, QStringLiteral("1002"), QStringLiteral("2"));
    for (const char* row : {"'1',-1,0.000009", "'2',-1,0.00002"})
        Data().Execute(QStringLiteral("Insert Into MoneySheet(Yw,JNo,FNo,KNo,F,My) "
                                      "Values('0','000102','1',%1)")
                           .arg(QLatin1String(row)));
    CDocVoucherBuilder builder = Builder();
    ASSERT_EQ(builder.BuildFromDocuments(7, {QStringLiteral("000102")}), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"2202 1 付货款 2.9e-05", "1002 -1 付货款 2e-05"}));
}

TEST_F(DocVoucherLines, CostMonthsMakeTheirLinesInTheBusinessMonthOfTheirDates) {
    Relation(0, QStringLiteral("1405"));
    Relation(9, QStringLiteral("1406"));
    Relation(10, QStringLiteral("1407"));
    Data().Execute(
        QStringLiteral("Insert Into P3(YW,GNO,PTT,FNO,CNO,KNO,F,MY,MYS) "
                       "Values('2','000032','01','1','01','2',-1,200,150)"));
    CDocVoucherBuilder builder = Builder();
    ASSERT_EQ(builder.BuildFromCostMonth(2, 1), 1);
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList(
                  {"1406 1 内部调拨转入 280", "1405 -1 内部调拨转出 300", "1407 -1 进销差价 -20"}));
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("01"));
    EXPECT_EQ(builder.MonthOfDate(QStringLiteral("20070215")), 2);
    EXPECT_EQ(builder.MonthOfDate(QStringLiteral("20061231")), 0);
}

}  // namespace
