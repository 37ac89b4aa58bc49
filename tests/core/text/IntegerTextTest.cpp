// Integer texts: reading them and telling digits.
#include <gtest/gtest.h>

#include <climits>

#include "core/text/IntegerText.h"

namespace {

TEST(IntegerTextTest, TextToIntReadsOnlyNumberTexts) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12a", 0},
        {"-7", -7},
        {"12.9", 12},
        {"", 0},
        {" 7", 0},
        {"+7", 0},
        {"-", 0},
        {".5", 0},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextToInt(QString::fromUtf8(c.text)), c.value) << c.text;
        EXPECT_EQ(TextToLong(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

TEST(IntegerTextTest, IsAllDigits) {
    EXPECT_TRUE(IsAllDigits(""));
    EXPECT_TRUE(IsAllDigits("2007"));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits("-1"));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("２００７")));  // full-width digits are no digits
    EXPECT_TRUE(IsAllDigits(QStringView(u"A12").mid(1)));
}

// The number of a run of digits; a run too long for an int stops growing past 99999999 instead
// of overflowing into a small or negative number.
TEST(IntegerTextTest, ReadDigits) {
    EXPECT_EQ(ReadDigits(u""), 0);
    EXPECT_EQ(ReadDigits(u"007"), 7);
    EXPECT_EQ(ReadDigits(u"2007"), 2007);
    EXPECT_EQ(ReadDigits(u"99999999"), 99999999);
    const int longRun = ReadDigits(u"12345678901234567890");
    EXPECT_GT(longRun, 99999999);
    EXPECT_EQ(longRun, ReadDigits(u"123456789"));
}

}  // namespace
