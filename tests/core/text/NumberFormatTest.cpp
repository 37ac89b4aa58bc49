// Rounding and formatting numbers as the system shows them.
#include <gtest/gtest.h>

#include <QLocale>
#include <clocale>
#include <cmath>
#include <limits>

#include "core/text/NumberFormat.h"

namespace {

// Checks the rounding of doubles, the sign of amounts and the layout of numbers as text. Halves
// are judged on the decimal digits a number shows, not on its binary value, and formatted texts
// follow the same rule up to 15 significant digits. The amount tolerance of 1e-7 also decides
// which values are formatted as blank. One test changes the process-wide locale and sets it to C
// again before it ends.
struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundTo, RoundsHalvesAwayFromZeroOnTheShownDecimals) {
    const RoundCase cases[] = {
        {2.675, 2, 2.68},  // binary 2.67499999...
        {1.005, 2, 1.01},
        {-1.005, 2, -1.01},
        {-2.5, 0, -3},
        {0.5, 0, 1},
        {0.005, 2, 0.01},
        {0.004, 2, 0},
        {0.0004, 2, 0},
        {999.999, 2, 1000},
        {3 * 0.335, 2, 1.01},          // arithmetic noise: 1.0050000000000001
        {1.15 * 100, 0, 115},          // 114.99999999999999
        {2.67499999, 2, 2.67},         // a value below the half stays below
        {1234567.005, 2, 1234567.01},  // too large for a fixed nudge to reach the half
        {12345678.125, 2, 12345678.13},
        {9999999.995, 2, 10000000},
        {123.456, 5, 123.456},
    };
    // The doubles are compared with ==, so the result must be the very value the literal stands
    // for; noise left in the last bit fails.
    for (const RoundCase& c : cases)
        EXPECT_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

TEST(RoundTo, LeavesValuesItCannotOrNeedNotRound) {
    // Negative decimals leave the value alone, and 1e300 has no fraction to round.
    EXPECT_EQ(RoundTo(1.23456, -1), 1.23456);
    EXPECT_EQ(RoundTo(1e300, 2), 1e300);
    // The sum is 0.30000000000000004, and 20 decimals reach beyond that last digit, so it has to
    // survive.
    EXPECT_EQ(RoundTo(0.1 + 0.2, 20), 0.1 + 0.2);
    EXPECT_TRUE(std::isnan(RoundTo(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_TRUE(std::isinf(RoundTo(std::numeric_limits<double>::infinity(), 2)));
}

// The bound itself belongs to zero: 1e-7 gives 0 and 1.1e-7 gives 1.
TEST(SignOfAmount, UsesTheAmountTolerance) {
    EXPECT_EQ(SignOfAmount(1e-7), 0);
    EXPECT_EQ(SignOfAmount(1.1e-7), 1);
    EXPECT_EQ(SignOfAmount(-1e-7), 0);
    EXPECT_EQ(SignOfAmount(-2e-7), -1);
    EXPECT_EQ(SignOfAmount(0), 0);
}

// A width of 0 means the text is as long as it needs to be. Otherwise the text is right-aligned in
// that many characters, and a negative width counts by its size, so -8 pads 12.30 to eight
// characters.
struct FormatCase {
    double value;
    int width, minDecimals, maxDecimals;
    const char* expected;
};

// "1,234,567.89" takes 12 characters: at width 10 the commas are dropped, and at 9 even the bare
// number does not fit and asterisks fill the field. Trailing zeros go down to the minimum
// decimals, so 1.5 with 2 to 4 gives "1.50". Zero is blank, and so is a value that rounds to it,
// such as -0.004 at two decimals.
const FormatCase kFormatCases[] = {
    {1234567.891, 0, 0, 2, "1,234,567.89"},
    {1234567.891, 12, 2, 2, "1,234,567.89"},
    {1234567.891, 13, 2, 2, " 1,234,567.89"},
    {1234567.891, 10, 2, 2, "1234567.89"},  // fits only without grouping
    {1234567.891, 9, 2, 2, "*********"},
    {-1234.5, 0, 0, 2, "-1,234.5"},
    {-1234.5, 8, 2, 2, "-1234.50"},
    {-1234.5, 9, 2, 2, "-1,234.50"},
    {-1234.5, 7, 2, 2, "*******"},
    {-12.5, 8, 2, 2, "  -12.50"},
    {0, 5, 2, 2, "     "},
    {0, 0, 2, 2, ""},
    {1.5, 0, 2, 4, "1.50"},
    {1.5, 0, 3, 1, "1.500"},  // a maximum below the minimum is the minimum
    {1.25, 0, -1, 1, "1.3"},
    {999.999, 0, 0, 2, "1,000"},
    {12.3, -8, 2, 2, "   12.30"},
    {-0.004, 0, 0, 2, ""},
    {-0.004, 4, 0, 2, "    "},
    {0.005, 0, 0, 2, "0.01"},
    {-0.005, 0, 0, 2, "-0.01"},
    {100, 0, 0, 2, "100"},
    {100000, 0, 0, 0, "100,000"},
    {123456789012345.67, 0, 2, 2, "123,456,789,012,345.67"},
    {1234567.005, 0, 2, 2, "1,234,567.01"},
    {0.05, 0, 0, 2, "0.05"},
    {-0.5, 0, 0, 0, "-1"},
    {0.4, 3, 0, 0, "   "},
    {-0.0, 3, 0, 2, "   "},
    // Rounding that adds an integer digit groups and measures the longer text.
    {999999.995, 0, 2, 2, "1,000,000.00"},
    {-999999.995, 11, 2, 2, "-1000000.00"},
    // A value at or within the amount tolerance is zero even when its digits are not.
    {1e-7, 0, 0, 7, ""},
    {1e-7, 0, 0, 10, ""},
    {5e-8, 0, 0, 30, ""},
    {1.5e-7, 0, 0, 7, "0.0000002"},
    {-1.5e-7, 0, 0, 7, "-0.0000002"},
    {1.00000001e-7, 0, 0, 15, "0.000000100000001"},
    // Beyond 15 significant digits the double's own digits are shown, its halves to even.
    {1e15 + 0.5, 0, 0, 0, "1,000,000,000,000,000"},
    {1e15 + 1.5, 0, 0, 0, "1,000,000,000,000,002"},
    {1e15 + 0.3, 0, 0, 2, "1,000,000,000,000,000.25"},
    {1e20, 0, 0, 2, "100,000,000,000,000,000,000"},
};

TEST(FormatNumber, FormatsGroupsAlignsAndOverflows) {
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(FormatNumber(c.value, c.width, c.minDecimals, c.maxDecimals),
                  QString::fromUtf8(c.expected))
            << c.value << " width " << c.width << " decimals " << c.minDecimals << ".."
            << c.maxDecimals;
}

// The width still applies: NaN in 3 characters is three blanks, not asterisks.
TEST(FormatNumber, NonFiniteValuesShowBlank) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), 3, 0, 2), "   ");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 0, 0, 2), "");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), 2, 0, 2), "  ");
}

TEST(FormatNumber, IgnoresTheUsersLocale) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Locale names differ between systems, so the first one installed is taken. If none is, the C
    // library part stays as it was and only Qt's default locale is tested.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
    EXPECT_EQ(FormatNumber(-1234.5, 0, 2, 2), "-1,234.50");
    EXPECT_EQ(RoundTo(2.675, 2), 2.68);
    // Both settings hold for the whole process and would reach later tests. The checks above use
    // EXPECT, so a failure there still gets to this reset.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

TEST(FormatInteger, FormatsWithoutDecimals) {
    EXPECT_EQ(FormatInteger(1234567, 0), "1,234,567");
    EXPECT_EQ(FormatInteger(-42, 5), "  -42");
    EXPECT_EQ(FormatInteger(0, 3), "   ");
    EXPECT_EQ(FormatInteger(5, 0, 2, 2), "5.00");
}

}  // namespace
