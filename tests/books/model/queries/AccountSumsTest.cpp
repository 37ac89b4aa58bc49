// The period sums of the balances table: turnover and closing balance per listed account, its
// subtree included, quantities only for accounts that keep them, and the drop options.
#include <gtest/gtest.h>

#include "books/queries/BalanceAccounts.h"
#include "books/queries/BookRow.h"
#include "core/catalog/QvDataArray.h"
#include "ledger/accounts/ZwSubt.h"
#include "tests/books/support/BookFixture.h"

namespace {

// Charts and book rows go into the database, the accounts to show are loaded into a CQvDataArray,
// and that list goes to BookRow::QueryAccountSums with an AccountSumsOptions. The sums come back
// by position, so sums[m] belongs to accounts[m], and both fixtures' helpers join the two into
// text that is compared whole. The first fixture checks worked figures, period limits and the drop
// options. The second checks that a one-level list gives the same figures as those accounts have
// in the all-levels list.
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
        // The 10 is booked on 1002-01, which has a child of its own, so a parent's sum has to join
        // its own rows with those below it. Without the unreviewed 7, account 1002 ends the year
        // at 100 - 30 + 10 + 80 = 160.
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
        // Both ways of loading leave out the account named by the code and list what is below it.
        // An empty code starts at the top level.
        if (allLevels)
            chart.LoadIndentedTree(*db, accounts);
        else
            chart.LoadAll(*db, accounts, CQvData::kWhereChildren);
        AccountSumsOptions options;
        options.withUnreviewed = unreviewed;
        options.dropZeroBalance = dropZeroBalance;
        options.dropZeroTurnover = dropZeroTurnover;
        options.accountCode = code;
        options.startDate = QString::fromLatin1(start);
        options.endDate = QString::fromLatin1(end);
        // The drop options take accounts out of this same list, so after the call it holds only
        // the accounts left, still in step with the sums. Load it again before another query that
        // needs the full list.
        const AccountSumsResult result =
            BookRow(QStringLiteral("P0")).QueryAccountSums(options, *db, accounts);
        EXPECT_EQ(result.sums.size(), size_t(accounts.GetSize()));
        QStringList out;
        for (size_t m = 0; m < result.sums.size(); ++m) {
            // The leading :: is needed because the fixture has the same name as the result struct
            // and would hide it here.
            const ::AccountSums& s = result.sums[m];
            QStringList values;
            for (const double value : {s.debit, s.debitQuantity, s.credit, s.creditQuantity,
                                       s.balance, s.balanceQuantity})
                values << QString::number(value);
            out << accounts[int(m)].m_textValues.GetAt(CZwSubt::kKno) + u':' + values.join(u'/');
        }
        // The kinds follow the FZ of the listed accounts: 1 with 1243 in the list, 2 with 1002-02,
        // 0 with neither.
        return out.join(u' ') + QStringLiteral(" kinds %1").arg(result.accountKinds);
    }
};

TEST_F(AccountSums, TurnoverOfTheRangeAndBalancesToItsEnd) {
    // Opening rows are no turnover; a parent collects its subtree; FZ 0 keeps no quantity.
    EXPECT_EQ(Sums("", false, "20070401", "20070430"),
              "1001:0/0/0/0/500/0 1002:90/0/0/0/160/0 1243:0/0/50/5/150/15 1501:0/0/0/0/0/0 "
              "kinds 1");
    // The range ends before the April rows, so 1002-02 shows zeros but keeps its place in the
    // list.
    EXPECT_EQ(Sums("1002", false, "20070101", "20070331"),
              "1002-01:0/0/30/0/70/0 1002-02:0/0/0/0/0/0 kinds 2");
    // The unreviewed 7 raises 1002-02 from 80 to 87 and brings no quantity.
    EXPECT_EQ(Sums("1002", false, "20070101", "20071231", false, false, true),
              "1002-01:10/0/30/0/80/0 1002-02:87/10/0/0/87/10 kinds 2");
}

