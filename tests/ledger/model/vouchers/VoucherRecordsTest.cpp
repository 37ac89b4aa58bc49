// Voucher records compare as the voucher document needs to tell a change, and the arrays grow
// with cleared records where they open gaps.

#include <gtest/gtest.h>

#include "core/data/VoucherRecords.h"

// Checks in memory how line and header records compare and how their arrays resize, with no data
// file involved. Amounts and quantities get a small tolerance, while texts and the side F must
// match exactly. The array test relies on that same equality to recognise cleared records in the
// gaps.
TEST(VoucherRecords, LinesCompareAmountsWithinAMillionth) {
    struct Case {
        double my1, my2, nu1, nu2;
        bool equal;
    };
    // A difference of 0.0000005 still counts as equal, one of 0.000001 already as a change, for MY
    // and NU alike. The cases at the limit start from 0, so no rounding in the subtraction blurs
    // them.
    const Case cases[] = {
        {100.0, 100.0000005, 0, 0, true}, {0, 0.000001, 0, 0, false},
        {5, 5, 2.0, 2.0000005, true},     {5, 5, 0, 0.000001, false},
        {-3.25, -3.25, 1.5, 1.5, true},
    };
    for (const Case& c : cases) {
        VoucherLineRecord a{"摘要", "1001", 1, c.my1, c.nu1, "101"};
        VoucherLineRecord b = a;
        b.MY = c.my2;
        b.NU = c.nu2;
        EXPECT_EQ(a == b, c.equal) << c.my1 << " " << c.my2 << " " << c.nu1 << " " << c.nu2;
        EXPECT_EQ(a != b, !c.equal);
    }
    VoucherLineRecord a{"摘要", "1001", 1, 1, 0, "101"};
    VoucherLineRecord b = a;
    b.MRY = "摘要 ";  // texts byte for byte, no trimming
    EXPECT_NE(a, b);
    b = a;
    b.F = -1;
    EXPECT_NE(a, b);
}

TEST(VoucherRecords, HeadersCompareTextsExactly) {
    VoucherHeaderRecord a;
    EXPECT_EQ(a.LY, "0");
    EXPECT_EQ(a.MK, "0");
    EXPECT_EQ(a.bz, "0");
    EXPECT_TRUE(a.T.isEmpty() && a.CER.isEmpty() && a.PN == 0);
    a.TT = "03";
    a.CER = "A001";
    VoucherHeaderRecord b = a;
    EXPECT_EQ(a, b);
    b.TT = "3";
    EXPECT_NE(a, b);
    b = a;
    b.PN = 2;
    EXPECT_NE(a, b);
    // Clear must bring back the "0" defaults of LY, MK and bz, not just empty the texts.
    b.Clear();
    EXPECT_EQ(b, VoucherHeaderRecord());
}

TEST(VoucherRecords, ArraysGrowWithClearedRecords) {
    CVoucherLineArray lines;
    for (int i = 0; i < 3; ++i) lines.Add({"行", "1001", 1, double(i + 1), 0, ""});
    const VoucherLineRecord copy{"插入", "2001", -1, 9, 0, ""};
    // Inserting two copies at 5 into three lines leaves 3 and 4 as cleared records: 5 + 2 = 7 in
    // all.
    lines.InsertAt(5, copy, 2);
    ASSERT_EQ(lines.GetSize(), 7);
    EXPECT_EQ(lines.GetAt(2).MY, 3.0);
    EXPECT_EQ(lines.GetAt(3), VoucherLineRecord());
    EXPECT_EQ(lines.GetAt(4), VoucherLineRecord());
    EXPECT_EQ(lines.GetAt(5), copy);
    EXPECT_EQ(lines.GetAt(6), copy);

    lines.ElementAt(0).MRY = "改";
    EXPECT_EQ(lines.GetAt(0).MRY, "改");

    lines.SetSize(0);
    EXPECT_EQ(lines.Add(copy), 0);
    EXPECT_EQ(lines.GetSize(), 1);

    CVoucherHeaderArray headers;
    VoucherHeaderRecord header;
    header.CER = "0002";
    // Index 2 in an empty array makes three records, 0 and 1 cleared.
    headers.SetAtGrow(2, header);
    ASSERT_EQ(headers.GetSize(), 3);
    EXPECT_EQ(headers.GetAt(0), VoucherHeaderRecord());
    EXPECT_EQ(headers.GetAt(2).CER, "0002");
}
