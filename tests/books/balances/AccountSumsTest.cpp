// The period sums of the balances table: turnover and closing balance per listed account, its
// subtree included, quantities only for accounts that keep them, and the drop options.
#include <gtest/gtest.h>

#include "books/balances/ZwFaShengEDoc.h"
#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/QvDataArray.h"
#include "ledger/accounts/ZwSubt.h"
#include "tests/books/support/BookFixture.h"

namespace {

// Checks the period sums per account on a small fixed chart. SetUp posts opening rows, dated
// 20070101 with no number, and numbered rows over March and April. Sums loads the accounts to
// list, hands them to QueryAccountSums and renders what is left as one text, so a single
// comparison covers order, amounts, quantities and dropped accounts. The tests then vary level,
// period and options, and the last one compares LoadBalanceAccounts with the chart's own tree.
class AccountSums : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        Account("1001", "现金");
        Account("1002", "银行存款");
        Account("1002-01", "工行");
        Account("1002-01-01", "活期");
        Account("1002-02", "建行", 0, 0, "2");
        Account("1243", "库存商品", 0, 0, "1");
        Account("1501", "固定资产");
        Account("1501-01", "房屋");
        Add({{"P0", "20070101", "", "1001", 1, 500, "4", nullptr, "", 3},  // FZ 0: NU ignored
             {"P0", "20070101", "", "1002-01-01", 1, 100},
             {"P0", "20070310", "0001", "1002-01-01", -1, 30},
             {"P0", "20070410", "0001", "1002-01", 1, 10},
             {"P0", "20070415", "0002", "1002-02", 1, 80, "4", nullptr, "", 10},
             {"P0", "20070416", "0003", "1002-02", 1, 7, "0"},
             {"P0", "20070101", "", "1243", 1, 200, "4", nullptr, "", 20},
             {"P0", "20070420", "0004", "1243", -1, 50, "4", nullptr, "", 5}});
    }

    // "code:debit/dq/credit/cq/balance/bq" per account left, and the kinds.
    QString Sums(const QString& code, bool allLevels, const char* start, const char* end,
                 bool dropZeroBalance = false, bool dropZeroTurnover = false,
                 bool unreviewed = false) {
        CZwSubt chart(1);
        chart.SetCode(code);
        CQvDataArray accounts;
        // The query sums the accounts already in this list. For code 1002 the indented tree holds
        // three accounts, kWhereChildren only the two directly below it.
        if (allLevels)
            chart.LoadIndentedTree(*db, accounts);
        else
            chart.LoadAll(*db, accounts, CQvData::kWhereChildren);
        CDoubleArray sums[6];
        // Starts at a value no test expects, so "kinds 0" can only come from the query.
        int kinds = -1;
        const int left =
            BookRow(QStringLiteral("P0"))
                .QueryAccountSums(unreviewed, false, dropZeroBalance, dropZeroTurnover, code,
                                  QString::fromLatin1(start), QString::fromLatin1(end), *db, kinds,
                                  accounts, sums);
        QStringList out;
        // Dropping accounts shortens the list and the six arrays in step: index m means the same
        // account in all of them, and only the first `left` entries are read.
        for (int m = 0; m < left; ++m) {
            QStringList values;
            for (const CDoubleArray& array : sums) values << QString::number(array[m]);
            out << accounts[m].m_textValues.GetAt(CZwSubt::kKno) + u':' + values.join(u'/');
        }
        return out.join(u' ') + QStringLiteral(" kinds %1").arg(kinds);
    }
};

TEST_F(AccountSums, TurnoverOfTheRangeAndBalancesToItsEnd) {
    // Opening rows are no turnover; a parent collects its subtree; FZ 0 keeps no quantity.
    EXPECT_EQ(Sums("", false, "20070401", "20070430"),
              "1001:0/0/0/0/500/0 1002:90/0/0/0/160/0 1243:0/0/50/5/150/15 1501:0/0/0/0/0/0 "
              "kinds 1");
    // The range begins on the day of the opening rows, yet their 100 is no turnover; the 30 credit
    // is, and 100 - 30 leaves 70. Kinds turns 2 because 1002-02 is itself listed; above, hidden
    // below 1002, it did not count.
    EXPECT_EQ(Sums("1002", false, "20070101", "20070331"),
              "1002-01:0/0/30/0/70/0 1002-02:0/0/0/0/0/0 kinds 2");
    // With unreviewed rows the 7 joins the 80 to make 87; it carries no quantity, so that stays
    // 10.
    EXPECT_EQ(Sums("1002", false, "20070101", "20071231", false, false, true),
              "1002-01:10/0/30/0/80/0 1002-02:87/10/0/0/87/10 kinds 2");
}

