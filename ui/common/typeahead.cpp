#include "typeahead.h"

#include "text.h"

#include <algorithm>

namespace vodavav {

namespace {

bool startsWith(std::string_view entry, std::string_view prefix) {
    return entry.size() >= prefix.size() &&
           equalIgnoringCase(entry.substr(0, prefix.size()), prefix);
}

// "s", "ss", "sss": one key typed again and again.
bool repeats(std::string_view prefix, std::string_view key) {
    for (std::size_t at = 0; at < prefix.size(); at += key.size()) {
        if (!equalIgnoringCase(prefix.substr(at, key.size()), key)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::size_t> TypeAhead::typed(std::string_view text, std::chrono::milliseconds time,
                                            std::size_t count, int current, const Entry& entry) {
    if (text.empty() || static_cast<unsigned char>(text.front()) < 0x20 || text.front() == 0x7f) {
        return std::nullopt;
    }
    if (!m_last || time < *m_last || time - *m_last > kPause) {
        m_prefix.clear();
    }
    m_last = time;
    m_prefix += text;
    // A new prefix, or one key typed again, moves on from the selected entry; a longer prefix
    // may still fit the selected entry itself.
    std::string_view prefix = m_prefix;
    bool fromNext = current >= 0;
    if (repeats(m_prefix, text)) {
        prefix = text;
    } else {
        fromNext = false;
    }
    const std::size_t start = current < 0 ? 0 : static_cast<std::size_t>(current) + fromNext;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t i = (start + n) % count;
        if (startsWith(entry(i), prefix)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace vodavav
