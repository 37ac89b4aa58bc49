// The quantity-amount book of one account and the multi-column book spread over sub-accounts.
#include <gtest/gtest.h>

#include "books/queries/MultiColumnBook.h"
#include "books/queries/QtyBookRow.h"
#include "tests/books/support/BookFixture.h"

namespace {

// "date|voucher|memo|operator|dq|d|c|cq|b|bq"
QString Text(const QtyBookRow& row) {
    // The texts go in through one arg call, which replaces its markers in a single pass, so a
    // percent sign in a memo is not taken for a marker. The numbers follow in a template of their
    // own. Quantities stand outside the two amounts: 5|50|20|2 is debit 50 for 5 pieces, then
    // credit 20 for 2.
    return QStringLiteral("%1%2%3|%4|%5|%6|")
               .arg(row.m_year, row.m_month, row.m_day, row.m_voucherNo, row.m_memo,
                    row.m_operator) +
           QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(row.m_debitQuantity)
               .arg(row.m_debit)
               .arg(row.m_credit)
               .arg(row.m_creditQuantity)
               .arg(row.m_balance)
               .arg(row.m_balanceQuantity);
}

// "date|voucher|memo|a1,a2,...|balance"
QString Text(const MultiColumnBookRow& row) {
    // The columns are joined first, however many there are, so that one marker holds them all; %7
    // outlasts the first arg call and takes the balance.
    QStringList amounts;
    for (int i = 0; i < row.m_amounts.GetSize(); ++i) amounts << QString::number(row.m_amounts[i]);
    return QStringLiteral("%1%2%3|%4|%5|%6|%7")
        .arg(row.m_year, row.m_month, row.m_day, row.m_voucherNo, row.m_memo, amounts.join(u','))
        .arg(row.m_balance);
}

// The row type picks the Text overload, so both books share this. Comparing whole lists checks the
// number of rows, their order and their values at once.
template <typename Array>
QStringList Texts(const Array& rows) {
    QStringList list;
    for (int i = 0; i < rows.GetSize(); ++i) list << Text(rows[i]);
    return list;
}

class QuantityBook : public BookFixture {};

TEST_F(QuantityBook, TheAccountAloneWithItsOpeningMovementsAndRunningQuantities) {
    Add({{"P0", "20070101", "", "1243", 1, 100, "4", nullptr, "上年结转", 10, "103"},
         {"P0", "20070210", "0001", "1243", 1, 50, "4", nullptr, "入库", 5},
         {"P0", "20070211", "0002", "1243", -1, 20, "4", nullptr, "出库", 2},
         {"P0", "20070301", nullptr, "1243", 1, 7, "4", nullptr, "", 1},
         {"P0", "20070502", "0001", "1243", -1, 30, "4", nullptr, "出库", 3},
         {"P0", "20070503", "    ", "1243", 1, 1, "4", nullptr, "", 1},
         {"P0", "20070504", "0002", "1243-01", 1, 99, "4", nullptr, "", 9},
         {"P0", "20070505", "0003", "1243", 1, 99, "0", nullptr, "", 9},
         {"P0", "20070610", "0001", "1243", 1, 40, "4", nullptr, "入库", 4},
         {"P0", "20070611", "0002", "1243", 1, 10, "4", nullptr, "入库", 1}});
    QtyBookRowArray rows;
    EXPECT_EQ(QtyBookRow::QueryQuantity(false, false, QStringLiteral("1243"), QStringLiteral("05"),
                                        QStringLiteral("12"), rows, *db, QStringLiteral("P0")),
              6);
    // The opening row adds the movements before May, 50 and 20, to the opening lines of 100, 7 and
    // 1: balance 138, the last line included although it is dated 3 May. The sub-account and the
    // unposted line add nothing. May has one movement and gets no totals, June has two and gets
    // both. The year's totals reach back to February: debit 50 + 50, credit 20 + 30.
    EXPECT_EQ(Texts(rows), QStringList({
                               "20070501||期 初 余 额 汇 总|103|5|50|20|2|138|15",
                               "20070502|0001|出库|102|0|0|30|3|108|12",
                               "20070610|0001|入库|102|4|40|0|0|148|16",
                               "20070611|0002|入库|102|1|10|0|0|158|17",
                               "20070630||  本 月 合 计||5|50|0|0|158|17",
                               "20070630||  本 年 累 计||10|100|50|5|158|17",
                           }));

    // From January the single reviewed opening row shows its own memo.
    rows.RemoveAll();
    QtyBookRow::QueryQuantity(false, false, QStringLiteral("1243"), QStringLiteral("01"),
                              QStringLiteral("01"), rows, *db, QStringLiteral("P0"));
    ASSERT_EQ(rows.GetSize(), 1);
    // Three opening lines, 100 + 7 + 1, fold into one row dated the first day of the period, under
    // the general memo. January has no movement, hence no further row.
    EXPECT_EQ(Text(rows[0]), "20070101||期 初 余 额 汇 总|103|0|0|0|0|108|12");
}

TEST_F(QuantityBook, ASingleOpeningRowFromJanuaryKeepsItsMemo) {
    Add({{"P0", "20070101", "", "1243", 1, 100, "4", nullptr, "上年结转", 10, "103"},
         {"P0", "20070110", "0001", "1243", -1, 20, "4", nullptr, "出库", 2}});
    QtyBookRowArray rows;
    QtyBookRow::QueryQuantity(false, false, QStringLiteral("1243"), QStringLiteral("01"),
                              QStringLiteral("12"), rows, *db, QStringLiteral("P0"));
    // A single opening line passes its own memo on to the row, and the lone movement brings no
    // total rows.
    EXPECT_EQ(Texts(rows), QStringList({"20070101||上年结转|103|0|0|0|0|100|10",
                                        "20070110|0001|出库|102|0|0|20|2|80|8"}));
}

class MultiColumn : public BookFixture {
protected:
    void SetUp() override {
        BookFixture::SetUp();
        Account("5501", "管理费用");
        Account("5501-03", "退回", -1, 5);
        Account("5501-01", "工资", 1, 6);
        Account("5501-02", "办公费");
        Account("5501-01-01", "基本");
        Account("5501-01-02", "奖金");
        Account("5501-09", "其他", 1, 4);
    }
};

TEST_F(MultiColumn, TheColumnListPutsTheCreditSideLast) {
    CTextArray codes, names;
    CIntArray widths;
    // The result counts the debit columns, 3 of 4, and a side of 0 counts as debit. Codes are
    // sorted within each side, whatever the order of entry, and the deeper accounts under 5501-01
    // get no column.
    EXPECT_EQ(BuildMultiColumnList(true, QStringLiteral("5501"), codes, names, widths, *db), 3);
    EXPECT_EQ(codes.Texts(), QStringList({"5501-01", "5501-02", "5501-09", "5501-03"}));
    EXPECT_EQ(names.Texts(), QStringList({"工资", "办公费", "其他", "退回"}));
    ASSERT_EQ(widths.GetSize(), 4);
    // The width is twice DLW, so 6 gives 12, while the DLW of 0 on the next column falls back to
    // 10.
    EXPECT_EQ(widths[0], 12);
    EXPECT_EQ(widths[1], 10);
    EXPECT_EQ(widths[2], 8);
    EXPECT_EQ(widths[3], 10);
}

TEST_F(MultiColumn, DetailRowsPerVoucherWithTotals) {
    // Leaving out 5501-09 keeps its 1000 out of the balance too: after voucher 0001 that is 100 +
    // 55 = 155.
    CTextArray codes({"5501-01", "5501-02", "5501-03"});
    Add({{"P0", "20070101", "", "5501-01-02", 1, 100},
         {"P0", "20070120", "0001", "5501-01-01", 1, 30, "4", nullptr, "一月"},
         {"P0", "20070120", "0001", "5501-01-02", 1, 20, "4", nullptr, "一月"},
         {"P0", "20070120", "0001", "5501-02", 1, 5, "4", nullptr, "一月"},
         {"P0", "20070120", "0001", "5501-09", 1, 1000, "4", nullptr, "一月"},  // no column
         {"P0", "20070315", "0002", "5501-03", -1, 50, "4", nullptr, "退回"},
         {"P0", "20070316", "0003", "5501-02", 1, 7, "0"},
         {"P0", "20070320", "0004", "5501-02", 1, 8, "4", nullptr, "笔"},
         {"P0", "20070321", "0005", "5501", 1, 500}});  // the account itself: never read
    MultiColumnBookRowArray rows;
    // The 2 is the number of leading debit columns. The third code is on the credit side, so its
    // 50 shows as positive and lowers the balance from 155 to 105.
    QueryMultiColumn(true, false, false, QStringLiteral("5501"), codes, 2, QStringLiteral("01"),
                     QStringLiteral("12"), rows, *db, false);
    // Lines of one voucher merge, and deeper accounts count in their parent's column: 30 + 20 =
    // 50. Unlike in the quantity book, the year's totals contain the opening: 100 + 50 = 150.
    // January has one voucher and no month total.
    EXPECT_EQ(Texts(rows), QStringList({
                               "20070101||期初余额汇总|100,0,0|100",
                               "20070120|0001|一月|50,5,0|155",
                               "20070131||本 年 累 计|150,5,0|155",
                               "20070315|0002|退回|0,0,50|105",
                               "20070320|0004|笔|0,8,0|113",
                               "20070331||本 月 合 计|0,8,50|113",
                               "20070331||本 年 累 计|150,13,50|113",
                           }));

    rows.RemoveAll();
    QueryMultiColumn(true, false, false, QStringLiteral("5501"), codes, 2, QStringLiteral("01"),
                     QStringLiteral("12"), rows, *db, true);
    // With the last argument true the voucher rows go, and January gets its month total even with
    // one voucher.
    EXPECT_EQ(Texts(rows), QStringList({
                               "20070101||期初余额汇总|100,0,0|100",
                               "20070131||本 月 合 计|50,5,0|155",
                               "20070131||本 年 累 计|150,5,0|155",
                               "20070331||本 月 合 计|0,8,50|113",
                               "20070331||本 年 累 计|150,13,50|113",
                           }));
}

TEST_F(MultiColumn, NoMovementAndNoOpeningGivesNoRows) {
    CTextArray codes({"5501-01"});
    // 5502-01 lies outside 5501, so even the opening row and the totals stay away.
    Add({{"P0", "20070120", "0001", "5502-01", 1, 30}});
    MultiColumnBookRowArray rows;
    EXPECT_EQ(QueryMultiColumn(true, false, false, QStringLiteral("5501"), codes, 1,
                               QStringLiteral("01"), QStringLiteral("12"), rows, *db, false),
              0);
}

}  // namespace
