/*
 * Stores each name as a 4-byte length followed by its bytes, in blocks that are only ever appended
 * to. add returns a pointer just past the length; length() reads that length back from the four
 * bytes before the pointer, and forEach walks the same layout.
 */
#include "nameblocks.h"

#include <algorithm>

namespace vodavav {

const char* NameBlocks::add(std::string_view text) {
    constexpr std::size_t kFirstBlock = 4096;
    constexpr std::size_t kLargestBlock = std::size_t{1} << 20;
    const std::size_t needed = sizeof(std::uint32_t) + text.size();
    // Four spare bytes are kept past each name for the zero tail; the next add overwrites them
    // with its own length. A 10-byte name needs 18 free bytes.
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < needed + kTailBytes) {
        // Each block twice the last, so that a large folder takes few of them.
        const std::size_t grown =
            m_blocks.empty() ? kFirstBlock : std::min(m_blocks.back().size * 2, kLargestBlock);
        // Blocks start at 4096 bytes and double up to 1 MiB, and are larger only when a single
        // name needs more.
        const std::size_t size = std::max(grown, needed + kTailBytes);
        m_blocks.push_back(Block{std::make_unique_for_overwrite<char[]>(size), size, 0});
    }
    Block& block = m_blocks.back();
    char* at = block.bytes.get() + block.used;
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(at, &length, sizeof length);
    std::memcpy(at + sizeof length, text.data(), text.size());
    std::memset(at + needed, 0, kTailBytes);
    block.used += needed;
    ++m_count;
    return at + sizeof length;
}

// text must be a pointer that add returned, or the four bytes before it are not a length.
std::size_t NameBlocks::length(const char* text) {
    std::uint32_t length;
    std::memcpy(&length, text - sizeof length, sizeof length);
    return length;
}

} // namespace vodavav