TEST_F(AccountSums, AllLevelsAndTheDropOptions) {
    EXPECT_EQ(Sums("1002", true, "20070101", "20071231"),
              "1002-01:10/0/30/0/80/0 1002-01-01:0/0/30/0/70/0 1002-02:80/10/0/0/80/10 kinds 2");
    // 1001 has no turnover but a balance of 500, so this option keeps it and drops only 1501.
    EXPECT_EQ(Sums("", false, "20070101", "20071231", true),
              "1001:0/0/0/0/500/0 1002:90/0/30/0/160/0 1243:0/0/50/5/150/15 kinds 1");
    // Judged by turnover, 1001 goes as well: its 500 is an opening row.
    EXPECT_EQ(Sums("", false, "20070101", "20071231", false, true),
              "1002:90/0/30/0/160/0 1243:0/0/50/5/150/15 kinds 1");
    // Nothing is left, so the text is just the separating space and the kinds, 0 for an empty
    // list.
    EXPECT_EQ(Sums("1501", false, "20070101", "20071231", true, true), " kinds 0");
}

TEST_F(AccountSums, TheFirstAndTheLastDayOfThePeriodBelongToIt) {
    // One row on the day before the period, on its first day, on its last day and on the day
    // after: the turnover holds exactly the two inside, the balance everything up to the end.
    Add({{"P0", "20070331", "0005", "1501-01", 1, 1},
         {"P0", "20070401", "0006", "1501-01", 1, 20},
         {"P0", "20070430", "0007", "1501-01", -1, 300},
         {"P0", "20070501", "0008", "1501-01", 1, 4000}});
    // Each amount has its own magnitude, so a row wrongly taken in would show: 1 + 20 - 300 =
    // -279, without the 4000.
    EXPECT_EQ(Sums("1501", false, "20070401", "20070430"), "1501-01:20/0/300/0/-279/0 kinds 0");
    // A period of one day is both its first and its last.
    EXPECT_EQ(Sums("1501", false, "20070401", "20070401"), "1501-01:20/0/0/0/21/0 kinds 0");
    EXPECT_EQ(Sums("1501", false, "20070430", "20070430"), "1501-01:0/0/300/0/-279/0 kinds 0");
}

TEST_F(AccountSums, TheAllLevelsListingIsTheIndentedTreeOfTheChart) {
    // Codes whose order differs as text and as numbers, so both listings must sort them alike.
    Account("1002-10", "十");
    Account("1002-9", "九");
    Account("1002-01-01-01", "深");
    for (const QString& code : {QString(), QStringLiteral("1002")}) {
        CZwSubt chart(1);
        chart.SetCode(code);
        CQvDataArray expected;
        chart.LoadIndentedTree(*db, expected);
        CQvDataArray listed;
        LoadBalanceAccounts(true, code, true, *db, listed);
        QStringList a, b;
        for (int i = 0; i < expected.GetSize(); ++i)
            a << expected[i].m_textValues.GetAt(CZwSubt::kKno) + u'|' +
                     expected[i].m_textValues.GetAt(CZwSubt::kNa);
        for (int i = 0; i < listed.GetSize(); ++i)
            b << listed[i].m_textValues.GetAt(CZwSubt::kKno) + u'|' +
                     listed[i].m_textValues.GetAt(CZwSubt::kNa);
        EXPECT_EQ(b, a) << code.toStdString();
        // Guards against two empty lists comparing equal. The indent is two spaces per level below
        // the top of the chart, six at level four, even when the listing starts at 1002.
        EXPECT_TRUE(b.contains(QStringLiteral("1002-01-01-01|      深")));
    }
}

}  // namespace
