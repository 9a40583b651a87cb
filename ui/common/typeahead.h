#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vodavav {

// A list's type-ahead, as the system's list boxes do it: letters typed in quick succession
// extend the prefix looked for, a pause starts a new one; the same letter typed again moves on
// to the next entry that starts with it. Matching ignores letter case, and the search wraps
// past the last entry to the first.
class TypeAhead {
public:
    // A pause longer than this starts a new prefix.
    static constexpr std::chrono::milliseconds kPause{1000};

    using Entry = std::function<std::string_view(std::size_t)>;

    // The user typed text at time into a list of count entries whose selected entry is current
    // (-1 for none). Returns the entry to select, or none when no entry starts with what was
    // typed. Text that is not printable (a control character) is not a search and is ignored.
    std::optional<std::size_t> typed(std::string_view text, std::chrono::milliseconds time,
                                     std::size_t count, int current, const Entry& entry);

private:
    std::string m_prefix;
    std::optional<std::chrono::milliseconds> m_last;
};

} // namespace vodavav
