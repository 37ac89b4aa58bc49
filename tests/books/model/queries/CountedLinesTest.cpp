// Every book reads the same lines as counting: posted lines only, and the opening rows (an empty,
// blank or NULL voucher number) in the opening balance, never as a movement of a month.
#include <gtest/gtest.h>

#include "books/queries/BookRow.h"
#include "books/queries/QtyBookRow.h"
#include "core/catalog/QvDataArray.h"
#include "core/data/LineStatus.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/db/Recordset.h"
#include "tests/books/support/BookFixture.h"

namespace {

// Fills account 1001 with the cases a count can get wrong. Three posted opening rows carry an
// empty, a blank and a NULL voucher number and give 100 + 20 - 4 = 116; two posted movements give
// debit 30 and credit 5. The lines of 1000 and 2000 have MK 0, so a book that took them in would
// be far off. The quantities are distinct powers of two, which helps to trace a wrong sum to its
// line.
class CountedLines : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        Account("1001", "现金", 0, 0, "1");
        Add({{"P0", "20070101", "", "1001", 1, 100, "4", nullptr, "", 1},
             {"P0", "20070101", "    ", "1001", 1, 20, "4", nullptr, "", 2},
             {"P0", "20070101", nullptr, "1001", -1, 4, "4", "01", "", 4},
             {"P0", "20070210", "0001", "1001", 1, 30, "4", nullptr, "", 8},
             {"P0", "20070315", "0002", "1001", -1, 5, "4", nullptr, "", 16},
             {"P0", "20070316", "0003", "1001", 1, 1000, "0", nullptr, "", 32},
             {"P0", "20070101", "", "1001", 1, 2000, "0", nullptr, "", 64}});
    }
};

TEST_F(CountedLines, EveryBookCountsTheSameLines) {
    // Read back row by row: opening 116, debit 30, credit 5, closing 141; quantities 5, 8, 16.
    double opening = 0, debit = 0, credit = 0;
    {
        // The block ends the recordset's life before the books query the same database.
        platform::db::Recordset lines(*db, QStringLiteral("Select MK,CER,F,MY From P0"));
        for (; !lines.IsEOF(); lines.MoveNext()) {
            if (!IsPosted(lines.GetText(0))) continue;
            const double signedAmount = lines.GetDouble(2) * lines.GetDouble(3);
            // The opening check comes before the split by side: the NULL row of -4 has to lower
            // the opening from 120 to 116, not raise the credit from 5 to 9.
            if (IsOpeningRow(lines.GetText(1)))
                opening += signedAmount;
            else if (signedAmount > 0)
                debit += signedAmount;
            else
                credit -= signedAmount;
        }
    }
    // Fixed numbers pin the count first, so the comparisons below cannot agree on a count that is
    // itself wrong.
    ASSERT_EQ(opening, 116);
    ASSERT_EQ(debit, 30);
    ASSERT_EQ(credit, 5);
    const double closing = opening + debit - credit;

    const BookRow p0(QStringLiteral("P0"));
    BookRowArray detail;
    p0.QueryDetail(false, false, QStringLiteral("1001"), QStringLiteral("01"), QStringLiteral("12"),
                   detail, *db);
    ASSERT_GT(detail.GetSize(), 2);
    EXPECT_EQ(detail[0].m_balance, opening);
    // The last row carries the year's totals, and its debit is 30 rather than 150: opening amounts
    // reach the balance alone.
    EXPECT_EQ(detail[detail.GetSize() - 1].m_debit, debit);
    EXPECT_EQ(detail[detail.GetSize() - 1].m_credit, credit);
    EXPECT_EQ(detail[detail.GetSize() - 1].m_balance, closing);

    BookRowArray summary;
    p0.QueryMonthlySummary(false, false, QStringLiteral("1001"), QStringLiteral("01"),
                           QStringLiteral("12"), summary, *db);
    ASSERT_GT(summary.GetSize(), 2);
    EXPECT_EQ(summary[0].m_balance, opening);
    EXPECT_EQ(summary[0].m_debit, 0);
    EXPECT_EQ(summary[summary.GetSize() - 1].m_debit, debit);
    EXPECT_EQ(summary[summary.GetSize() - 1].m_credit, credit);
    EXPECT_EQ(summary[summary.GetSize() - 1].m_balance, closing);

    QtyBookRowArray quantities;
    QtyBookRow::QueryQuantity(false, false, QStringLiteral("1001"), QStringLiteral("01"),
                              QStringLiteral("12"), quantities, *db, QStringLiteral("P0"));
    ASSERT_GT(quantities.GetSize(), 2);
    EXPECT_EQ(quantities[0].m_balance, opening);
    // Quantities take the sign of the side as amounts do, so this opening is -1 although its
    // amount is 116.
    EXPECT_EQ(quantities[0].m_balanceQuantity, 1 + 2 - 4);
    const QtyBookRow& year = quantities[quantities.GetSize() - 1];
    EXPECT_EQ(year.m_debit, debit);
    EXPECT_EQ(year.m_credit, credit);
    EXPECT_EQ(year.m_balance, closing);
    EXPECT_EQ(year.m_balanceQuantity, 1 + 2 - 4 + 8 - 16);

    CZwSubt chart(1);
    CQvDataArray accounts;
    chart.LoadAll(*db, accounts, CQvData::kWhereChildren);
    AccountSumsOptions options;
    // The range takes in 1 January, the date of the opening rows, yet their amounts must show in
    // the balance only.
    options.startDate = QStringLiteral("20070101");
    options.endDate = QStringLiteral("20071231");
    const AccountSumsResult result = p0.QueryAccountSums(options, *db, accounts);
    ASSERT_EQ(result.sums.size(), 1u);
    EXPECT_EQ(result.sums[0].debit, debit);
    EXPECT_EQ(result.sums[0].credit, credit);
    EXPECT_EQ(result.sums[0].balance, closing);
}

}  // namespace
