/*
 * Matches file names against a mask of patterns separated by ";", ignoring ASCII case. FileMask
 * splits the text into Pattern objects, and each pattern sorts itself once, at construction. A
 * literal without wildcards is matched exactly, "*" followed by a literal is matched as a suffix,
 * and the rest go to the glob matcher. A name matches the mask when any pattern matches it.
 */
#include "filemask.h"

#include "text.h"

#include <algorithm>

namespace vodavav {

namespace {

// Glob match of "*" and "?" ignoring ASCII case, iterative with one backtrack point.
bool matchPattern(std::string_view name, std::string_view pattern) {
    std::size_t n = 0, p = 0;
    std::size_t star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // Remembers the star and where in the name it began; at first it matches nothing.
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || lowerAscii(pattern[p]) == lowerAscii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more character: "a*c" against "abxc" retries
            // the "c" at b, then at x, until it lines up.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left at the end match the empty rest of the name.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

FileMask::Pattern::Pattern(std::string_view text) : m_text(text) {
    const std::string_view rest = text.starts_with('*') ? text.substr(1) : text;
    // Only a pattern with no wildcard after an optional leading "*" gets a literal. "*.sms"
    // becomes the suffix ".sms", and "*" alone becomes an empty suffix that every name ends with.
    if (rest.find_first_of("*?") == std::string_view::npos) {
        m_shape = text.starts_with('*') ? Shape::Suffix : Shape::Exact;
        m_literal = rest;
        for (const char c : rest) {
            m_lowered += lowerAscii(c);
        }
    }
}

bool FileMask::Pattern::matches(std::string_view name) const {
    switch (m_shape) {
    case Shape::Suffix: {
        // From the end, where names of other extensions differ at once.
        if (name.size() < m_lowered.size()) {
            return false;
        }
        const char* tail = name.data() + name.size() - m_lowered.size();
        for (std::size_t i = m_lowered.size(); i-- > 0;) {
            if (lowerAscii(tail[i]) != m_lowered[i]) {
                return false;
            }
        }
        return true;
    }
    case Shape::Exact:
        // The whole name must equal the literal, ignoring case.
        return equalIgnoringCase(name, m_literal);
    case Shape::Glob:
        break;
    }
    return matchPattern(name, m_text);
}

FileMask::FileMask(std::string_view text) {
    while (true) {
        const std::size_t semi = text.find(';');
        std::string_view part = text.substr(0, semi);
        // Empty parts, as in "*.sms;;*.gg" or after a trailing ";", add no pattern, so an empty
        // mask matches no name.
        if (!part.empty()) {
            m_patterns.emplace_back(part);
        }
        if (semi == std::string_view::npos) {
            break;
        }
        text.remove_prefix(semi + 1);
    }
}

bool FileMask::matches(std::string_view name) const {
    return std::any_of(m_patterns.begin(), m_patterns.end(),
                       [&](const Pattern& p) { return p.matches(name); });
}

bool matchesMask(std::string_view name, std::string_view mask) {
    // Parses the mask again on every call.
    return FileMask(mask).matches(name);
}

} // namespace vodavav
