// The opening-balance rows: read, summed over subtrees and replaced exactly, whether their voucher
// number was written empty (import, carry-forward) or as four blanks (the account dialogs); and a
// write that cannot be completed changes nothing.

#include <gtest/gtest.h>

#include <QFile>

#include "core/catalog/QvDataArray.h"
#include "ledger/accounts/OpeningBalance.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Database.h"
#include "shell/app/CurrentSession.h"
#include "tests/ledger/accountdlg/AccountDlgFixture.h"

namespace {

using OpeningBalance = AccountDlgFixture;

TEST_F(OpeningBalance, EmptyAndBlankVoucherNumbersAreOneValue) {
    AddAccounts({"1001", "1002"});
    AddOpening("1001", 1, 100);                             // as the import writes it
    AddOpening("1002", -1, 40, 0, QStringLiteral("    "));  // as the dialogs write it
    // The books' test and this module's test find both rows.
    EXPECT_EQ(Count("Select Count(*) From P0 Where Cer=''"), 2);
    EXPECT_EQ(Count("Select Count(*) From P0 Where strcomp(CER,'    ',0)=0"), 2);

    // One record object is used for several reads. Read() returns the direction, or 0 when there
    // is no row, and the amount is kept positive on either side. For 1003 it also has to clear the
    // 40 left by the read before, or an account without a row would show its neighbour's balance.
    OpeningBalanceRecord balance(1);
    EXPECT_EQ(balance.Read("1001", Db()), 1);
    EXPECT_DOUBLE_EQ(balance.m_dAmount, 100);
    EXPECT_EQ(balance.Read("1002", Db()), -1);
    EXPECT_DOUBLE_EQ(balance.m_dAmount, 40);
    EXPECT_EQ(balance.Read("1003", Db()), 0);
    EXPECT_DOUBLE_EQ(balance.m_dAmount, 0);

    // Writing replaces either kind of row: one row per account afterwards.
    ASSERT_TRUE(balance.Write("1001", -1, 0, 75.456, SessionOf(Db()), HasPreviousYearFile()));
    ASSERT_TRUE(balance.Write("1002", 1, 0, 12, SessionOf(Db()), HasPreviousYearFile()));
    // Both writes turned the direction round, so a row that had merely been added next to the old
    // one would show up here. Amounts are rounded to two decimals on writing: 75.456 becomes
    // 75.46.
    EXPECT_EQ(OpeningRows(), (QStringList{"1001 -1 75.46 0", "1002 1 12 0"}));
    EXPECT_EQ(Count("Select Count(*) From P0 Where Cer=''"), 2);
}

TEST_F(OpeningBalance, WriteLaysTheRowOutAsTheBooksReadIt) {
    AddAccounts({"1001", "1001-1"});
    AddOpening("1001", 1, 500);  // left behind on a parent
    // The quantity is rounded to four decimals, 1.23456 to 1.2346. The write is for the leaf, yet
    // the 500 on its parent has to go too.
    ASSERT_TRUE(OpeningBalanceRecord(1).Write("1001-1", 1, 1.23456, 20, SessionOf(Db()),
                                              HasPreviousYearFile()));
    EXPECT_EQ(OpeningRows(), QStringList{"1001-1 1 20 1.2346"});
    // The date is the first day of the year of the file. RTrim removes the padding of the
    // fixed-width text column before the comparison.
    EXPECT_EQ(Text("Select T+'|'+RTrim(MRY)+'|'+MK+'|'+TT+'|'+OPNO+'|'+LY+'|'+bz+'|'+Str(RN) "
                   "From P0"),
              QStringLiteral("20070101|期 初 余 额|4|01|101|0|0| 0"));

    // A negative amount is the other side's; zero leaves no row.
    ASSERT_TRUE(
        OpeningBalanceRecord(1).Write("1001-1", 1, 0, -30, SessionOf(Db()), HasPreviousYearFile()));
    EXPECT_EQ(OpeningRows(), QStringList{"1001-1 -1 30 0"});
    ASSERT_TRUE(
        OpeningBalanceRecord(1).Write("1001-1", 1, 0, 0, SessionOf(Db()), HasPreviousYearFile()));
    EXPECT_TRUE(OpeningRows().isEmpty());
}

TEST_F(OpeningBalance, AfterAPreviousYearTheRowSaysItWasCarried) {
    AddAccounts({"1001"});
    // The earlier year's file is created empty: its presence beside the current one is enough to
    // change the row's text, and nothing is read from it.
    QFile previous(app.Folder() + QStringLiteral("/2006.kvd"));
    ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
    previous.close();
    ASSERT_TRUE(
        OpeningBalanceRecord(1).Write("1001", 1, 0, 5, SessionOf(Db()), HasPreviousYearFile()));
    EXPECT_EQ(Text("Select RTrim(MRY) From P0"), QStringLiteral("上 年 结 转"));
}

TEST_F(OpeningBalance, WithoutBusinessMonthOneTheOldBalanceStays) {
    AddAccounts({"1001"});
    AddOpening("1001", 1, 100);
    Db().Execute(QStringLiteral("Delete From SysCsTab Where CS=4 And CSN=1"));
    // An amount of 0 would normally delete the row. That the 100 survives shows that the setting
    // is tested before the deletion, not just before the insertion.
    EXPECT_FALSE(
        OpeningBalanceRecord(1).Write("1001", 1, 0, 0, SessionOf(Db()), HasPreviousYearFile()));
    EXPECT_EQ(OpeningRows(), QStringList{"1001 1 100 0"});
}

TEST_F(OpeningBalance, AFailedInsertKeepsTheRowsItWouldHaveDeleted) {
    AddAccounts({"1001", "1001-1"});
    AddOpening("1001", 1, 500);
    AddOpening("1001-1", 1, 100);
    // The trigger lets deletions through and stops the insertion that follows. Both the leaf's own
    // row and the one on its parent have to come back, so the deletions and the insertion must
    // stand or fall together.
    Db().Execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON P0 BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(
        OpeningBalanceRecord(1).Write("1001-1", 1, 0, 7, SessionOf(Db()), HasPreviousYearFile()),
        platform::db::DbException);
    EXPECT_EQ(OpeningRows(), (QStringList{"1001 1 500 0", "1001-1 1 100 0"}));
}

TEST_F(OpeningBalance, SumsEachAccountsSubtree) {
    AddAccount({"1001"});
    AddAccount({"1002", "1", "吨"});
    AddAccount({"1002-1", "1", "吨"});
    AddAccount({"1002-2", "1", "吨"});
    AddAccount({"10021"});
    AddOpening("1001", -1, 10, 3);  // quantity on an account without quantities is dropped
    AddOpening("1002-1", 1, 100, 2);
    AddOpening("1002-2", -1, 30, 1, QStringLiteral("    "));
    AddOpening("10021", 1, 7);  // begins with 1002 but is not below it
    AddOpening("1003", 1, 1000);
    // A voucher line with the same mark 4 as an opening row. It differs by its voucher number, and
    // that alone has to keep its 999 out of the sums.
    Db().Execute(
        QStringLiteral("Insert Into P0(T,CER,RN,KNO,F,MY,NU,MK,TT) "
                       "Values('20070105','0001',1,'1002-1',1,999,9,'4','01')"));

    CQvDataArray top;
    CZwSubt(1).LoadAll(Db(), top, CQvData::kWhereChildren);
    COpeningBalanceArray sums;
    // The sums answer to the accounts in top by position: 1001, 1002, 10021. For 1002 the credit
    // side is subtracted, 100 - 30 = 70 and 2 - 1 = 1. The row of 1003 has no account in the chart
    // and so adds to nothing.
    OpeningBalanceRecord(1).SumSubtrees(QString(), top, sums, Db());
    ASSERT_EQ(sums.size(), 3);
    EXPECT_DOUBLE_EQ(sums[0].m_dAmount, -10);
    EXPECT_DOUBLE_EQ(sums[0].m_dQuantity, 0);
    EXPECT_DOUBLE_EQ(sums[1].m_dAmount, 70);
    EXPECT_DOUBLE_EQ(sums[1].m_dQuantity, 1);
    EXPECT_DOUBLE_EQ(sums[2].m_dAmount, 7);

    CQvDataArray level;
    CZwSubt parent(1);
    parent.SetCode(QStringLiteral("1002"));
    parent.LoadAll(Db(), level, CQvData::kWhereChildren);
    // The array still holds the three results from before. A size of 2 shows that it is filled
    // afresh and not appended to.
    OpeningBalanceRecord(1).SumSubtrees(QStringLiteral("1002"), level, sums, Db());
    ASSERT_EQ(sums.size(), 2);
    EXPECT_DOUBLE_EQ(sums[0].m_dAmount, 100);
    EXPECT_DOUBLE_EQ(sums[1].m_dAmount, -30);
    EXPECT_DOUBLE_EQ(sums[1].m_dQuantity, -1);
}

TEST_F(OpeningBalance, TheSingleEntryLedgerKeepsItsRowsInPX) {
    // The flag 0 given to the record picks the chart XM and the entries PX. The last check makes
    // sure that P0 stays empty.
    AddAccounts({"101"}, QStringLiteral("XM"));
    ASSERT_TRUE(
        OpeningBalanceRecord(0).Write("101", -1, 0, 9, SessionOf(Db()), HasPreviousYearFile()));
    EXPECT_EQ(OpeningRows(QStringLiteral("PX")), QStringList{"101 -1 9 0"});
    EXPECT_TRUE(OpeningRows().isEmpty());
}

}  // namespace
