// The books' digit limits and exact sums in whole cents, where sums of doubles lose a cent.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/text/AmountDigits.h"

namespace {

TEST(AmountDigits, LimitsByIntegerDigitsAfterRounding) {
    const struct {
        double value;
        bool amount;    // IsAmountInRange
        bool quantity;  // IsQuantityInRange
    } cases[] = {
        {0, true, true},
        {9999999999999.99, true, true},
        {-9999999999999.99, true, true},
        {10000000000000, false, false},
        {1e20, false, false},
        {1e308, false, false},
        {std::numeric_limits<double>::infinity(), false, false},
        {std::nan(""), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsAmountInRange(c.value), c.amount) << c.value;
        EXPECT_EQ(IsQuantityInRange(c.value), c.quantity) << c.value;
    }
    EXPECT_FALSE(IsAmountInRange(9999999999999.999));  // 10000000000000.00 to the cent
    qint64 cents = 7;
    EXPECT_TRUE(AmountToCents(0.29, cents));  // 28.999999999999996 cents as a double
    EXPECT_EQ(cents, 29);
    EXPECT_TRUE(AmountToCents(-1234.56, cents));
    EXPECT_EQ(cents, -123456);
    EXPECT_FALSE(AmountToCents(1e13, cents));
    EXPECT_EQ(cents, -123456);
}

TEST(AmountDigits, CentSumsAreExactAndSpoiledByAmountsOutOfRange) {
    CentSum near;
    for (double amount : {9999999999999.99, 0.01, -9999999999999.99, -0.01}) near.Add(amount);
    EXPECT_TRUE(near.IsZero());

    // 0.1 + 0.2 - 0.3 is not 0 in doubles.
    CentSum tenths;
    for (double amount : {0.1, 0.2, -0.3}) tenths.Add(amount);
    EXPECT_TRUE(tenths.IsZero());

    CentSum unbalanced;
    for (double amount : {9999999999999.99, 0.01, -9999999999999.99}) unbalanced.Add(amount);
    EXPECT_FALSE(unbalanced.IsZero());
    EXPECT_EQ(unbalanced.Cents(), 1);

    // 1e20 + 1e20 + 100 against 1e20 + 1e20 balances in doubles; here it is refused.
    CentSum huge;
    for (double amount : {1e20, 1e20, 100.0, -1e20, -1e20}) huge.Add(amount);
    EXPECT_FALSE(huge.IsValid());
    EXPECT_FALSE(huge.IsZero());
    CentSum infinite;
    for (double amount : {1e308, -1e308}) infinite.Add(amount);
    EXPECT_FALSE(infinite.IsZero());
}

}  // namespace