TEST_F(AccountSums, AllLevelsAndTheDropOptions) {
    // A parent and its child both appear, so the figures of this list must not be added up: the
    // credit of 30 on 1002-01-01 shows again in 1002-01.
    EXPECT_EQ(Sums("1002", true, "20070101", "20071231"),
              "1002-01:10/0/30/0/80/0 1002-01-01:0/0/30/0/70/0 1002-02:80/10/0/0/80/10 kinds 2");
    // 1001 has no turnover but stays for its balance of 500; only 1501 goes.
    EXPECT_EQ(Sums("", false, "20070101", "20071231", true),
              "1001:0/0/0/0/500/0 1002:90/0/30/0/160/0 1243:0/0/50/5/150/15 kinds 1");
    // Now 1001 goes too: its single row is an opening row, which is no turnover even though its
    // date lies inside the range.
    EXPECT_EQ(Sums("", false, "20070101", "20071231", false, true),
              "1002:90/0/30/0/160/0 1243:0/0/50/5/150/15 kinds 1");
    // No account is left, so the text is just the suffix with its leading space.
    EXPECT_EQ(Sums("1501", false, "20070101", "20071231", true, true), " kinds 0");
}

TEST_F(AccountSums, TheFirstAndTheLastDayOfThePeriodBelongToIt) {
    // One row on the day before the period, on its first day, on its last day and on the day
    // after: the turnover holds exactly the two inside, the balance everything up to the end.
    Add({{"P0", "20070331", "0005", "1501-01", 1, 1},
         {"P0", "20070401", "0006", "1501-01", 1, 20},
         {"P0", "20070430", "0007", "1501-01", -1, 300},
         {"P0", "20070501", "0008", "1501-01", 1, 4000}});
    // Each amount has its own decimal place, so a wrongly counted day can be read off the result.
    // The balance is 1 + 20 - 300 = -279, where the 1 comes from the day before the period.
    EXPECT_EQ(Sums("1501", false, "20070401", "20070430"), "1501-01:20/0/300/0/-279/0 kinds 0");
    // A period of one day is both its first and its last.
    EXPECT_EQ(Sums("1501", false, "20070401", "20070401"), "1501-01:20/0/0/0/21/0 kinds 0");
    EXPECT_EQ(Sums("1501", false, "20070430", "20070430"), "1501-01:0/0/300/0/-279/0 kinds 0");
}

TEST_F(AccountSums, TheAllLevelsListingIsTheIndentedTreeOfTheChart) {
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
        // The comparison covers the order as well as the content. Codes such as 1002-10 and 1002-9
        // are there because sorting by text and by number places them differently.
        EXPECT_EQ(b, a) << code.toStdString();
        // The name is indented two spaces for each level below the top, so level 4 gets six. The
        // indent is the same when the list starts at 1002.
        EXPECT_TRUE(b.contains(QStringLiteral("1002-01-01-01|      深")));
    }
}

}  // namespace

