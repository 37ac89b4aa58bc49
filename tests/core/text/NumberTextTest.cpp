// Number texts: checking, reading and zero padding.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "core/text/NumberText.h"

namespace {

// Checks the strict form of number texts (an optional minus, ASCII digits, at most one point),
// their conversion to double, and zero padding of integers. IsNumberText also accepts unfinished
// texts such as "-" or ".", which TextToDouble reads as 0, so an accepted text need not hold a
// number. The padding functions write their text even when they return false, which tells that the
// text does not show the whole value.
struct NumberTextCase {
    const char* text;
    int maxIntegerDigits, maxDecimals;
    bool expected;
};

TEST(IsNumberText, AcceptsNumberTextsWithinTheirLimits) {
    // A limit of 0 or less means no limit. Leading zeros of the integer part and trailing zeros of
    // the decimals do not count: "0012.340" has two of each, so it passes 2 and 2 but fails a
    // limit of 1 integer digit.
    const NumberTextCase cases[] = {
        {"", 0, 0, true},       {"-", 0, 0, true},        {".", 0, 0, true},
        {"5.", 0, 0, true},     {".5", 0, 0, true},       {"-1.50", 0, 0, true},
        {"1-2", 0, 0, false},   {"1.2.3", 0, 0, false},   {"+1", 0, 0, false},
        {" 1", 0, 0, false},    {"1,234", 0, 0, false},   {"1e3", 0, 0, false},
        {"--1", 0, 0, false},   {"0012.340", 2, 2, true}, {"0012.340", 1, 2, false},
        {"1.234", 0, 2, false}, {"123", 3, 0, true},      {"123", 2, 0, false},
        {"0.5", 1, 1, true},    {"-0.25", 1, 2, true},    {"000", 1, 0, true},
        {"123", -1, -1, true},
    };
    for (const NumberTextCase& c : cases)
        EXPECT_EQ(IsNumberText(c.text, c.maxIntegerDigits, c.maxDecimals), c.expected)
            << '"' << c.text << "\" " << c.maxIntegerDigits << ' ' << c.maxDecimals;
    EXPECT_FALSE(IsNumberText(QStringLiteral("１２")));  // full-width digits are no digits
}

TEST(TextToDouble, ReadsNumberTextsOnly) {
    EXPECT_EQ(TextToDouble("12.5"), 12.5);
    EXPECT_EQ(TextToDouble("-0.25"), -0.25);
    EXPECT_EQ(TextToDouble("5."), 5);
    EXPECT_EQ(TextToDouble(".5"), 0.5);
    EXPECT_EQ(TextToDouble("-.5"), -0.5);
    EXPECT_EQ(TextToDouble("007.500"), 7.5);
    // A valid start is not enough: "12.5abc" gives 0, not 12.5.
    for (const char* text : {"12.5abc", "1e3", "", "-", ".", " 12", "1,234", "12abc"})
        EXPECT_EQ(TextToDouble(text), 0) << text;
    // 400 nines exceed the range of a double and give infinity, while a 1 in the 401st decimal is
    // too small for one and gives 0.
    EXPECT_TRUE(std::isinf(TextToDouble(QString(400, QLatin1Char('9')))));
    EXPECT_EQ(TextToDouble("0." + QString(400, QLatin1Char('0')) + "1"), 0);
}

TEST(DecimalTextToDouble, GivesWhatQStringToDoubleGives) {
    const char* texts[] = {
        // plain decimals, read directly
        "12.5", "-0.25", "007.500", "0", "-0", "-0.000", "0.000001", "123456789012.345678",
        "9007199254740993",    // halfway between two doubles: to the even one
        "4503599627370496.5",  // halfway, with a fraction
        "0.30000000000000004", "1234567890123456789012345678901",
        // everything else goes the long way
        "", "-", ".", "5.", ".5", "-.5", "+5", " 12", "12 ", "1,234", "1e3", "1.2.3", "--1", "1-",
        "inf", "nan", "12abc", "12345678901234567890123456789012.5"};
    for (const char* text : texts) {
        const QString value = QString::fromLatin1(text);
        const double expected = value.toDouble();
        const double read = DecimalTextToDouble(value);
        // The bytes are compared because == would take -0 for 0 and would reject a NaN that equals
        // the expected one bit for bit.
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0)
            << text << ": " << read << " instead of " << expected;
    }
    EXPECT_EQ(DecimalTextToDouble(QString::fromUtf8("１２")), 0);
}

// keepZero decides whether the value 0 is padded to "000" or gives an empty text. The result is
// false when digits are cut, a minus is lost or a zero is left blank.
struct PadCase {
    int value, width;
    bool keepZero;
    const char* text;
    bool result;
};

// Cutting keeps the rightmost digits, so 12345 in 4 becomes "2345". INT_MIN has no positive int
// counterpart, yet all ten of its digits must come out; false stands for the lost minus.
TEST(IntToZeroPaddedText, PadsCutsAndReports) {
    const PadCase cases[] = {
        {7, 4, true, "0007", true},
        {12345, 4, true, "2345", false},
        {-5, 4, true, "0005", false},
        {0, 3, true, "000", true},
        {0, 3, false, "", false},
        {42, 2, false, "42", true},
        {INT_MIN, 10, true, "2147483648", false},
    };
    for (const PadCase& c : cases) {
        // The old content shows that the text is replaced even when the result is false.
        QString text = "old";
        EXPECT_EQ(IntToZeroPaddedText(c.value, text, c.width, c.keepZero), c.result) << c.value;
        EXPECT_EQ(text, c.text) << c.value;
    }
}

TEST(ZeroPadNumberText, RereadsTheTextAsAnInteger) {
    QString text = "12";
    EXPECT_TRUE(ZeroPadNumberText(text, 4, true));
    EXPECT_EQ(text, "0012");
    // Leading blanks and trailing letters are passed over here, unlike in TextToDouble.
    text = " 42x";
    EXPECT_TRUE(ZeroPadNumberText(text, 3, true));
    EXPECT_EQ(text, "042");
    text = "-3";
    EXPECT_FALSE(ZeroPadNumberText(text, 2, true));
    EXPECT_EQ(text, "03");
    text = "abc";
    EXPECT_FALSE(ZeroPadNumberText(text, 2, false));
    EXPECT_EQ(text, "");
}

}  // namespace
