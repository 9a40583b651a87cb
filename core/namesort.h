#pragma once

#include "nameblocks.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace vodavav {

// A name of a listing as the file list keeps it: the whole name (in NameBlocks) and how much of
// it is shown, so that cutting the names costs no copy and every entry still knows its own file.
// While the names are sorted, key holds four bytes of the name, with ASCII letters lowered, for
// the sort to work on without visiting the name; entries are kept this small because the memory
// touched is much of a folder read's cost.
struct NameEntry {
    const char* name = nullptr;
    std::uint32_t shown = 0;
    std::uint32_t key = 0;
};

// The list's order: ASCII letters compared ignoring case, ties broken by the bytes.
bool lessIgnoringCase(std::string_view a, std::string_view b);

// An entry for every name of the blocks, each shown whole, in lessIgnoringCase's order.
std::vector<NameEntry> sortedNames(const NameBlocks& names);

} // namespace vodavav