namespace {

// A chart whose codes share their first digits across levels (1002, 10021, 1002-1, 1002-10),
// with opening rows, posted and unposted lines, quantities and a foreign currency, in both
// ledgers: the table of one level must show exactly the rows the all-levels table shows for
// that level.
class OneLevelSums : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        db->Execute(QStringLiteral(
            "CREATE TABLE XM(KNO CHAR(25),NA CHAR(30),CLAS LONG,OP CHAR(1),FZ CHAR(1),"
            "FZN CHAR(10),DL CHAR(1),DLF LONG,DLW LONG,K0 CHAR(1),K1 CHAR(1),DW CHAR(1))"));
        for (const char* table : {"SUBT", "XM"}) {
            Chart(table, "1001", "0");
            Chart(table, "1002", "0");
            Chart(table, "1002-1", "0");
            Chart(table, "1002-1-1", "2");
            Chart(table, "1002-1-2", "0");
            Chart(table, "1002-10", "1");
            Chart(table, "1002-2", "0");
            Chart(table, "10021", "0");
            Chart(table, "10021-1", "1");
            Chart(table, "10021-11", "0");
            Chart(table, "1003", "1");
        }
        const char* codes[] = {"1001",    "1002-1-1", "1002-1-2", "1002-10", "1002-2",
                               "10021-1", "10021-11", "1003",     "1002"};
        for (const char* table : {"P0", "PX"}) {
            int n = 0;
            for (const char* code : codes) {
                // The amounts grow with n, so a row credited to the wrong account changes the
                // sums. For 1002-1-1, n is 2: an opening row of -200.50, then 20.20 in February
                // and -6.14 in March.
                ++n;
                // An opening row, lines in three months with quantities, an unposted line
                // (single-entry ledger: the other side's and the own side's statuses).
                Add({{table, "20070101", "", code, n % 2 ? 1 : -1, 100.25 * n, "4", nullptr, "",
                      1.5 * n},
                     {table, "20070215", "0001", code, 1, 10.1 * n, "4", nullptr, "", 0.3333},
                     {table, "20070320", "0002", code, -1, 3.07 * n, "4", nullptr, "", 0.5},
                     {table, "20070410", n % 3 ? "1" : "2", code, 1, 7.77 * n, "0", nullptr, "",
                      2.25},
                     {table, "20070411", "0", code, -1, 0.01 * n, "0", nullptr, "", 1}});
            }
        }
    }
    void Chart(const char* table, const char* code, const char* fz) {
        const QString kno = QString::fromLatin1(code);
        // The level in CLAS is the number of dashes plus one, so 1002-1-1 is level 3 and 10021 is
        // level 1.
        db->Execute(QStringLiteral("Insert Into %1(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                   "Values('%2','名%2',%3,'0','%4','','0',0,0,'','','')")
                        .arg(QLatin1String(table), kno)
                        .arg(kno.count(u'-') + 1)
                        .arg(QLatin1String(fz)));
    }

    // The listed accounts as the table shows them: code and the six sums with the table's
    // decimals, one line per account.
    QStringList Table(bool generalLedger, const QString& code, bool allLevels, const char* start,
                      const char* end, bool first, bool second) {
        CQvDataArray accounts;
        LoadBalanceAccounts(generalLedger, code, allLevels, *db, accounts);
        AccountSumsOptions options;
        options.withUnreviewed = first;
        options.withOwnAccountRows = second;
        options.accountCode = code;
        options.startDate = QString::fromLatin1(start);
        options.endDate = QString::fromLatin1(end);
        const AccountSumsResult result =
            BookRow(generalLedger ? QStringLiteral("P0") : QStringLiteral("PX"))
                .QueryAccountSums(options, *db, accounts);
        QStringList rows;
        for (size_t m = 0; m < result.sums.size(); ++m) {
            const ::AccountSums& s = result.sums[m];
            QString row = accounts[int(m)].m_textValues.GetAt(CZwSubt::kKno);
            int j = 0;
            // Amounts and quantities alternate, so an odd j gets four decimals and an even one
            // two. Adding 0.0 turns a negative zero into a plain one, which would otherwise print
            // a minus sign and make equal sums differ as text.
            for (const double value : {s.debit, s.debitQuantity, s.credit, s.creditQuantity,
                                       s.balance, s.balanceQuantity})
                row += u' ' + QString::number(value + 0.0, 'f', j++ % 2 ? 4 : 2);
            rows << row;
        }
        return rows;
    }
};

TEST_F(OneLevelSums, EachLevelsTableIsTheAllLevelsTablesRowsOfThatLevel) {
    for (const bool generalLedger : {true, false}) {
        for (const auto& [first, second] : {std::pair{false, false}, std::pair{true, false},
                                            std::pair{false, true}, std::pair{true, true}}) {
            // The March range leaves the opening and February rows to the balance alone. The last
            // range ends on April 10, so it takes in the first unposted line and leaves out the
            // one of April 11.
            for (const auto& [start, end] :
                 {std::pair{"20070101", "20071231"}, std::pair{"20070301", "20070331"},
                  std::pair{"20070201", "20070410"}}) {
                const QStringList all =
                    Table(generalLedger, QString(), true, start, end, first, second);
                for (const QString& code : {QString(), QStringLiteral("1002"),
                                            QStringLiteral("1002-1"), QStringLiteral("10021")}) {
                    // The all-levels rows right below the code, in the order listed.
                    const qsizetype level = code.isEmpty() ? 0 : code.count(u'-') + 1;
                    QStringList expected;
                    for (const QString& row : all) {
                        const QString kno = row.section(u' ', 0, 0);
                        // The dash after the code keeps 10021-1 out of the accounts below 1002,
                        // and the dash count keeps out deeper levels such as 1002-1-1.
                        if (kno.count(u'-') == level &&
                            (code.isEmpty() || kno.startsWith(code + u'-')))
                            expected << row;
                    }
                    const QStringList oneLevel =
                        Table(generalLedger, code, false, start, end, first, second);
                    EXPECT_EQ(oneLevel, expected)
                        << generalLedger << first << second << start << " " << code.toStdString();
                    // Two empty lists would also be equal, so this makes sure that something was
                    // compared.
                    EXPECT_FALSE(oneLevel.isEmpty());
                }
            }
        }
    }
    // The top level in the chart's order, 10021 a level-1 account of its own.
    QStringList codes;
    for (const QString& row : Table(true, QString(), false, "20070101", "20071231", false, false))
        codes << row.section(u' ', 0, 0);
    // Plain text order would put 10021 before 1003.
    EXPECT_EQ(codes, (QStringList{"1001", "1002", "1003", "10021"}));
}

}  // namespace
