// The inverse colours of the standard colours.
#include <gtest/gtest.h>

#include "core/system/InverseColor.h"

namespace {

// Checks GetInverseColor with opaque colours that Rgb packs as 0xAARRGGBB, so Rgb(255, 0, 0) is
// 0xFFFF0000. Pairs of standard colours are tried in both directions, then the flag that keeps a
// colour, the fallback colour and an alpha byte of 0.
constexpr RgbColor Rgb(unsigned r, unsigned g, unsigned b) {
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

TEST(GetInverseColor, PairsTheStandardColoursBothWays) {
    const struct {
        RgbColor a, b;
    } pairs[] = {
        {Rgb(0, 0, 0), Rgb(255, 255, 255)}, {Rgb(128, 0, 0), Rgb(0, 255, 255)},
        {Rgb(255, 0, 0), Rgb(0, 128, 128)}, {Rgb(0, 128, 0), Rgb(255, 0, 255)},
        {Rgb(128, 128, 0), Rgb(0, 0, 255)}, {Rgb(0, 255, 0), Rgb(128, 0, 128)},
        {Rgb(255, 255, 0), Rgb(0, 0, 128)}, {Rgb(128, 128, 128), Rgb(192, 192, 192)},
    };
    // Equals no colour of the table, so a lookup that fell back to it cannot pass for a found
    // inverse.
    const RgbColor windowText = Rgb(10, 20, 30);
    for (const auto& p : pairs) {
        EXPECT_EQ(GetInverseColor(p.a, false, windowText), p.b) << std::hex << p.a;
        EXPECT_EQ(GetInverseColor(p.b, false, windowText), p.a) << std::hex << p.b;
    }
}

TEST(GetInverseColor, KeepsOrFallsBackToTheWindowTextColour) {
    EXPECT_EQ(GetInverseColor(Rgb(255, 0, 0), true, Rgb(0, 0, 0)), Rgb(255, 0, 0));
    // (1, 2, 3) belongs to no pair, so the third argument comes back.
    EXPECT_EQ(GetInverseColor(Rgb(1, 2, 3), false, Rgb(10, 20, 30)), Rgb(10, 20, 30));
    // The alpha byte plays no part in recognising a colour.
    EXPECT_EQ(GetInverseColor(0x00FF0000u, false, Rgb(0, 0, 0)), Rgb(0, 128, 128));
}

}  // namespace
