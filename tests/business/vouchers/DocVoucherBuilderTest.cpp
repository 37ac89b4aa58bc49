// Voucher lines built from the business data file's documents through the chooser of the voucher
// window: the refusals it shows that keep a voucher from marking documents booked whose amounts it
// does not hold, and the settlements and cost sheets chosen in its lists. (The lines each kind
// makes are the model's, tested without windows.)

#include "business/vouchers/dialogs/DocVoucherChooser.h"
#include "tests/business/model/support/DocVoucherText.h"
#include "tests/business/support/BusinessScript.h"
#include "tests/business/support/CatalogDriving.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/ListDriving.h"
#include "ui/lists/CQvListCtrl.h"

namespace {

class DocVoucherBuilderTest : public CatalogFixture {
protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        generator = Generator();
        SetAccountingOptions(Data(), 0, 0, 1, 1);
    }
    void Relation(int rn, const QString& account, const QString& fno1 = {},
                  const QString& fno2 = {}) {
        AddRelation(Db(), rn, account, fno1, fno2);
    }
    CDocVoucherChooser Builder() { return CDocVoucherChooser(generator.get(), &Data()); }

    std::unique_ptr<CVoucherGenerator> generator;
};

TEST_F(DocVoucherBuilderTest, UncoveredAmountsAndBadNumbersGiveNoLines) {
    Relation(0, QStringLiteral("1403"), QStringLiteral("01"), QStringLiteral("1-1"));
    Relation(4, QStringLiteral("2221"));
    Relation(6, QStringLiteral("2202"));
    CDocVoucherChooser builder = Builder();
    EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 0);
    EXPECT_EQ(builder.GetLines().GetSize(), 0);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("数据源文件“2007.CHD”中的下列数据项：\n\n\t 01/1-2\n\t\n\t"
                                         "没有包含在关联表内！")});
    messages.Clear();
    EXPECT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001"), QStringLiteral("00003")}),
              0);
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("单据号“00003”不是6位，不能生成凭证！")});
}

TEST_F(DocVoucherBuilderTest, SettlementsChosenInTheChooserKeepTheirFilters) {
    Relation(8, QStringLiteral("1002"));
    Relation(7, QStringLiteral("1122"));
    CDocVoucherChooser builder = Builder();
    // Today (15 March) lies in business month 3 of 2007.
    EXPECT_EQ(builder.DefaultMonth(), QStringLiteral("03"));
    WithModalDialog([&] { EXPECT_EQ(builder.BuildFromSettlements(8), 0); },
                    [&](QWidget* chooser) { ClickButton(chooser, 2); });
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From SysCsTab Where Cs=9000")), 0);
    WithModalDialog([&] { EXPECT_EQ(builder.BuildFromSettlements(8), 1); },
                    [&](QWidget* chooser) {
                        auto* list = qobject_cast<CQvListCtrl*>(Control(chooser, 1004));
                        ASSERT_EQ(list->GetItemCount(), 2);  // the settlements of March
                        ClickRow(*list, 0);
                        ClickButton(chooser, 1);
                    });
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("000201"));
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"1002 1 收货款 400", "1122 -1 收货款 400"}));
    EXPECT_EQ(DataCount(QStringLiteral("Select Count(*) From SysCsTab Where Cs=9000 And "
                                       "CsN=160")),
              5);
}

TEST_F(DocVoucherBuilderTest, CostMonthsMakeTheirLinesOrSayTheyHaveNone) {
    Relation(0, QStringLiteral("1405"));
    CDocVoucherChooser builder = Builder();
    EXPECT_EQ(builder.BuildFromCostMonth(2, 3), 0);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("本月无此类存货单据!")});
    // Through the chooser: month 1 has no issue voucher yet.
    Relation(3, QStringLiteral("6602"));
    WithModalDialog([&] { EXPECT_EQ(builder.BuildFromCostSheet(3), 1); },
                    [&](QWidget* chooser) {
                        ClickRow(*qobject_cast<CQvListCtrl*>(Control(chooser, 1012)), 0);
                        ClickButton(chooser, 1);
                    });
    EXPECT_EQ(builder.GetSourceKey(), QStringLiteral("01"));
    EXPECT_EQ(VoucherLinesText(builder.GetLines()),
              QStringList({"6602 1 领用存货成本 100", "1405 -1 领用存货成本 100"}));
}

}  // namespace
