// The amount book's queries over P0 and PX: the filters, the opening row, the running balance,
// the month and year-to-date rows, and the opening rows that must never count as movement.
#include <gtest/gtest.h>

#include "books/queries/BookRow.h"
#include "tests/books/support/BookFixture.h"

namespace {

// One row as "date|voucher|memo|operator|debit|credit|balance".
QString Text(const BookRow& row) {
    // The numbers use the general format, so whole amounts print without decimals. It keeps six
    // significant digits, so test amounts should stay below a million to remain readable.
    return QStringLiteral("%1%2%3|%4|%5|%6|%7|%8|%9")
        .arg(row.m_year, row.m_month, row.m_day, row.m_voucherNo, row.m_memo, row.m_operator)
        .arg(row.m_debit)
        .arg(row.m_credit)
        .arg(row.m_balance);
}

QStringList Texts(const BookRowArray& rows) {
    QStringList list;
    for (int i = 0; i < rows.GetSize(); ++i) list << Text(rows[i]);
    return list;
}

TEST(BookFilters, AccountAndStatusConditions) {
    // The conditions for the accounts themselves come first, then those for their subtrees. One
    // wildcard anywhere in the list puts RTrim around the account comparisons of all codes, so
    // 2001 gets it as well next to 10*. A quote inside a code is doubled to keep the SQL literal
    // whole.
    const struct {
        const char* codes;
        const char* filter;
    } cases[] = {
        {"1002", "(KNO Like '1002' Or KNO Like '1002-*')"},
        {"1002;1012",
         "(KNO Like '1002' Or KNO Like '1012' Or KNO Like '1002-*' Or KNO Like "
         "'1012-*')"},
        {"10?2", "(RTrim(KNO) Like '10?2' Or KNO Like '10?2-*')"},
        {"10*;2001",
         "(RTrim(KNO) Like '10*' Or RTrim(KNO) Like '2001' Or KNO Like '10*-*' Or "
         "KNO Like '2001-*')"},
        {"10'1", "(KNO Like '10''1' Or KNO Like '10''1-*')"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildAccountFilter(QString::fromLatin1(c.codes)), QString::fromLatin1(c.filter))
            << c.codes;

    const BookRow p0(QStringLiteral("P0"));
    EXPECT_EQ(p0.BuildStatusFilter(false, false), "Mk='4'");
    EXPECT_EQ(p0.BuildStatusFilter(true, true), "");
    // The table name is accepted in lower case. For PX the two flags narrow the rows, while for P0
    // the first flag widens them.
    const BookRow px(QStringLiteral("px"));
    EXPECT_EQ(px.BuildStatusFilter(false, false), "");
    EXPECT_EQ(px.BuildStatusFilter(false, true), "(Cer='0' Or Cer='2' Or (Cer='' Or Cer Is Null))");
    EXPECT_EQ(px.BuildStatusFilter(true, false), "(Cer='2' Or Cer='1')");
    // Both conditions joined by And leave only Cer '2', the one value found in each.
    EXPECT_EQ(px.BuildStatusFilter(true, true),
              "(Cer='0' Or Cer='2' Or (Cer='' Or Cer Is Null)) And (Cer='2' Or Cer='1')");
}

TEST(BookRowRecord, AddAmountsTakesTheBalanceAndItsDirection) {
    BookRow total(QStringLiteral("P0"));
    total.m_memo = QStringLiteral("x");
    BookRow row;
    row.m_debit = 5;
    row.m_credit = 2;
    row.m_balance = -0.00002;
    total.AddAmounts(row);
    total.AddAmounts(row);
    EXPECT_EQ(total.m_debit, 10);
    EXPECT_EQ(total.m_credit, 4);
    EXPECT_EQ(total.m_direction, -1);
    // The direction comes from the row added last, not from a running sum: summing would give
    // -0.000039 and keep the direction at -1. The two values also show that a balance of 0.000001
    // counts as zero while -0.00002 does not.
    row.m_balance = 0.000001;
    total.AddAmounts(row);
    EXPECT_EQ(total.m_direction, 0);
    // Reset clears the memo and the amounts but keeps the table the row belongs to.
    total.Reset();
    EXPECT_EQ(total.m_source, "P0");
    EXPECT_EQ(total.m_memo, "");
    EXPECT_EQ(total.m_debit, 0);
}

class BookQueries : public BookFixture {};

TEST_F(BookQueries, DetailFromMayCarriesTheEarlierMonthsIntoItsOpeningRow) {
    Add({{"P0", "20070101", "", "1002", 1, 1000, "4", nullptr, "上年结转", 0, "103"},
         {"P0", "20070110", "0001", "1002-01", 1, 300},
         {"P0", "20070320", "0002", "1002-02", -1, 50},
         {"P0", "20070401", nullptr, "1002", 1, 7},  // no voucher number: an opening row
         {"P0", "20070502", "0001", "1002", -1, 20, "4", nullptr, "付款"},
         {"P0", "20070503", "0002", "1002", 1, 99, "0"},  // not reviewed
         {"P0", "20070504", "0003", "1003", 1, 99}});
    BookRowArray rows;
    EXPECT_EQ(BookRow(QStringLiteral("P0"))
                  .QueryDetail(false, false, QStringLiteral("1002"), QStringLiteral("05"),
                               QStringLiteral("12"), rows, *db),
              2);
    // The opening balance is 1000 + 7 + 300 - 50 = 1257. The row's debit and credit show only the
    // earlier movement, 300 and 50, without the opening rows. May has a single entry, so no month
    // total follows.
    EXPECT_EQ(Texts(rows), QStringList({"20070501||期 初 余 额 汇 总||300|50|1257",
                                        "20070502|0001|付款|102|0|20|1237"}));

    // From January the single opening row shows its own memo and operator, and the NULL row
    // still counts into the opening balance only.
    rows.RemoveAll();
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, QStringLiteral("1002"), QStringLiteral("01"),
                     QStringLiteral("01"), rows, *db);
    ASSERT_EQ(rows.GetSize(), 2);
    // There are two opening rows here, 1000 and 7, so they are merged under the summary memo with
    // no operator. The 7 counts from January although it is dated in April.
    EXPECT_EQ(Text(rows[0]), "20070101||期 初 余 额 汇 总||0|0|1007");
    EXPECT_EQ(Text(rows[1]), "20070110|0001||102|300|0|1307");

    // With unreviewed vouchers included, the unreviewed line counts, opening sums included.
    rows.RemoveAll();
    BookRow(QStringLiteral("P0"))
        .QueryDetail(true, false, QStringLiteral("1002"), QStringLiteral("06"),
                     QStringLiteral("12"), rows, *db);
    ASSERT_EQ(rows.GetSize(), 1);
    // The debit is 300 + 99, the credit 50 + 20, and the balance 1007 + 399 - 70 = 1336. The
    // opening row appears even with no entry after it.
    EXPECT_EQ(Text(rows[0]), "20070601||期 初 余 额 汇 总||399|70|1336");
}

TEST_F(BookQueries, DetailClosesMonthsWithTotalsAndYearToDateRows) {
    Add({{"P0", "20070101", "", "1002", 1, 100, "4", nullptr, "上年结转", 0, "103"},
         {"P0", "20070105", "0001", "1002-01", 1, 10},
         {"P0", "20070106", "0002", "1002", -1, 4},
         {"P0", "20070215", "0001", "1002-02-01", 1, 1},
         {"P0", "20070301", "0001", "1002", -1, 2},
         {"P0", "20070302", "0002", "1002", 1, 3}});
    BookRowArray rows;
    rows.Add(BookRow());  // the queries append, never clear
    // The result is the size of the whole array, the blank row added before included: 1 + 10 = 11.
    EXPECT_EQ(BookRow(QStringLiteral("P0"))
                  .QueryDetail(false, false, QStringLiteral("1002"), QStringLiteral("01"),
                               QStringLiteral("12"), rows, *db),
              11);
    rows.RemoveAt(0);
    // A lone opening row keeps its own memo and operator. January has two entries and gets a month
    // total, but as the first month no year-to-date row. February has one entry and gets only the
    // year-to-date row, 10 + 1 = 11. March gets both.
    EXPECT_EQ(Texts(rows), QStringList({
                               "20070101||上年结转|103|0|0|100",
                               "20070105|0001||102|10|0|110",
                               "20070106|0002||102|0|4|106",
                               "20070131||  本 月 合 计||10|4|106",
                               "20070215|0001||102|1|0|107",
                               "20070228||  本 年 累 计||11|4|107",
                               "20070301|0001||102|0|2|105",
                               "20070302|0002||102|3|0|108",
                               "20070331||  本 月 合 计||3|2|108",
                               "20070331||  本 年 累 计||14|6|108",
                           }));
}

TEST_F(BookQueries, DetailOfOneMonthAndOneEntryIsTheOpeningRowAndTheEntry) {
    Add({{"P0", "20070101", "", "1002", 1, 100},
         {"P0", "20070102", "", "1002", 1, 1},
         {"P0", "20070305", "0001", "1002", 1, 10}});
    BookRowArray rows;
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, QStringLiteral("1002"), QStringLiteral("01"),
                     QStringLiteral("03"), rows, *db);
    EXPECT_EQ(Texts(rows),
              QStringList({"20070101||期 初 余 额 汇 总||0|0|101", "20070305|0001||102|10|0|111"}));

