#include "resample.h"

#include <algorithm>
#include <cstddef>

namespace vodavav {

namespace {

// What one new pixel takes from the old ones along one axis. Measured in units where an old
// pixel is `to` long and a new one `from` long, every overlap is a whole number and the weights
// of a new pixel add up to `from`.
struct Span {
    int first;
    std::vector<std::uint64_t> weights;
};

std::vector<Span> spans(int from, int to) {
    std::vector<Span> result(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        const std::int64_t begin = std::int64_t{i} * from;
        const std::int64_t end = begin + from;
        Span& span = result[static_cast<std::size_t>(i)];
        span.first = static_cast<int>(begin / to);
        for (std::int64_t old = span.first; old * to < end; ++old) {
            const std::int64_t overlap = std::min(end, (old + 1) * to) - std::max(begin, old * to);
            span.weights.push_back(static_cast<std::uint64_t>(overlap));
        }
    }
    return result;
}

constexpr int kChannels = 4;

} // namespace

std::vector<std::uint32_t> resampleArea(std::span<const std::uint32_t> pixels, Size from, Size to) {
    const std::vector<Span> across = spans(from.width, to.width);
    const std::vector<Span> down = spans(from.height, to.height);
    const auto newWidth = static_cast<std::size_t>(to.width);
    const auto oldWidth = static_cast<std::size_t>(from.width);

    // Along the rows first, each old row to the new width, in the sums' exact units.
    std::vector<std::uint64_t> rows(static_cast<std::size_t>(from.height) * newWidth * kChannels);
    for (std::size_t y = 0; y < static_cast<std::size_t>(from.height); ++y) {
        for (std::size_t x = 0; x < newWidth; ++x) {
            const Span& span = across[x];
            std::uint64_t* sum = &rows[(y * newWidth + x) * kChannels];
            for (std::size_t k = 0; k < span.weights.size(); ++k) {
                const std::uint32_t pixel = pixels[y * oldWidth + span.first + k];
                for (int c = 0; c < kChannels; ++c) {
                    sum[c] += ((pixel >> (8 * c)) & 0xFF) * span.weights[k];
                }
            }
        }
    }

    // Then down the columns, and each sum divided by the whole weight, rounded to the nearest.
    const std::uint64_t whole = std::uint64_t(from.width) * std::uint64_t(from.height);
    std::vector<std::uint32_t> result(newWidth * static_cast<std::size_t>(to.height));
    for (std::size_t y = 0; y < static_cast<std::size_t>(to.height); ++y) {
        const Span& span = down[y];
        for (std::size_t x = 0; x < newWidth; ++x) {
            std::uint32_t pixel = 0;
            for (int c = 0; c < kChannels; ++c) {
                std::uint64_t sum = 0;
                for (std::size_t k = 0; k < span.weights.size(); ++k) {
                    sum +=
                        rows[((span.first + k) * newWidth + x) * kChannels + c] * span.weights[k];
                }
                pixel |= static_cast<std::uint32_t>((sum + whole / 2) / whole) << (8 * c);
            }
            result[y * newWidth + x] = pixel;
        }
    }
    return result;
}

} // namespace vodavav
