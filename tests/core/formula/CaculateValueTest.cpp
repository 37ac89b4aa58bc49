// The evaluator carries computed numbers as doubles and writes their texts only when needed; its
// results must stay exactly those of writing every intermediate number as its canonical text and
// reading it back. These tests hold the quick roundings and readings against the number formatter
// and the C library they stand in for, on values chosen where they could part: half units, the
// 15-digit rounding, large amounts, values that do not fit.

#include <gtest/gtest.h>

#include <QString>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/formula/CaculateValue.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberFormatDetail.h"
#include "tests/core/formula/CaculateTestSupport.h"

namespace {

using caculate::Value;

// The texts as the formatter writes them (what the evaluator wrote before it carried numbers).
QString ReferenceText(double value, int minDecimals, int maxDecimals) {
    if (!std::isfinite(value)) return QString::fromLatin1(FixedText(value, 0));
    QString text = FormatNumber(value, 0, minDecimals, maxDecimals);
    text.remove(QLatin1Char(','));
    return text;
}

// What "%lf" reads from a number text the formatter wrote.
double ReferenceRead(const QString& text) {
    const std::string bytes = text.toStdString();
    double value = 0;
    if (bytes == "inf") return std::numeric_limits<double>::infinity();
    if (bytes == "-inf") return -std::numeric_limits<double>::infinity();
    std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    return value;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

std::vector<double> TrickyValues() {
    std::vector<double> values = {
        0.0,
        -0.0,
        1e-7,
        -1e-7,
        4.9999995e-7,
        5e-7,
        0.0000005,
        0.0000015,
        1.0000005,
        2.675,
        1.005,
        -2.5,
        0.1 + 0.2,
        1.0 / 3,
        2.0 / 3,
        1234.5,
        0.125,
        9999999.9999995,
        99999999.99999995,
        12345678.1234565,
        123456789.123456,
        987654321.987654,
        4.5e9,
        4.6e9,
        1e13 - 0.5,
        1e13,
        1e14 + 0.5,
        1e15,
        4.5e15,
        4503599627370497.0,
        1e16,
        1e22,
        1e300,
        1e-300,
        DBL_MIN / 4,
        DBL_MAX,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(),
    };
    // Half units of every place, and their neighbours a few doubles away.
    for (int decimals = 0; decimals <= 6; ++decimals) {
        for (double whole : {0.0, 1.0, 7.0, 123.0, 99999.0, 1234567.0, 87654321.0, 5e10}) {
            const double half = whole + 0.5 / std::pow(10.0, decimals);
            double below = half, above = half;
            for (int step = 0; step < 4; ++step) {
                values.push_back(below);
                values.push_back(above);
                below = std::nextafter(below, 0.0);
                above = std::nextafter(above, 1e300);
            }
        }
    }
    // Amounts with cents and results of division, over many magnitudes and both signs.
    std::mt19937_64 random(20240305);
    std::uniform_int_distribution<int> exponent(-12, 17);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20000; ++i) {
        const double x = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 ? x : -x);
        values.push_back(std::round(x * 100) / 100);
        values.push_back(std::round(x * 100) / 100 / 3);
        values.push_back(std::round(x) * 1.17);
    }
    return values;
}

TEST(CaculateValueTest, RoundedTextsAreTheFormattersTexts) {
    for (const double value : TrickyValues()) {
        for (int high = 0; high <= 7; ++high) {
            for (int low : {0, high / 2, high}) {
                const QString expected = ReferenceText(value, low, high);
                if (caculate::NumberText(value, low, high) != expected)
                    ADD_FAILURE() << "value " << value << " decimals " << low << ".." << high;
            }
        }
    }
}

