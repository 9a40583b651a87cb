#include "profilefile.h"

#include "systemfiles.h"
#include "text.h"

#include <utility>

namespace vodavav {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

bool isQuoted(std::string_view s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

// The name of the section a line opens, or none.
std::optional<std::string_view> sectionOf(std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() != '[') {
        return std::nullopt;
    }
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and the raw value a line holds, or none for a section, a comment or another line.
std::optional<KeyLine> keyOf(std::string_view line) {
    const std::string_view t = trim(line);
    if (t.empty() || t.front() == ';' || t.front() == '[') {
        return std::nullopt;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = trim(t.substr(0, eq));
    if (key.empty()) {
        return std::nullopt;
    }
    return KeyLine{key, trim(t.substr(eq + 1))};
}

} // namespace

ProfileFile::ProfileFile(std::string_view text) {
    parse(text);
}

void ProfileFile::parse(std::string_view text) {
    m_lines.clear();
    m_byteOrderMark.clear();
    if (text.starts_with(kByteOrderMark)) {
        m_byteOrderMark = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            // A last CR alone is a CRLF cut short: it ends the line, or the CR would end up in
            // the last value and meet an LF of the next write.
            const bool cr = text.back() == '\r';
            m_lines.push_back(
                {std::string(text.substr(0, text.size() - (cr ? 1 : 0))), cr ? "\r" : ""});
            break;
        }
        std::string_view line = text.substr(0, nl);
        const bool crlf = !line.empty() && line.back() == '\r';
        if (crlf) {
            line.remove_suffix(1);
        }
        m_lines.push_back({std::string(line), crlf ? "\r\n" : "\n"});
        text.remove_prefix(nl + 1);
    }
}

std::optional<std::size_t> ProfileFile::findSection(std::string_view section) const {
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::optional<std::string_view> name = sectionOf(m_lines[i].text);
        if (name && equalIgnoringCase(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> ProfileFile::findKey(std::size_t sectionLine,
                                                std::string_view key) const {
    for (std::size_t i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (sectionOf(m_lines[i].text)) {
            break;
        }
        const std::optional<KeyLine> k = keyOf(m_lines[i].text);
        if (k && equalIgnoringCase(k->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ProfileFile::value(std::string_view section,
                                              std::string_view key) const {
    // A section may occur more than once; its keys are looked for in every occurrence, in order.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::optional<std::string_view> name = sectionOf(m_lines[i].text);
        if (!name || !equalIgnoringCase(*name, section)) {
            continue;
        }
        if (const std::optional<std::size_t> line = findKey(i, key)) {
            std::string_view v = keyOf(m_lines[*line].text)->value;
            if (isQuoted(v)) {
                v = v.substr(1, v.size() - 2);
            }
            return std::string(v);
        }
    }
    return std::nullopt;
}

std::string ProfileFile::newLineEnding() const {
    for (const Line& line : m_lines) {
        if (line.ending.ends_with('\n')) {
            return line.ending;
        }
    }
    return "\n";
}

void ProfileFile::insertLine(std::size_t at, std::string text) {
    std::string ending = newLineEnding();
    if (at > 0 && !m_lines[at - 1].ending.ends_with('\n')) {
        // The line before was the last one, without a whole ending: it gets one, and the new
        // last line ends as the file did.
        Line& before = m_lines[at - 1];
        std::swap(before.ending, ending);
        if (before.text.ends_with('\r')) {
            // Its own CR before a bare LF would read as a CRLF and leave the line.
            before.ending = "\r\n";
        }
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   Line{std::move(text), std::move(ending)});
}

bool ProfileFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value) || trim(key).empty() ||
        key.find('=') != std::string_view::npos || section.find(']') != std::string_view::npos) {
        return false;
    }
    std::string line(key);
    line += '=';
    // Quoted, blanks at the ends and enclosing quotes survive the next read.
    if (trim(value).size() != value.size() || isQuoted(value)) {
        line += '"';
        line += value;
        line += '"';
    } else {
        line += value;
    }

    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::optional<std::string_view> name = sectionOf(m_lines[i].text);
        if (name && equalIgnoringCase(*name, section)) {
            if (const std::optional<std::size_t> at = findKey(i, key)) {
                m_lines[*at].text = std::move(line);
                return true;
            }
        }
    }
    if (const std::optional<std::size_t> start = findSection(section)) {
        // After the section's last line that is not blank, so a blank line before the next
        // section stays where it is.
        std::size_t last = *start;
        for (std::size_t i = *start + 1; i < m_lines.size() && !sectionOf(m_lines[i].text); ++i) {
            if (!trim(m_lines[i].text).empty()) {
                last = i;
            }
        }
        insertLine(last + 1, std::move(line));
        return true;
    }
    if (!m_lines.empty() && !trim(m_lines.back().text).empty()) {
        insertLine(m_lines.size(), {});
    }
    std::string header = "[";
    header += section;
    header += ']';
    insertLine(m_lines.size(), std::move(header));
    insertLine(m_lines.size(), std::move(line));
    return true;
}

std::string ProfileFile::text() const {
    std::string out = m_byteOrderMark;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

std::optional<std::string> ProfileFile::read(const std::string& file) {
    parse({});
    std::string text;
    if (std::optional<std::string> reason = readFile(file, kProfileReadLimit, text, m_partial)) {
        return reason;
    }
    parse(text);
    return std::nullopt;
}

std::optional<std::string> ProfileFile::write(const std::string& file) const {
    if (m_partial) {
        // Writing back what was read would cut the rest of the file off.
        return "the file is larger than " + std::to_string(kProfileReadLimit / (1024 * 1024)) +
               " MB and only part of it could be read";
    }
    return replaceFile(file, text());
}

} // namespace vodavav