    // Entries that keep one month although they say otherwise of their dates close once, on the
    // last day of the month they carry.
    Add({{"P0", "20070310", "0002", "1002", 1, 5},
         {"P0", "20070410", "0003", "1002", -1, 1, "4", "03"}});
    rows.RemoveAll();
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, QStringLiteral("1002"), QStringLiteral("02"),
                     QStringLiteral("12"), rows, *db);
    ASSERT_EQ(rows.GetSize(), 5);
    // The entry dated April 10 carries month 03, so it is closed with March: debit 10 + 5, credit
    // 1, balance 101 + 15 - 1 = 115.
    EXPECT_EQ(Text(rows[4]), "20070331||  本 月 合 计||15|1|115");

    // No opening and no earlier movement: the first balance is the entry's own.
    rows.RemoveAll();
    Add({{"P0", "20070601", "0001", "2001", -1, 8}});
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, QStringLiteral("2001"), QStringLiteral("01"),
                     QStringLiteral("12"), rows, *db);
    // With nothing to carry forward, no opening row is written at all.
    EXPECT_EQ(Texts(rows), QStringList({"20070601|0001||102|0|8|-8"}));
}

TEST_F(BookQueries, DetailOfManyEntriesTakesOneBufferOfItsSize) {
    // 300 entries over three months: with the month totals and year-to-date rows the book holds
    // 305 rows, which a doubling array would hold in a buffer of 512.
    for (int i = 0; i < 300; ++i) {
        // The index gives 100 entries each to January, February and March, all on the 15th. Both
        // byte arrays must outlive the Add call, which gets pointers into them.
        const QByteArray date = QByteArray("20070") + char('1' + i / 100) + "15";
        const QByteArray cer = QByteArray::number(1000 + i);
        Add({{"P0", date.constData(), cer.constData(), "1002", 1, 1}});
    }
    BookRowArray rows;
    BookRow(QStringLiteral("P0"))
        .QueryDetail(false, false, QStringLiteral("1002"), QStringLiteral("01"),
                     QStringLiteral("12"), rows, *db);
    // These are 300 entries, three month totals and year-to-date rows for February and March.
    ASSERT_EQ(rows.GetSize(), 305);
    EXPECT_EQ(rows[rows.GetSize() - 1].m_balance, 300);
    // The entries, two rows for each of the twelve months and a carry-forward row.
    EXPECT_EQ(rows.GetCapacity(), 300 + 2 * 12 + 1);
}

