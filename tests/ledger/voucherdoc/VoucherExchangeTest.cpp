// The exchange gain and loss of the voucher window: the balancing lines of each currency's
// differences, and the command that types them into the voucher and is logged.

#include "ledger/LedgerCommands.h"
#include "tests/ledger/voucherdoc/VoucherCommandsFixture.h"
#include "tests/support/CommandDriving.h"

using VoucherView = CQvzwpzView;

namespace {

// The cases run in one database and build on each other: the second adds to the first's entry, and
// the later ones clear the entries first. An expected line reads account, side (1 debit, -1
// credit), amount, memo. The figures imply that 1000 units on 1002-2 or 1002-3 are worth 6850 and
// on 1002-4 9000, so a book value of 6800 gives a gain of 50.
TEST_F(VoucherCommandsTest, ExchangeDifferencesMakeBalancingLines) {
    SetUpCurrencies();
    {
        SCOPED_TRACE("one account: a gain on the account, the counterpart on 5501");
        Entry("03", "1002-2", 1, 6800, 1000);
        EXPECT_EQ(GainLoss(), QStringList({"1002-2|1|50.00|转出3月份汇兑收益",
                                           "5501|-1|50.00|转入3月份汇兑收益"}));
    }
    {
        SCOPED_TRACE("unreviewed entries and later months do not count");
        // Had this unreviewed 100 counted, the book value would be 6900 and the gain of 50 a loss
        // of 50.
        Entry("03", "1002-2", 1, 100, 0, "0");
        // An amount with no foreign units raises only the book value: for April 6800 + 500 = 7300
        // against 6850, the loss of 450 expected below.
        Entry("04", "1002-2", 1, 500, 0);
        EXPECT_EQ(GainLoss().value(0), "1002-2|1|50.00|转出3月份汇兑收益");
        // A loss: the debit on 5501 comes before the credit on the account.
        EXPECT_EQ(
            GainLoss(QStringLiteral("04")),
            QStringList({"5501|1|450.00|转入4月份汇兑损失", "1002-2|-1|450.00|转出4月份汇兑损失"}));
    }
    // Entries accumulate per account, so the table is emptied before new figures are set.
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("+30 and -30 in one currency: no counterpart");
        Entry("03", "1002-2", 1, 6820, 1000);
        Entry("03", "1002-3", 1, 6880, 1000);
        EXPECT_EQ(GainLoss(), QStringList({"1002-2|1|30.00|转出3月份汇兑收益",
                                           "1002-3|-1|30.00|转出3月份汇兑损失"}));
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("two currencies share one counterpart");
        Entry("03", "1002-2", 1, 6800, 1000);
        Entry("03", "1002-4", 1, 8990, 1000);
        EXPECT_EQ(GainLoss(), QStringList({"1002-2|1|50.00|转出3月份汇兑收益",
                                           "1002-4|1|10.00|转出3月份汇兑收益",
                                           "5501|-1|60.00|转入3月份汇兑收益"}));
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("a business month ending after the calendar month takes its last day's rate");
        // The month's boundary moves to 5 April, so the rate dated the 4th falls inside business
        // month 03: 1000 units at 700 per 100 are 7000, and 7000 - 6800 = 200.
        Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070405' Where CS=4 And CSN=4"));
        ASSERT_EQ(InsertExchangeRate("USD", {"20070404", 100, 700}, Db()), 1);
        Entry("03", "1002-2", 1, 6800, 1000);
        EXPECT_EQ(GainLoss().value(0), "1002-2|1|200.00|转出3月份汇兑收益");
        // Boundary and rate are both put back, because the last case again counts on a value of
        // 6850.
        Db().Execute(QStringLiteral("Update SysCsTab Set CsVal='20070401' Where CS=4 And CSN=4"));
        DeleteExchangeRate("USD", "20070404", Db());
    }
    Db().Execute(QStringLiteral("Delete From P0"));
    {
        SCOPED_TRACE("a difference below 0.001 makes no line");
        // 6850 - 6849.9991 = 0.0009, just under the limit.
        Entry("03", "1002-2", 1, 6849.9991, 1000);
        EXPECT_EQ(GainLoss(), QStringList());
    }
}

// Runs the command through the main window on a new voucher, first with a difference of 50 to type
// in, then with no entries at all. Both runs must add a log row numbered 106.
TEST_F(VoucherCommandsTest, ExchangeCommandTypesItsLinesAndIsLoggedAlsoWithout) {
    SetUpCurrencies();
    Entry("03", "1002-2", 1, 6800, 1000);
    GrantRights({"0001", "0114", "0116", "0124"});
    Doc* doc = NewVoucher();
    ASSERT_NE(doc, nullptr);
    VoucherView* view = View(doc);
    EXPECT_FALSE(ReadContextMenuItem(view, ledger::ID_EXCHANGE_GAIN_LOSS).enabled);  // on a note
    // The command is enabled only once a text cell is current, so the cell is selected before the
    // command is sent.
    view->SetCurrentCell(0, 0, 0, "TEXT");
    ASSERT_TRUE(ReadContextMenuItem(view, ledger::ID_EXCHANGE_GAIN_LOSS).enabled);
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_EXCHANGE_GAIN_LOSS));
    EXPECT_EQ(doc->m_nShownColumns, 7);
    EXPECT_EQ(doc->Cell(0, Doc::kAccountField), "1002-2");
    EXPECT_EQ(doc->Cell(0, Doc::kDebitField), "50");
    EXPECT_EQ(doc->Cell(0, Doc::kMemoField), "转出3月份汇兑收益");
    EXPECT_EQ(doc->Cell(1, Doc::kAccountField), "5501");
    EXPECT_EQ(doc->Cell(1, Doc::kCreditField), "50");
    EXPECT_EQ(app.LogRows().back(), std::make_pair(106, QStringLiteral("结转汇兑损益")));

    // Without stored entries there is no difference left to carry over; the second run must report
    // that and still be logged.
    Db().Execute(QStringLiteral("Delete From P0"));
    // Counted before the second run, so that the row checked below is known to be new and not the
    // first run's.
    const size_t logged = app.LogRows().size();
    ASSERT_TRUE(PressCommand(app.GetQvMainFrm(), ledger::ID_EXCHANGE_GAIN_LOSS));
    EXPECT_EQ(messages.Texts(), QStringList{"没有有效的凭证分录行！"});
    EXPECT_EQ(app.LogRows().size(), logged + 1);
    EXPECT_EQ(app.LogRows().back().first, 106);
}

}  // namespace
