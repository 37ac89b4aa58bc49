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
}

}  // namespace
