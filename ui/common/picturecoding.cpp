/*
 * Codes pixels as runs of equal values, five bytes a run, and decodes them into a buffer that they
 * must fill exactly.
 */
#include "picturecoding.h"

#include <algorithm>
#include <cstddef>

namespace vodavav {

namespace {

constexpr std::size_t kRunBytes = 5;
constexpr std::size_t kLongestRun = 256;

} // namespace

std::vector<std::uint8_t> encodePicture(std::span<const std::uint32_t> pixels) {
    std::vector<std::uint8_t> coded;
    std::size_t start = 0;
    while (start < pixels.size()) {
        const std::uint32_t pixel = pixels[start];
        std::size_t end = start + 1;
        while (end < pixels.size() && end - start < kLongestRun && pixels[end] == pixel) {
            ++end;
        }
        // The byte holds the length less one, and kLongestRun caps runs at 256 so it fits. E.g.
        // 300 equal pixels code as 255 then 43.
        coded.push_back(static_cast<std::uint8_t>(end - start - 1));
        for (int shift = 0; shift < 32; shift += 8) {
            coded.push_back(static_cast<std::uint8_t>(pixel >> shift));
        }
        start = end;
    }
    return coded;
}

bool decodePicture(std::span<const std::uint8_t> coded, std::span<std::uint32_t> pixels) {
    if (coded.size() % kRunBytes != 0) {
        return false;
    }
    std::size_t filled = 0;
    for (std::size_t at = 0; at < coded.size(); at += kRunBytes) {
        const std::size_t count = std::size_t{coded[at]} + 1;
        // Comparing with the room left, not filled + count, keeps the sum from overflowing.
        if (count > pixels.size() - filled) {
            return false;
        }
        const std::uint32_t pixel =
            std::uint32_t{coded[at + 1]} | std::uint32_t{coded[at + 2]} << 8 |
            std::uint32_t{coded[at + 3]} << 16 | std::uint32_t{coded[at + 4]} << 24;
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(filled), count, pixel);
        filled += count;
    }
    return filled == pixels.size();
}

} // namespace vodavav
