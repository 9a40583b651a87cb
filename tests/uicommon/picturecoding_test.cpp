// The run-length coding the Windows program keeps its pictures in.

#include "picturecoding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace vodavav;

namespace {

using Pixels = std::vector<std::uint32_t>;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kInk = 0xFF001E2E;
constexpr std::uint32_t kNone = 0;
// Marks the memory around a decoded picture, to see that decoding never writes there.
constexpr std::uint32_t kGuard = 0xDEADBEEF;
constexpr std::size_t kGuardPixels = 300;

Pixels run(std::size_t count, std::uint32_t pixel) {
    return Pixels(count, pixel);
}

Pixels joined(std::initializer_list<Pixels> parts) {
    Pixels pixels;
    for (const Pixels& part : parts) {
        pixels.insert(pixels.end(), part.begin(), part.end());
    }
    return pixels;
}

// Pixel art as our drawings are: rows of runs of a few colours, of lengths that vary by row.
Pixels pixelArt() {
    const std::uint32_t colours[] = {kNone, kInk, 0xFFFFFFFF, 0x80402010, 0x01000000};
    Pixels pixels;
    for (int row = 0; row < 40; ++row) {
        Pixels line;
        for (int x = 0; x < 300; ++x) {
            line.push_back(colours[(x / (row % 7 + 1) + row / 2) % 5]);
        }
        pixels.insert(pixels.end(), line.begin(), line.end());
    }
    return pixels;
}

// Varied pixels, the same each run: hardly a run in them.
Pixels varied(std::size_t count) {
    Pixels pixels;
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245 + 12345;
        pixels.push_back(state);
    }
    return pixels;
}

struct Decoded {
    bool ok;
    Pixels pixels;
};

// Decodes into `count` pixels in the middle of a larger buffer, and checks that the memory around
// them is left alone whatever the data.
Decoded decode(const Bytes& coded, std::size_t count) {
    Pixels buffer(kGuardPixels + count + kGuardPixels, kGuard);
    const bool ok = decodePicture(coded, std::span(buffer).subspan(kGuardPixels, count));
    for (std::size_t i = 0; i < kGuardPixels; ++i) {
        EXPECT_EQ(buffer[i], kGuard) << "written before the picture, at " << i;
        EXPECT_EQ(buffer[kGuardPixels + count + i], kGuard)
            << "written after the picture, at " << i;
    }
    return {ok, Pixels(buffer.begin() + kGuardPixels, buffer.end() - kGuardPixels)};
}

Bytes cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes plus(Bytes bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

} // namespace

TEST(PictureCoding, RoundTrips) {
    const struct {
        const char* what;
        Pixels pixels;
        std::size_t runs;
    } cases[] = {
        {"an empty picture", {}, 0},
        {"one pixel", {kInk}, 1},
        {"a transparent pixel, all zero bits", {kNone}, 1},
        {"the longest run one count holds", run(256, kInk), 1},
        {"one pixel more than the longest run", run(257, kInk), 2},
        {"a run several times the longest", run(3 * 256 + 5, kNone), 4},
        {"runs of one pixel, alternating", {kInk, kNone, kInk, kNone, kInk}, 5},
        {"pixels apart in their lowest or highest byte only",
         {0xFF000000, 0xFF000001, 0x7F000001, 0x7F000001, 0xFF000001},
         4},
        {"a long run between single pixels", joined({{kInk}, run(600, kNone), {kInk}}), 5},
    };
    for (const auto& c : cases) {
        const Bytes coded = encodePicture(c.pixels);
        EXPECT_EQ(coded.size(), 5 * c.runs) << c.what;
        const Decoded decoded = decode(coded, c.pixels.size());
        EXPECT_TRUE(decoded.ok) << c.what;
        EXPECT_EQ(decoded.pixels, c.pixels) << c.what;
    }
}

TEST(PictureCoding, RoundTripsWholePictures) {
    const struct {
        const char* what;
        Pixels pixels;
    } cases[] = {
        {"pixel art", pixelArt()},
        {"varied pixels", varied(5000)},
    };
    for (const auto& c : cases) {
        const Decoded decoded = decode(encodePicture(c.pixels), c.pixels.size());
        EXPECT_TRUE(decoded.ok) << c.what;
        EXPECT_EQ(decoded.pixels, c.pixels) << c.what;
    }
}

TEST(PictureCoding, TheBytesOfARun) {
    // The count less one, then the pixel's bytes from the least significant: in a 32-bit DIB's
    // pixel those are blue, green, red and alpha.
    EXPECT_EQ(encodePicture(Pixels{0xAABBCCDD, 0xAABBCCDD, 0xAABBCCDD, 0x01020304}),
              (Bytes{2, 0xDD, 0xCC, 0xBB, 0xAA, 0, 0x04, 0x03, 0x02, 0x01}));
}

TEST(PictureCoding, RefusesWhatDoesNotCodeThePicture) {
    const Pixels picture = joined({run(300, kInk), {kNone}, run(10, kInk)});
    const Bytes coded = encodePicture(picture); // runs of 256, 44, 1 and 10 pixels
    ASSERT_EQ(coded.size(), 20u);
    const struct {
        const char* what;
        Bytes coded;
        std::size_t pixels;
    } cases[] = {
        {"no data for a picture", {}, 1},
        {"the last run missing", cut(coded, 15), picture.size()},
        {"the data ending inside the last run", cut(coded, 19), picture.size()},
        {"the data ending after a count", cut(coded, 16), picture.size()},
        {"the data ending inside the first run", cut(coded, 3), picture.size()},
        {"a run more than the picture holds", plus(coded, {0, 1, 2, 3, 4}), picture.size()},
        {"a byte after the last run", plus(coded, {0}), picture.size()},
        {"four bytes after the last run", plus(coded, {0, 0, 0, 0}), picture.size()},
        {"the coding of a larger picture", coded, picture.size() - 1},
        {"the coding of a smaller picture", coded, picture.size() + 1},
        {"a long run into a short picture", {255, 1, 2, 3, 4}, 255},
        {"any run into an empty picture", {0, 1, 2, 3, 4}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(decode(c.coded, c.pixels).ok) << c.what;
    }
}
