// The quantities of the business data file's documents on the voucher lines built from them: a
// line on an account that keeps quantities carries the sum of its source lines' quantities by
// side, so that the quantity book and the balances read the goods the documents moved; other
// accounts get none.

#include <gtest/gtest.h>

#include "business/vouchers/DocVoucherBuilder.h"
#include "core/session/CurrentLogin.h"
#include "ledger/fetch/LedgerFetch.h"
#include "ledger/vouchers/VoucherReview.h"
#include "report/calculator/CaculateChild.h"
#include "report/fetch/FetchFunctions.h"
#include "tests/business/model/support/BusinessYearFile.h"
#include "tests/business/model/support/DocVoucherText.h"
#include "tests/ledger/model/support/LedgerFetchLines.h"
#include "tests/ledger/model/support/MarchVoucher.h"

namespace {

class DocVoucherQuantities : public BusinessYearFile {
protected:
    void SetUp() override {
        BusinessYearFile::SetUp();
        generator = Generator();
        SetAccountingOptions(Data(), 0, 0, 1, 1);
        // 1403 and 1405 keep quantities, 1406 a foreign currency.
        const char* accounts[][2] = {{"1403", "1"}, {"1405", "1"},     {"1406", "2"}, {"1407", "0"},
                                     {"2202", "0"}, {"22210101", "0"}, {"6602", "0"}};
        for (const auto& account : accounts)
            Db().Execute(QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,FZ,FZN,OP) "
                                        "Values('%1','名',1,'%2','件','0')")
                             .arg(QLatin1String(account[0]), QLatin1String(account[1])));
    }
    void TearDown() override {
        UnregisterFetchFunctions(this);
        InstallCurrentLogin({});
    }
    // "account side memo amount quantity" per line.
    static QStringList LinesWithQuantities(const CVoucherLineArray& lines) {
        QStringList texts = VoucherLinesText(lines);
        for (int i = 0; i < lines.GetSize(); ++i)
            texts[i] += QLatin1Char(' ') + QString::number(lines.GetAt(i).NU);
        return texts;
    }

    std::unique_ptr<CVoucherGenerator> generator;
};

TEST_F(DocVoucherQuantities, LinesOnQuantityAccountsCarryTheSourceQuantitiesBySide) {
    // Both goods of warehouse 01 go to 1403 through two relation rows, the rest to 1405.
    Relation(0, QStringLiteral("1403"), QStringLiteral("01"), QStringLiteral("1-1"));
    Relation(0, QStringLiteral("1403"), QStringLiteral("01"), QStringLiteral("1-2"));
    Relation(0, QStringLiteral("1405"));
    Relation(3, QStringLiteral("6602"));
    Relation(4, QStringLiteral("22210101"));
    Relation(6, QStringLiteral("2202"));
    Relation(9, QStringLiteral("1406"));
    Relation(10, QStringLiteral("1407"));
    // A stock gain of 3 pieces beside the loss of 1 of document 000021.
    Data().Execute(
        QStringLiteral("Insert Into P3(YW,GNO,PTT,CNO,KNO,NU,F,MY,RN) "
                       "Values('5','000021','01','02','2',3,1,30,2)"));
    struct Case {
        int kind;
        QStringList sources;  // document numbers, or the month of a cost kind
        QStringList lines;
    };
    const Case cases[] = {
        // 5 and 2 pieces bought, merged into one line of 1403.
        {0,
         {"000001"},
         {"1403 1 购进 700 7", "22210101 1 进项税 119 0", "2202 -1 应付购货款 819 0"}},
        {5, {"000021"}, {"1405 1 处理存货损溢 30 3", "1405 -1 处理存货损溢 100 1"}},
        {3, {"01"}, {"6602 1 领用存货成本 100 0", "1403 -1 领用存货成本 100 1"}},
        // The retail stock keeps a foreign currency: no quantity there.
        {2,
         {"01"},
         {"1406 1 内部调拨转入 130 0", "1405 -1 内部调拨转出 100 1", "1407 -1 进销差价 30 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CDocVoucherBuilder builder(generator.get(), &Data(), 2007);
        const int built = c.kind >= 1 && c.kind <= 4
                              ? builder.BuildFromCostMonth(c.kind, c.sources.value(0).toInt())
                              : builder.BuildFromDocuments(c.kind, c.sources);
        ASSERT_EQ(built, 1) << builder.Refusal().toStdString();
        EXPECT_EQ(LinesWithQuantities(builder.GetLines()), c.lines);
    }
}

TEST_F(DocVoucherQuantities, TheBalancesCountTheGoodsOfAGeneratedVoucher) {
    // 93 pieces at 100 in stock; purchase 000001 brings 7 more at 100, its tax not kept apart.
    SetAccountingOptions(Data(), 1, 0, 1, 1);
    Relation(0, QStringLiteral("1403"));
    Relation(6, QStringLiteral("2202"));
    InsertFetchLines(Db(), QStringLiteral("P0"), {{"01", "", "1403", 1, 9300, 93}});
    CDocVoucherBuilder builder(generator.get(), &Data(), 2007);
    ASSERT_EQ(builder.BuildFromDocuments(0, {QStringLiteral("000001")}), 1);
    const Session preparer{Db(), 2007, QStringLiteral("102")};
    ASSERT_EQ(StoreMarchVoucher(preparer, QStringLiteral("0001"), builder.GetLines(), "102"), 1);
    EXPECT_EQ(Count(QStringLiteral("Select Sum(NU) From P0 Where TT='03' And KNO='1403'")), 7);
    QString why;
    ASSERT_EQ(ReviewVoucher(why, "03", "0001", Session{Db(), 2007, QStringLiteral("103")}), 1)
        << why.toStdString();

    // The book's closing balance of March: 100 pieces for 10,000, 100 apiece.
    InstallCurrentLogin({[this] { return db.get(); }, {}});
    RegisterLedgerFetchFunctions(this);
    CCaculateChild calculator;
    AppendLedgerFetchVariables(calculator.m_variables);
    ASSERT_NO_FATAL_FAILURE(PrepareFetchCalculator(calculator));
    EXPECT_EQ(EvalFetchWith(calculator, QStringLiteral("YJM(1403,3)")), "100 type 4");
    EXPECT_EQ(EvalFetchWith(calculator, QStringLiteral("yjm(1403,3)")), "10000 type 4");
}

}  // namespace
