#include "core/system/InverseColor.h"

#include <array>
#include <utility>

namespace {

constexpr RgbColor Rgb(unsigned r, unsigned g, unsigned b) {
    return (r << 16) | (g << 8) | b;
}

constexpr RgbColor kRgbMask = 0x00FFFFFF;
constexpr RgbColor kOpaque = 0xFF000000;

// The 16 standard colours in contrasting pairs; each pair works both ways.
constexpr std::array<std::pair<RgbColor, RgbColor>, 8> kPairs{{
    {Rgb(0, 0, 0), Rgb(255, 255, 255)},        // black, white
    {Rgb(128, 0, 0), Rgb(0, 255, 255)},        // maroon, aqua
    {Rgb(255, 0, 0), Rgb(0, 128, 128)},        // red, teal
    {Rgb(0, 128, 0), Rgb(255, 0, 255)},        // green, fuchsia
    {Rgb(128, 128, 0), Rgb(0, 0, 255)},        // olive, blue
    {Rgb(0, 255, 0), Rgb(128, 0, 128)},        // lime, purple
    {Rgb(255, 255, 0), Rgb(0, 0, 128)},        // yellow, navy
    {Rgb(128, 128, 128), Rgb(192, 192, 192)},  // grey, silver
}};

}  // namespace

RgbColor GetInverseColor(RgbColor colour, bool keep, RgbColor windowText) {
    if (keep) return colour;
    const RgbColor rgb = colour & kRgbMask;
    for (const auto& [a, b] : kPairs) {
        if (rgb == a) return kOpaque | b;
        if (rgb == b) return kOpaque | a;
    }
    return kOpaque | (windowText & kRgbMask);
}