TEST_F(BookQueries, WildcardsAndSeveralCodesSelectTheirSubtrees) {
    // The amounts are powers of two, so each balance tells exactly which accounts were selected.
    Add({{"P0", "20070105", "0001", "1002", 1, 1},
         {"P0", "20070105", "0002", "1012-01", 1, 2},
         {"P0", "20070105", "0003", "1032", 1, 4},
         {"P0", "20070105", "0004", "1003", 1, 8},
         {"P0", "20070105", "0005", "10021", 1, 16}});
    const auto balanceOf = [&](const char* codes) {
        BookRowArray rows;
        BookRow(QStringLiteral("P0"))
            .QueryMonthlySummary(false, false, QString::fromLatin1(codes), QStringLiteral("01"),
                                 QStringLiteral("12"), rows, *db);
        return rows.GetSize() ? rows[rows.GetSize() - 1].m_balance : -1;
    };
    EXPECT_EQ(balanceOf("1002"), 1);
    EXPECT_EQ(balanceOf("1002;1012"), 3);
    // 7 is 1 + 2 + 4: the question mark stands for one character, and 1012-01 comes in through the
    // subtree of 1012. 10021 is one character too long.
    EXPECT_EQ(balanceOf("10?2"), 7);
    EXPECT_EQ(balanceOf("1*"), 31);
}

