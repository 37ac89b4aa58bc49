// The lines of a bank reconciliation of the single-entry ledger, over a year data file made
// without an application.
#include <gtest/gtest.h>

#include "single/reconciliation/model/Reconciliation.h"
#include "tests/single/model/support/SingleEntryRows.h"
#include "tests/single/model/support/SingleEntryYearFile.h"

namespace {

// Lines up both sides of a bank reconciliation over stored entries and compares them, row by row,
// with the lines a test spells out. Tests store entries through AddRow, BuildReconciliationRows
// turns them into rows, and Expect checks the dates, memos and amounts of both sides. The mark of
// an entry decides where it goes: "1" lists it on the own side, "0" on the other side, and the own
// balance takes in the entries not marked "1". A Line is one expected row, own side first, filled
// by position.
struct Line {
    QString ownDate, ownMemo;
    double ownAmount;
    QString otherDate, otherMemo;
    double otherAmount;
};

class ReconciliationTest : public SingleEntryYearFile {
protected:
    void SetUp() override {
        SingleEntryYearFile::SetUp();
        AddSingleEntryAccount(*db, QStringLiteral("1002"));
    }

    // The direction f is 1 for a receipt and -1 for a payment while my stays positive: 300 with 1
    // and 100 with -1 leave a balance of 200.
    void AddRow(const QString& code, const QString& date, const QString& cer, int f, double my) {
        AddSingleEntryRow(*db, code, date, cer, f, my);
    }
    void AddAccount(const QString& code) { AddSingleEntryAccount(*db, code); }

    // The start and the account are fixed, so every entry meant to be listed must belong to 1002
    // and be dated from 20070301 on. The other side's balance is given by the caller and not
    // summed from entries.
    ReconcileRowArray Build(double otherBalance, const QString& end = QStringLiteral("20070331")) {
        ReconcileRowArray rows;
        BuildReconciliationRows(QStringLiteral("20070301"), end, QStringLiteral("1002"),
                                otherBalance, Db(), rows);
        return rows;
    }

    static void Expect(const ReconcileRowArray& rows, const std::vector<Line>& lines) {
        // A wrong count returns from Expect here, before the loop can index past the shorter
        // array. Only Expect ends; the calling test goes on.
        ASSERT_EQ(rows.GetSize(), int(lines.size()));
        for (int i = 0; i < rows.GetSize(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].ownDate, lines[i].ownDate);
            EXPECT_EQ(rows[i].ownMemo, lines[i].ownMemo);
            EXPECT_DOUBLE_EQ(rows[i].ownAmount, lines[i].ownAmount);
            EXPECT_EQ(rows[i].otherDate, lines[i].otherDate);
            EXPECT_EQ(rows[i].otherMemo, lines[i].otherMemo);
            EXPECT_DOUBLE_EQ(rows[i].otherAmount, lines[i].otherAmount);
        }
    }

    const QString before = QStringLiteral("调节前本账户余额");
    const QString otherBefore = QStringLiteral("调节前对方账户余额");
    const QString income = QStringLiteral("加：未达收入");
    const QString expense = QStringLiteral("减：未达支出");
    const QString after = QStringLiteral("调节后本账户余额");
    const QString otherAfter = QStringLiteral("调节后对方账户余额");
    // AddRow passes no memo, so listed entries are expected to carry this text from the support
    // function.
    const QString memo = QStringLiteral("摘要");
};

TEST_F(ReconciliationTest, ReconciledEntriesGiveFourLinesWithBothSeparators) {
    // Both entries are marked "2": they count in the balance, 300 - 100 = 200, and stand in
    // neither list, so the separators show zero.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070305"), QStringLiteral("2"), 1, 300);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070310"), QStringLiteral("2"), -1, 100);
    Expect(Build(200), {{"", before, 200, "", otherBefore, 200},
                        {"", income, 0, "", income, 0},
                        {"", expense, 0, "", expense, 0},
                        {"", after, 200, "", otherAfter, 200}});
}

TEST_F(ReconciliationTest, OwnBalanceCountsOpeningRowsAndStopsAtTheEndDate) {
    // An opening row (no mark) counts in the balance and in no list; rows marked "1" never count
    // in the balance, rows after the end date count nowhere.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070101"), QStringLiteral(" "), 1, 1000);
    // This entry works twice: it lowers the own balance to 1000 - 150 = 850, and it is an expense
    // the other side has not reached, 920.5 - 150 = 770.5.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070302"), QStringLiteral("0"), -1, 150);
    // Listed on the own side only, it brings 850 to 920 after adjustment.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070303"), QStringLiteral("1"), 1, 70);
    // One entry of each mark lies past the end date, so a missing date limit would show in the
    // balance as well as in both lists.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070401"), QStringLiteral("1"), 1, 999);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070402"), QStringLiteral("2"), 1, 888);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070403"), QStringLiteral("0"), -1, 777);
    Expect(Build(920.5), {{"", before, 850, "", otherBefore, 920.5},
                          {"", income, 70, "", income, 0},
                          {"2007.03.03", memo, 70, "", expense, 150},
                          {"", expense, 0, "2007.03.02", memo, 150},
                          {"", after, 920, "", otherAfter, 770.5}});
}