// A computed number is carried as the double its canonical text reads back as, and its text is
// that canonical text.
TEST(CaculateValueTest, ComputedNumbersReadAsTheirTexts) {
    for (const double raw : TrickyValues()) {
        const QString text = ReferenceText(raw, 0, 6);
        Value value;
        value.SetNumber(raw);
        if (value.Text() != text || !SameBits(value.Number(), ReferenceRead(text)) ||
            value.CanonicalText() != ReferenceText(ReferenceRead(text), 0, 6))
            ADD_FAILURE() << "value " << raw << " text " << text.toStdString();
    }
}

// Number texts are read as "%lf" reads them, also the plain decimals read without strtod.
TEST(CaculateValueTest, ReadingNumberTexts) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"-", 0},
        {".", 0},
        {"5.", 5},
        {".5", 0.5},
        {"-0", -0.0},
        {"+2.5", 2.5},
        {"007.50", 7.5},
        {" 12", 12},
        {"12abc", 12},
        {"1e3", 1000},
        {"0x10", 16},
        {"1,5", 1},
        {"1.2.3", 1.2},
        {"abc", 0},
        {"inf", HUGE_VAL},
        {"0.1", 0.1},
        {"2.675", 2.675},
        {"123456789012345678", 123456789012345678.0},
        {"0.000000000000000000000001", 1e-24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(SameBits(caculate::ReadNumber(QString::fromLatin1(c.text)), c.value));
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::string digits = std::to_string(random() % 100000000000000000ULL);
        const std::size_t point = std::size_t(random() % (digits.size() + 1));
        const std::string text = std::string(i % 3 == 0 ? "-" : "") + digits.substr(0, point) +
                                 "." + digits.substr(point);
        double expected = 0;
        std::from_chars(text.data(), text.data() + text.size(), expected);
        if (!SameBits(caculate::ReadNumber(QString::fromStdString(text)), expected))
            ADD_FAILURE() << text;
    }
}

// Where a number meets a text, it joins and compares as its canonical text; a literal keeps its
// own text until an operator touches it; a number that a text concatenation or the final result
// writes out shows the digits its canonical text had, also where a double cannot hold them.
TEST(CaculateValueTest, NumbersMeetingTexts) {
    constexpr int N = caculate::kNumber;
    constexpr int T = caculate::kText;
    ExpectCases({
        {"\"\"+1.50", "1.5", T},
        {"\"\"+(1.50)", "1.5", T},
        {"\"x\"+(1-1)", "x", T},
        {"\"x\"+1/3", "x0.333333", T},
        {"1/3+\"\"", "0.333333", T},
        {"\"1.5\"=1.50", "1", N},
        {"\"1.50\"=1.50", "0", N},
        {"\"0\">0", "1", N},  // 0 joins as the empty text
        {"(\"a\">\"b\")+1", "1", N},
        {"(\"a\">\"b\")+\"x\"", "x", T},
        {"\"a\"+(\"a\"<\"b\")", "a1", T},
        {"99999999.9999995+0", "100000000", N},
        {"\"\"+(99999999.9999995+0)", "100000000", T},
        {"123456789012.1234565*1", "123456789012.123459", N},
        {"\"\"+123456789012.1234565*1", "123456789012.123459", T},
        {"123456789012345678+0", "123456789012345680", N},
        {"(123456789012345678+0)*1", "123456789012345680", N},
        {"len(123456789012.1234565*1)", "19", N},
        {"0.0000005+0", "0.000001", N},
        {"0.00000049+0", "", N},
        {"1/3*3", "0.999999", N},
        {"2.675*1", "2.675", N},
        {"round(2.675,2)", "2.68", N},
        {"round(1.005,2)", "1.01", N},
        {"round(99999999999.995,2)", "100000000000.00", N},
        {"round(-0.0000001,2)+\"\"", "", T},
        {"round(1.2,2)*1", "1.2", N},
        {"round(1.2,2)+\"\"", "1.2", T},
        {"val(round(1.2,2))", "1.2", N},
        {"str(round(1.2,2))", "1.2", T},
        {"left(round(1.2,2),4)", "1.2", T},
    });
}

}  // namespace