TEST_F(BookQueries, SummaryRowsAndOpeningRowsOfLaterMonths) {
    Add({{"P0", "20070101", "", "1002", 1, 100, "4", nullptr, "上年结转"},
         {"P0", "20070105", "0001", "1002", 1, 10},
         {"P0", "20070301", "", "1002", 1, 1000},
         {"P0", "20070302", nullptr, "1002", 1, 3000},
         {"P0", "20070305", "0002", "1002", -1, 20},
         {"P0", "20070405", "0002", "1002", -1, 5, "0"}});
    BookRowArray rows;
    BookRow(QStringLiteral("P0"))
        .QueryMonthlySummary(false, false, QStringLiteral("1002"), QStringLiteral("01"),
                             QStringLiteral("12"), rows, *db);
    // Unlike the detail, the summary gives January a total for its single entry. The opening rows
    // dated in March raise the balance in that month without showing as debit: 110 + 4000 - 20 =
    // 4090.
    EXPECT_EQ(
        Texts(rows),
        QStringList({"20070101||期 初 余 额 汇 总||0|0|100", "20070131||本 月 合 计||10|0|110",
                     "20070331||本 月 合 计||0|20|4090", "20070331||本 年 累 计||10|20|4090"}));

    rows.RemoveAll();
    BookRow(QStringLiteral("P0"))
        .QueryMonthlySummary(false, false, QStringLiteral("1002"), QStringLiteral("03"),
                             QStringLiteral("12"), rows, *db);
    // Starting in March, the same 4000 is already in the opening balance, 100 + 10 + 4000 = 4110.
    // March is now the first month shown and gets no year-to-date row.
    EXPECT_EQ(Texts(rows), QStringList({"20070301||期 初 余 额 汇 总||10|0|4110",
                                        "20070331||本 月 合 计||0|20|4090"}));
}

TEST_F(BookQueries, SingleEntrySideMarksChooseTheRows) {
    Add({{"PX", "20070101", "", "1002", 1, 1, "4"},
         {"PX", "20070105", "0", "1002", 1, 10, "4"},
         {"PX", "20070106", "1", "1002", 1, 100, "0"},
         {"PX", "20070107", "2", "1002", 1, 1000, "4"}});
    const auto total = [&](bool other, bool own) {
        BookRowArray rows;
        BookRow(QStringLiteral("PX"))
            .QueryDetail(other, own, QStringLiteral("1002"), QStringLiteral("01"),
                         QStringLiteral("12"), rows, *db);
        return rows.GetSize() ? rows[rows.GetSize() - 1].m_balance : 0;
    };
    // The digits show which rows were taken. Without flags all four count, the one with Mk 0 too,
    // since PX is not filtered by that column. The own side drops the 100 marked 1; the other side
    // drops the 10 and the opening row, whose mark is empty.
    EXPECT_EQ(total(false, false), 1111);
    EXPECT_EQ(total(false, true), 1011);
    EXPECT_EQ(total(true, false), 1100);
    EXPECT_EQ(total(true, true), 1000);
}

}  // namespace