TEST_F(ReconciliationTest, EntriesOnThePeriodsFirstAndLastDayCount) {
    // The statement's last day belongs to the balance and to the unreached lists, the period's
    // first day to the lists; the day before and the day after belong to neither list.
    const QString code = QStringLiteral("1002");
    // The own balance is 50 + 11 - 3 + 1000 = 1058; the entry of 20070228 is part of it although
    // it is too early for the lists.
    AddRow(code, QStringLiteral("20070331"), QStringLiteral("2"), 1, 50);
    AddRow(code, QStringLiteral("20070301"), QStringLiteral("1"), 1, 7);
    AddRow(code, QStringLiteral("20070301"), QStringLiteral("0"), 1, 11);
    AddRow(code, QStringLiteral("20070331"), QStringLiteral("0"), -1, 3);
    AddRow(code, QStringLiteral("20070331"), QStringLiteral("1"), -1, 13);
    AddRow(code, QStringLiteral("20070228"), QStringLiteral("0"), 1, 1000);
    AddRow(code, QStringLiteral("20070401"), QStringLiteral("0"), 1, 2000);
    AddRow(code, QStringLiteral("20070401"), QStringLiteral("1"), 1, 4000);
    // After adjustment the own side is 1058 + 7 - 13 = 1052 and the other side 1000 + 11 - 3 =
    // 1008.
    Expect(Build(1000), {{"", before, 1058, "", otherBefore, 1000},
                         {"", income, 7, "", income, 11},
                         {"2007.03.01", memo, 7, "2007.03.01", memo, 11},
                         {"", expense, 13, "", expense, 3},
                         {"2007.03.31", memo, 13, "2007.03.31", memo, 3},
                         {"", after, 1052, "", otherAfter, 1008}});
}

TEST_F(ReconciliationTest, ReceiptsMergeSideBySideBeforeEachSidesPayments) {
    // The entry of the 8th is stored before that of the 4th, so the expected order shows that the
    // lists go by date and not by insertion.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070308"), QStringLiteral("1"), 1, 20);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070304"), QStringLiteral("1"), 1, 10);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070306"), QStringLiteral("0"), -1, 40);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 30);
    // Each side runs on its own: the own side needs two rows for its receipts, while the other
    // side has one and already shows its expense separator beside the second. The separators
    // therefore need not share a row.
    Expect(Build(0), {{"", before, -10, "", otherBefore, 0},
                      {"", income, 30, "", income, 30},
                      {"2007.03.04", memo, 10, "2007.03.05", memo, 30},
                      {"2007.03.08", memo, 20, "", expense, 40},
                      {"", expense, 0, "2007.03.06", memo, 40},
                      {"", after, 20, "", otherAfter, -10}});
}

TEST_F(ReconciliationTest, ASideWhoseListEndsFirstStillShowsItsSeparator) {
    // The own side has two receipts, the other side only a payment: the merge goes on after both
    // lists are used up until the own side's separator is shown.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070304"), QStringLiteral("1"), 1, 10);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070308"), QStringLiteral("1"), 1, 20);
    AddRow(QStringLiteral("1002"), QStringLiteral("20070306"), QStringLiteral("0"), -1, 40);
    // The other side is used up after its payment, so the row with the own expense separator has
    // empty texts and a zero there.
    Expect(Build(0), {{"", before, -40, "", otherBefore, 0},
                      {"", income, 30, "", income, 0},
                      {"2007.03.04", memo, 10, "", expense, 40},
                      {"2007.03.08", memo, 20, "2007.03.06", memo, 40},
                      {"", expense, 0, "", "", 0},
                      {"", after, -10, "", otherAfter, -40}});
}

TEST_F(ReconciliationTest, OtherAccountsAndCodesWithQuotesAreNotMixedIn) {
    AddAccount(QStringLiteral("1001"));
    // Marked "1" in the period, this 5 would appear as own income if the quote in the code below
    // ended the SQL text and let its Or match every row.
    AddRow(QStringLiteral("1001"), QStringLiteral("20070305"), QStringLiteral("1"), 1, 5);
    ReconcileRowArray rows;
    BuildReconciliationRows(QStringLiteral("20070301"), QStringLiteral("20070331"),
                            QStringLiteral("1002' Or '1'='1"), 0, Db(), rows);
    Expect(rows, {{"", before, 0, "", otherBefore, 0},
                  {"", income, 0, "", income, 0},
                  {"", expense, 0, "", expense, 0},
                  {"", after, 0, "", otherAfter, 0}});
    // A start after the end: empty lists and sums, the balances stay.
    rows.RemoveAll();
    // The 5th is after the end, 20070301, so the 8 stays out of the own balance, and no date can
    // lie in the reversed period to be listed.
    AddRow(QStringLiteral("1002"), QStringLiteral("20070305"), QStringLiteral("0"), 1, 8);
    BuildReconciliationRows(QStringLiteral("20070331"), QStringLiteral("20070301"),
                            QStringLiteral("1002"), 3, Db(), rows);
    Expect(rows, {{"", before, 0, "", otherBefore, 3},
                  {"", income, 0, "", income, 0},
                  {"", expense, 0, "", expense, 0},
                  {"", after, 0, "", otherAfter, 3}});
}

}  // namespace
