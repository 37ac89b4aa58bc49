// The book rows' array: doubling as rows come, and a reserved size taken in one buffer.
#include <gtest/gtest.h>

#include "books/queries/BookRow.h"

namespace {

BookRow Numbered(int i) {
    BookRow row;
    row.m_voucherNo = QString::number(i);
    row.m_debit = i;
    return row;
}

void ExpectNumbered(const BookRowArray& rows, int count) {
    ASSERT_EQ(rows.GetSize(), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(rows[i].m_voucherNo, QString::number(i)) << i;
        EXPECT_EQ(rows[i].m_debit, i) << i;
    }
}

TEST(BookRowArray, ReservedRoomHoldsTheRowsWithoutGrowing) {
    const struct {
        int before;    // rows added before reserving
        int reserve;   // the reserved count
        int after;     // rows added after reserving
        int capacity;  // the capacity afterwards
    } cases[] = {
        {0, 1000, 1000, 1000},  // an empty array takes the room with its first row
        {0, 10, 10, 64},        // less than the first buffer's 64 rows
        {5, 300, 295, 300},     // rows there are moved into the reserved buffer
        {100, 50, 0, 128},      // within the capacity nothing changes
        {0, 100, 101, 200},     // past the reserved room the array doubles
    };
    for (const auto& c : cases) {
        BookRowArray rows;
        int n = 0;
        for (; n < c.before; ++n) rows.Add(Numbered(n));
        rows.Reserve(c.reserve);
        for (int k = 0; k < c.after; ++k, ++n) rows.Add(Numbered(n));
        EXPECT_EQ(rows.GetCapacity(), c.capacity) << c.before << " " << c.reserve;
        ExpectNumbered(rows, n);
    }
}

}  // namespace
