// An opening-balance row written without an application: it carries the operator and the memo
// the caller states, and a second write replaces it.

#include <gtest/gtest.h>

#include "ledger/accounts/OpeningBalance.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

using OpeningBalanceRow = LedgerYearFile;

TEST_F(OpeningBalanceRow, TheRowCarriesTheSessionsOperatorAndTheStatedMemo) {
    const Session session{Db(), 2007, QStringLiteral("102")};
    const QString row =
        QStringLiteral("Select RTrim(MRY)+'|'+RTrim(OPNO)+'|'+RTrim(T) From P0 Where KNO='1001'");
    ASSERT_TRUE(OpeningBalanceRecord(1).Write(QStringLiteral("1001"), 1, 0, 25, session, false));
    EXPECT_EQ(Text(row), QStringLiteral("期 初 余 额|102|20070101"));

    ASSERT_TRUE(OpeningBalanceRecord(1).Write(QStringLiteral("1001"), -1, 0, 30, session, true));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where KNO='1001'")), 1);
    EXPECT_EQ(Text(row), QStringLiteral("上 年 结 转|102|20070101"));
    OpeningBalanceRecord read(1);
    EXPECT_EQ(read.Read(QStringLiteral("1001"), Db()), -1);
    EXPECT_DOUBLE_EQ(read.m_dAmount, 30);
}

}  // namespace
