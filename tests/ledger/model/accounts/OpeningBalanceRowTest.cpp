// An opening-balance row written without an application: it carries the operator and the memo
// the caller states, a second write replaces it, and a new start of the business year dates
// every opening row anew.

#include <gtest/gtest.h>

#include "ledger/accounts/OpeningBalance.h"
#include "tests/ledger/model/support/LedgerYearFile.h"

namespace {

using OpeningBalanceRow = LedgerYearFile;

TEST_F(OpeningBalanceRow, TheRowCarriesTheSessionsOperatorAndTheStatedMemo) {
    const Session session{Db(), 2007, QStringLiteral("102")};
    const QString row =
        QStringLiteral("Select RTrim(MRY)+'|'+RTrim(OPNO)+'|'+RTrim(T) From P0 Where KNO='1001'");
    // The last argument picks the memo: false stores 期 初 余 额, true 上 年 结 转. The operator, 102,
    // comes from the session.
    ASSERT_TRUE(OpeningBalanceRecord(1).Write(QStringLiteral("1001"), 1, 0, 25, session, false));
    EXPECT_EQ(Text(row), QStringLiteral("期 初 余 额|102|20070101"));

    // The sign and the amount change as well, so a count of 1 shows that the first row was
    // replaced rather than joined by another.
    ASSERT_TRUE(OpeningBalanceRecord(1).Write(QStringLiteral("1001"), -1, 0, 30, session, true));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From P0 Where KNO='1001'")), 1);
    EXPECT_EQ(Text(row), QStringLiteral("上 年 结 转|102|20070101"));
    OpeningBalanceRecord read(1);
    // Read returns the direction, -1 here, and leaves the amount in m_dAmount unsigned.
    EXPECT_EQ(read.Read(QStringLiteral("1001"), Db()), -1);
    EXPECT_DOUBLE_EQ(read.m_dAmount, 30);
}

TEST_F(OpeningBalanceRow, ANewStartOfTheYearDatesEveryOpeningRowAndNoVoucherLine) {
    for (const char* table : {"P0", "PM"})
        for (const char* number : {"''", "'    '", "Null", "'0001'"})
            Db().Execute(QStringLiteral("Insert Into %1(T,CER,RN,KNO,TT,MK) "
                                        "Values('20070101',%2,0,'1001','01','4')")
                             .arg(QLatin1String(table), QLatin1String(number)));
    RedateOpeningRows(QStringLiteral("20061226"), Db());
    for (const char* table : {"P0", "PM"}) {
        SCOPED_TRACE(table);
        // The count reaches 3 because the comparison with '' also takes in the four blanks; Null
        // equals nothing in SQL and needs its own condition.
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From %1 Where T='20061226' And (CER='' Or "
                                       "CER Is Null)")
                            .arg(QLatin1String(table))),
                  3);
        // The numbered line keeps its date.
        EXPECT_EQ(Text(QStringLiteral("Select RTrim(T) From %1 Where CER='0001'")
                           .arg(QLatin1String(table))),
                  QStringLiteral("20070101"));
    }
}

}  // namespace
