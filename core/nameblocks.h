#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace vodavav {

// Names kept back to back, each after its length, in blocks that never move: a growing list
// copies no name again, and entries point at their names. Reading a large folder is bound by the
// memory it touches for the first time, so nothing is copied that need not be.
class NameBlocks {
public:
    // Every text is followed by this many bytes that are set (the next text's length, or zeros
    // after the last), so that a reader may load that many bytes at once from any place of a
    // text, however short it is.
    static constexpr std::size_t kTailBytes = 4;

    // Copies text in; the copy lasts as long as the blocks.
    const char* add(std::string_view text);
    // The length of a text that add returned.
    static std::size_t length(const char* text);
    std::size_t count() const { return m_count; }
    // Calls visit(name, length) for every name, in the order they were added.
    template <typename Visit> void forEach(Visit visit) const;

private:
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        std::size_t used = 0;
    };
    std::vector<Block> m_blocks;
    std::size_t m_count = 0;
};

template <typename Visit> void NameBlocks::forEach(Visit visit) const {
    for (const Block& block : m_blocks) {
        for (std::size_t at = 0; at < block.used;) {
            std::uint32_t length;
            std::memcpy(&length, block.bytes.get() + at, sizeof length);
            at += sizeof length;
            visit(block.bytes.get() + at, static_cast<std::size_t>(length));
            at += length;
        }
    }
}

} // namespace vodavav
