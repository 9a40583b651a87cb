#include "namesort.h"

#include "text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace vodavav {

namespace {

constexpr std::size_t kKeyBytes = 4;
static_assert(kKeyBytes <= NameBlocks::kTailBytes, "a key is loaded whole from any name");

// The name's four bytes from depth on as they lie in memory, those past its end zero. One load
// and no branch: the sort loads the keys of names spread over memory, and a branch on each
// name's length would wait for every one of them in turn.
std::uint32_t rawKey(const char* name, std::size_t length, std::size_t depth) {
    const std::size_t at = std::min(depth, length);
    std::uint32_t raw;
    std::memcpy(&raw, name + at, kKeyBytes);
    const std::size_t valid = std::min(length - at, kKeyBytes);
    const std::uint32_t all = 0xffffffffu;
    const std::uint32_t mask =
        std::endian::native == std::endian::little
            ? (valid == kKeyBytes ? all : (std::uint32_t{1} << 8 * valid) - 1)
            : (valid == 0 ? 0 : all << 8 * (kKeyBytes - valid));
    return raw & mask;
}

// A raw key with ASCII letters lowered, its bytes packed in the name's order, so that comparing
// keys orders names that agree before them as lessIgnoringCase does. All four bytes at once: a
// byte's low seven bits plus 0x3f reach the high bit from 'A' on, plus 0x25 past 'Z'; bytes with
// the high bit set are no letters.
std::uint32_t sortKey(std::uint32_t raw) {
    const std::uint32_t low = raw & 0x7f7f7f7fu;
    const std::uint32_t upper = (low + 0x3f3f3f3fu) & ~(low + 0x25252525u) & ~raw & 0x80808080u;
    const std::uint32_t lowered = raw | upper >> 2;
    if constexpr (std::endian::native == std::endian::little) {
        return lowered >> 24 | (lowered >> 8 & 0xff00u) | (lowered << 8 & 0xff0000u) |
               lowered << 24;
    } else {
        return lowered;
    }
}

// The bits in which the keys of any two of the entries differ.
std::uint32_t differingBits(const NameEntry* first, const NameEntry* last) {
    std::uint32_t differing = 0;
    for (const NameEntry* e = first + 1; e != last; ++e) {
        differing |= e->key ^ first->key;
    }
    return differing;
}

// How many entries hold each value of one byte of their keys, and the lowest and highest value
// held.
struct ByteGroups {
    std::array<std::size_t, 256> counts{};
    unsigned low = 0;
    unsigned high = 0xff;
};

constexpr unsigned byteOf(std::uint32_t key, unsigned shift) {
    return (key >> shift) & 0xffu;
}

ByteGroups countBytes(const NameEntry* first, const NameEntry* last, unsigned shift) {
    ByteGroups groups;
    for (const NameEntry* e = first; e != last; ++e) {
        ++groups.counts[byteOf(e->key, shift)];
    }
    while (groups.counts[groups.low] == 0) {
        ++groups.low;
    }
    while (groups.counts[groups.high] == 0) {
        --groups.high;
    }
    return groups;
}

// Orders the entries by the byte, in place: each entry out of place is swapped along until the
// one for the hole comes round.
void groupByByte(NameEntry* first, const ByteGroups& groups, unsigned shift) {
    std::array<std::size_t, 256> next;
    std::size_t start = 0;
    for (unsigned b = groups.low; b <= groups.high; ++b) {
        next[b] = start;
        start += groups.counts[b];
    }
    std::size_t end = 0;
    for (unsigned b = groups.low; b <= groups.high; ++b) {
        end += groups.counts[b];
        while (next[b] < end) {
            NameEntry held = first[next[b]];
            for (unsigned c = byteOf(held.key, shift); c != b; c = byteOf(held.key, shift)) {
                std::swap(held, first[next[c]++]);
            }
            first[next[b]++] = held;
        }
    }
}

// The value whose group is the largest, from `from` up.
unsigned largestGroup(const ByteGroups& groups, unsigned from) {
    unsigned largest = from;
    for (unsigned b = from + 1; b <= groups.high; ++b) {
        if (groups.counts[b] > groups.counts[largest]) {
            largest = b;
        }
    }
    return largest;
}

// Sets the keys to the names' bytes from depth on. Two passes: the first only loads, so that
// the loads of many names are under way at once.
void loadKeys(NameEntry* first, NameEntry* last, std::size_t depth) {
    for (NameEntry* e = first; e != last; ++e) {
        e->key = rawKey(e->name, NameBlocks::length(e->name), depth);
    }
    for (NameEntry* e = first; e != last; ++e) {
        e->key = sortKey(e->key);
    }
}

// Sorts entries whose keys hold their bytes from depth on by the keys, and each run of equal
// keys by the next ones: a key costs a visit to one name, where a comparison would visit two.
void sortByKeys(NameEntry* first, NameEntry* last, std::size_t depth) {
    std::sort(first, last, [](const NameEntry& a, const NameEntry& b) { return a.key < b.key; });
    for (NameEntry* run = first; run != last;) {
        NameEntry* end = run + 1;
        while (end != last && end->key == run->key) {
            ++end;
        }
        if (end - run > 1) {
            if ((run->key & 0xffu) == 0) {
                // Past the end of these names, which are equal ignoring case: their bytes
                // order them.
                std::sort(run, end, [](const NameEntry& a, const NameEntry& b) {
                    return std::string_view(a.name, NameBlocks::length(a.name)) <
                           std::string_view(b.name, NameBlocks::length(b.name));
                });
            } else {
                loadKeys(run, end, depth + kKeyBytes);
                sortByKeys(run, end, depth + kKeyBytes);
            }
        }
        run = end;
    }
}

// Sorts entries that agree ignoring case in their first depth bytes by comparing them.
void compareSort(NameEntry* first, NameEntry* last, std::size_t depth) {
    // Keys from depth on tell more of these names apart than the ones they hold.
    if (depth % kKeyBytes != 0) {
        loadKeys(first, last, depth);
    }
    sortByKeys(first, last, depth);
}

// Sorts entries that agree ignoring case in their first depth bytes, by the next byte, in place
// (a buffer would be as much memory again to touch), one level for each byte: a comparison sort
// of ROM names spends most of its time on the long prefixes they share. The keys hold the four
// bytes from depth rounded down to a multiple of four. Small groups are left to the comparison.
void sortEntries(NameEntry* first, NameEntry* last, std::size_t depth) {
    constexpr std::ptrdiff_t kSmall = 48;
    while (last - first > 1) {
        if (depth % kKeyBytes == 0 && depth != 0) {
            loadKeys(first, last, depth);
        }
        if (last - first < kSmall) {
            compareSort(first, last, depth);
            return;
        }
        // The bytes that all the keys share need no pass of their own: names of one title run
        // share many.
        const auto unsorted =
            static_cast<std::uint32_t>(differingBits(first, last) << (8 * (depth % kKeyBytes)));
        if (unsorted == 0) {
            // A last byte 0 is past the end of every name: they are equal ignoring case.
            if ((first->key & 0xffu) == 0) {
                compareSort(first, last, depth);
                return;
            }
            depth += kKeyBytes - depth % kKeyBytes;
            continue;
        }
        depth += static_cast<std::size_t>(std::countl_zero(unsorted)) / 8;
        const unsigned shift = 8 * (kKeyBytes - 1 - depth % kKeyBytes);
        const ByteGroups groups = countBytes(first, last, shift);
        groupByByte(first, groups, shift);
        NameEntry* group = first;
        unsigned low = groups.low;
        if (low == 0) {
            // Byte 0 is past the end of every name in its group: those are equal ignoring case,
            // and only the comparison of their bytes orders them.
            compareSort(first, first + groups.counts[0], depth);
            group += groups.counts[0];
            low = 1;
        }
        // The largest group is sorted by this loop, the others by calls that each take at most
        // half the entries, so that the calls nest only as deep as the halvings.
        const unsigned largest = largestGroup(groups, low);
        NameEntry* rest = nullptr;
        for (unsigned b = low; b <= groups.high; ++b) {
            if (b == largest) {
                rest = group;
            } else if (groups.counts[b] > 1) {
                sortEntries(group, group + groups.counts[b], depth + 1);
            }
            group += groups.counts[b];
        }
        first = rest;
        last = rest + groups.counts[largest];
        ++depth;
    }
}

} // namespace

bool lessIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = lowerAscii(a[i]);
        const char y = lowerAscii(b[i]);
        if (x != y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return a < b;
}

std::vector<NameEntry> sortedNames(const NameBlocks& names) {
    std::vector<NameEntry> entries;
    entries.reserve(names.count());
    names.forEach([&](const char* name, std::size_t length) {
        const auto shown = static_cast<std::uint32_t>(length);
        entries.push_back(NameEntry{name, shown, sortKey(rawKey(name, length, 0))});
    });
    sortEntries(entries.data(), entries.data() + entries.size(), 0);
    return entries;
}

} // namespace vodavav
