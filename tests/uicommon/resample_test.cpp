// Scaling the baked pictures to the ratios between them: the Windows windows at 120 and 144 dpi.

#include "resample.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vodavav;

namespace {

using Pixels = std::vector<std::uint32_t>;

// A premultiplied pixel: alpha in the top byte, as the baked files hold it.
constexpr std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    // Shifts each channel into its byte, so every argument must be below 256 or it spills into the
    // next channel; argb(255, 0, 30, 46) gives 0xFF001E2E.
    return a << 24 | r << 16 | g << 8 | b;
}

constexpr std::uint32_t kInk = argb(255, 0, 30, 46);
constexpr std::uint32_t kNone = 0;

// Channel 0 is blue, 1 green, 2 red and 3 alpha, following the shifts in argb.
std::uint32_t channel(std::uint32_t pixel, int c) {
    return (pixel >> (8 * c)) & 0xFF;
}

// A picture of varied premultiplied pixels, the same each run.
Pixels varied(Size size) {
    Pixels pixels;
    // A fixed seed and a linear congruential step give the same picture on every run, so a failure
    // can be reproduced.
    std::uint32_t state = 12345;
    for (int i = 0; i < size.width * size.height; ++i) {
        state = state * 1103515245 + 12345;
        const std::uint32_t a = (state >> 8) & 0xFF;
        // Each colour is taken modulo a + 1, so it never exceeds alpha and the pixel is
        // premultiplied from the start; where alpha is 0 every colour is 0.
        pixels.push_back(argb(a, (state >> 16) % (a + 1), (state >> 4) % (a + 1), state % (a + 1)));
    }
    return pixels;
}

// Formats a size as "576x690" for failure messages.
std::string text(Size size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

} // namespace

// The expected values follow from area weights rounded to the nearest. Halving 4 x 2: the first
// block's red is (255 + 0 + 0 + 255) / 4 = 127.5, giving 128; the second block's alpha is (4 + 0 +
// 1 + 1) / 4 = 1.5, giving 2. Going from 3 x 3 to 2 x 2, each new pixel covers 2.25 old ones, so
// the corner keeps 4/9 of the ink: 255 * 4/9 = 113.3, giving 113. From 6 to 4, the last new pixel
// holds two thirds of the last old one: 255 * 2/3 = 170.
TEST(Resample, ExactCases) {
    const struct {
        const char* what;
        Size from;
        Pixels pixels;
        Size to;
        Pixels expected;
    } cases[] = {
        {"a single pixel is itself", {1, 1}, {kInk}, {1, 1}, {kInk}},
        {"halving averages each 2 x 2 block, to the nearest",
         {4, 2},
         {argb(255, 255, 0, 0), argb(255, 0, 255, 0), argb(4, 4, 0, 0), argb(0, 0, 0, 0),
          argb(255, 0, 0, 255), argb(255, 255, 255, 255), argb(1, 0, 0, 0), argb(1, 1, 0, 0)},
         {2, 1},
         {argb(255, 128, 128, 128), argb(2, 1, 0, 0)}},
        {"1.5 down: a corner pixel keeps its share, in the corner",
         {3, 3},
         {kInk, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
         {2, 2},
         {argb(113, 0, 13, 20), kNone, kNone, kNone}},
        {"1.5 down: the last column is neither lost nor moved",
         {6, 1},
         {kNone, kNone, kNone, kNone, kNone, kInk},
         {4, 1},
         {kNone, kNone, kNone, argb(170, 0, 20, 31)}},
        {"1.5 down: the first row is neither lost nor moved",
         {1, 6},
         {kInk, kNone, kNone, kNone, kNone, kNone},
         {1, 4},
         {argb(170, 0, 20, 31), kNone, kNone, kNone}},
        {"a line between two new pixels is shared by both",
         {3, 1},
         {kNone, kInk, kNone},
         {2, 1},
         {argb(85, 0, 10, 15), argb(85, 0, 10, 15)}},
        {"enlarging blends only where new pixels straddle old ones",
         {2, 1},
         {argb(255, 255, 0, 0), argb(255, 0, 0, 255)},
         {3, 1},
         {argb(255, 255, 0, 0), argb(255, 128, 0, 128), argb(255, 0, 0, 255)}},
        {"each axis on its own", {2, 2}, {kInk, kNone, kInk, kNone}, {2, 1}, {kInk, kNone}},
    };
    // Compares whole pixel vectors, so a wrong result size also fails.
    for (const auto& c : cases) {
        EXPECT_EQ(resampleArea(c.pixels, c.from, c.to), c.expected) << c.what;
    }
}

// Equal sizes must give back the very same pixels, with no rounding drift.
TEST(Resample, TheSameSizeIsACopy) {
    for (const Size size : {Size{1, 1}, Size{7, 3}, Size{16, 14}, Size{135, 41}}) {
        const Pixels pixels = varied(size);
        EXPECT_EQ(resampleArea(pixels, size, size), pixels) << text(size);
    }
}

// Between any two sizes: a solid picture stays solid in its own colour, so nothing is lost or
// added at the edges, and every pixel of a varied picture stays premultiplied.
TEST(Resample, KeepsColourAndPremultipliedAlphaAtAnySize) {
    // A solid colour coming out unchanged means each new pixel's weights sum exactly to one and
    // the rounding returns the input value.
    const std::uint32_t solid = argb(200, 150, 100, 50);
    const struct {
        Size from;
        Size to;
    } cases[] = {
        {{576, 690}, {432, 518}}, // the splash baked at 2x, shown at 150 %
        {{576, 690}, {360, 431}}, // ... and at 125 %
        {{6, 6}, {4, 4}},         {{3, 5}, {2, 3}}, {{2, 2}, {3, 3}},
        {{5, 1}, {1, 1}},         {{1, 1}, {4, 3}}, {{7, 7}, {5, 6}},
    };
    for (const auto& c : cases) {
        const std::string what = text(c.from) + " to " + text(c.to);
        const Pixels solidResult =
            resampleArea(Pixels(c.from.width * c.from.height, solid), c.from, c.to);
        // The result must have exactly to.width * to.height pixels before its contents are
        // compared.
        ASSERT_EQ(solidResult.size(), static_cast<std::size_t>(c.to.width * c.to.height)) << what;
        EXPECT_EQ(solidResult, Pixels(solidResult.size(), solid)) << what;

        for (const std::uint32_t pixel : resampleArea(varied(c.from), c.from, c.to)) {
            for (int colour = 0; colour < 3; ++colour) {
                // Colour at or below alpha in every output pixel shows the averaging keeps
                // premultiplication.
                ASSERT_LE(channel(pixel, colour), channel(pixel, 3)) << what;
            }
        }
    }
}
