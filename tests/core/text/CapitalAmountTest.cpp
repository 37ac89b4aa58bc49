// Amounts written in Chinese capital numerals.
#include <gtest/gtest.h>

#include <limits>

#include "core/text/CapitalAmount.h"

namespace {

// Checks the writing of amounts, single digits and whole numbers in Chinese numerals. The table
// covers where 零 stands for skipped positions, where 整 closes an amount without 分, and that
// amounts rounding to zero give an empty text.
TEST(ChineseCapitalAmount, WritesAmountsInCapitalNumerals) {
    const struct {
        double amount;
        const char* text;
    } cases[] = {
        {1234.5, "壹仟贰佰叁拾肆元伍角整"},
        {1000, "壹仟元整"},
        {1001, "壹仟零壹元整"},
        {1010, "壹仟零壹拾元整"},
        {10.05, "壹拾元零伍分"},
        {0.5, "伍角整"},
        {0.05, "伍分"},
        {0.01, "壹分"},
        {7, "柒元整"},
        {20000.5, "贰万元零伍角整"},
        {120000.07, "壹拾贰万元零柒分"},
        {100000000, "壹亿元整"},
        {100010000, "壹亿零壹万元整"},
        {1000000001, "壹拾亿零壹元整"},
        {10000000000, "壹佰亿元整"},
        {-12.3, "负壹拾贰元叁角整"},
        {999999999999.99, "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"},
        {0, ""},
        {0.004, ""},
        {-0.004, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChineseCapitalAmount(c.amount), QString::fromUtf8(c.text)) << c.amount;
}

TEST(ChineseCapitalAmount, TakesTheSignFromTheRoundedAmount) {
    // Half a cent rounds away from zero, so -0.005 becomes -0.01 and keeps its sign, while -0.004
    // in the table above becomes 0 and gives no lone 负.
    EXPECT_EQ(ChineseCapitalAmount(-0.005), "负壹分");
    EXPECT_EQ(ChineseCapitalAmount(0.005), "壹分");
    EXPECT_EQ(ChineseCapitalAmount(-0.006), "负壹分");
}

TEST(ChineseCapitalAmount, LosesNoDigitOfVeryLargeAmounts) {
    // The part above 亿 is written as a number of its own: 1234567890123 is 12345 亿 and 67890123.
    EXPECT_EQ(ChineseCapitalAmount(1234567890123.45),
              "壹万贰仟叁佰肆拾伍亿陆仟柒佰捌拾玖万零壹佰贰拾叁元肆角伍分");
    EXPECT_EQ(ChineseCapitalAmount(1e12), "壹万亿元整");
    EXPECT_EQ(ChineseCapitalAmount(1e12 + 1), "壹万亿零壹元整");
    EXPECT_EQ(ChineseCapitalAmount(1e13 + 1e4), "壹拾万亿零壹万元整");
    // 1e16 is 1e8 times 亿, hence the doubled unit.
    EXPECT_EQ(ChineseCapitalAmount(1e16), "壹亿亿元整");
    EXPECT_EQ(ChineseCapitalAmount(1e16 + 1e8), "壹亿零壹亿元整");
    EXPECT_EQ(ChineseCapitalAmount(std::numeric_limits<double>::infinity()), "");
}

// The second argument is the power of ten: -2 is 分, 0 is 元, 11 is 仟 within the 亿 group.
TEST(DigitWithUnit, WritesOneDigitWithTheUnitOfItsPosition) {
    EXPECT_EQ(DigitWithUnit(5, -2), "伍分");
    EXPECT_EQ(DigitWithUnit(5, -1), "伍角");
    EXPECT_EQ(DigitWithUnit(1, 0), "壹元");
    EXPECT_EQ(DigitWithUnit(9, 11), "玖仟");
    EXPECT_EQ(DigitWithUnit(3, 12), "叁万");
    // A zero writes no numeral, but at positions 0, 4 and 8 the unit closing the group must
    // remain; elsewhere nothing is written.
    EXPECT_EQ(DigitWithUnit(0, 0), "元");
    EXPECT_EQ(DigitWithUnit(0, 4), "万");
    EXPECT_EQ(DigitWithUnit(0, 8), "亿");
    EXPECT_EQ(DigitWithUnit(0, 3), "");
    EXPECT_EQ(DigitWithUnit(0, -1), "");
    // A position below 分 or a digit above 9 gives an empty text.
    EXPECT_EQ(DigitWithUnit(1, -3), "");
    EXPECT_EQ(DigitWithUnit(10, 1), "");
}

// Digits are replaced one for one without units; zero is ○ here, not 零, and the minus sign stays.
TEST(IntToChineseDigits, ReplacesEveryDigit) {
    EXPECT_EQ(IntToChineseDigits(2024), "二○二四");
    EXPECT_EQ(IntToChineseDigits(0), "○");
    EXPECT_EQ(IntToChineseDigits(-15), "-一五");
    EXPECT_EQ(IntToChineseDigits(1234567890), "一二三四五六七八九○");
}

}  // namespace
