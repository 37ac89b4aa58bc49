// The voucher lines built from documents without an application: the session's year gives the
// chooser's default month, and what the builder refuses comes back as its text, never shown.

#include <gtest/gtest.h>

#include "business/vouchers/DocVoucherBuilder.h"
#include "platform/io/Clock.h"
#include "tests/business/model/support/BusinessYearFile.h"

namespace {

class DocVoucherRules : public BusinessYearFile {
protected:
    void SetUp() override {
        BusinessYearFile::SetUp();
        platform::io::SetNowForTests(QDateTime(QDate(2007, 3, 15), QTime(8, 0)));
        generator = Generator();
    }
    void TearDown() override { platform::io::SetNowForTests(QDateTime()); }

    std::unique_ptr<CVoucherGenerator> generator;
};

TEST_F(DocVoucherRules, TheDefaultMonthIsTakenInTheSessionsYear) {
    // 15 March 2007 lies in business month 3; the same day of 2006 before the first month.
    EXPECT_EQ(CDocVoucherBuilder(generator.get(), &Data(), 2007).DefaultMonth(),
              QStringLiteral("03"));
    EXPECT_EQ(CDocVoucherBuilder(generator.get(), &Data(), 2006).DefaultMonth(),
              QStringLiteral("01"));
}

TEST_F(DocVoucherRules, RefusalsComeBackAsTexts) {
    Relation(0, QStringLiteral("1403"), QStringLiteral("01"), QStringLiteral("1-1"));
    Relation(4, QStringLiteral("2221"));
    Relation(6, QStringLiteral("2202"));
    CDocVoucherBuilder builder(generator.get(), &Data(), 2007);
    EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 0);
    EXPECT_EQ(builder.GetLines().GetSize(), 0);
    EXPECT_EQ(builder.Refusal(), QStringLiteral("数据源文件“2007.CHD”中的下列数据项：\n\n\t "
                                                "01/1-2\n\t\n\t没有包含在关联表内！"));
    EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("00003")}), 0);
    EXPECT_EQ(builder.Refusal(), QStringLiteral("单据号“00003”不是6位，不能生成凭证！"));
    EXPECT_EQ(builder.BuildFromCostMonth(2, 3), 0);
    EXPECT_EQ(builder.Refusal(), QStringLiteral("本月无此类存货单据!"));

    // Every amount covered: lines and no refusal.
    Relation(0, QStringLiteral("1405"));
    EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 1);
    EXPECT_TRUE(builder.Refusal().isEmpty());
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("000001"));
    EXPECT_GT(builder.GetLines().GetSize(), 0);
}

}  // namespace
