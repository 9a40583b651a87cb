#include "profilefile.h"

#include "systemfiles.h"
#include "text.h"

#include <utility>

namespace vodavav {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// What a file saved as "Unicode" starts with: its text is UTF-16, little-endian.
constexpr std::string_view kUtf16Mark = "\xFF\xFE";

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::string& out, char32_t c) {
    const auto unit = [&out](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    if (c < 0x10000) {
        unit(c);
    } else {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
}

// The UTF-8 form of little-endian UTF-16 bytes; none unless they are whole, valid UTF-16.
std::optional<std::string> utf8FromUtf16(std::string_view bytes) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    const auto unitAt = [bytes](std::size_t i) {
        return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                     static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unitAt(i);
        if (c >= 0xDC00 && c < 0xE000) {
            return std::nullopt;
        }
        if (c >= 0xD800 && c < 0xDC00) {
            if (i + 2 >= bytes.size()) {
                return std::nullopt;
            }
            const char32_t low = unitAt(i + 2);
            if (low < 0xDC00 || low >= 0xE000) {
                return std::nullopt;
            }
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        appendUtf8(out, c);
    }
    return out;
}

// The little-endian UTF-16 form of UTF-8 text; none unless it is valid UTF-8.
std::optional<std::string> utf16FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        std::size_t length;
        char32_t c;
        char32_t least;
        if (lead < 0x80) {
            length = 1, c = lead, least = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt;
        }
        if (i + length > text.size()) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                return std::nullopt;
            }
            c = (c << 6) | (byte(i + k) & 0x3F);
        }
        // Overlong forms, surrogates and code points past Unicode's have no UTF-16 form.
        if (c < least || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            return std::nullopt;
        }
        appendUtf16(out, c);
        i += length;
    }
    return out;
}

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

// Enclosed in a pair of double quotes, or of single quotes, as the system's profile functions
// take them away.
bool isQuoted(std::string_view s) {
    return s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front();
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
    if (text.starts_with(kUtf16Mark)) {
        // Read as text only when it is whole UTF-16; anything else stays bytes, kept as read.
        if (const std::optional<std::string> decoded = utf8FromUtf16(text.substr(2))) {
            m_byteOrderMark = kUtf16Mark;
            parseLines(*decoded);
            return;
        }
    }
    if (text.starts_with(kByteOrderMark)) {
        m_byteOrderMark = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    parseLines(text);
}

void ProfileFile::parseLines(std::string_view text) {
    // LF, CRLF and a CR alone each end a line, as for the system's own profile functions.
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            m_lines.push_back({std::string(text), ""});
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        const std::size_t endingSize = crlf ? 2 : 1;
        m_lines.push_back(
            {std::string(text.substr(0, end)), std::string(text.substr(end, endingSize))});
        text.remove_prefix(end + endingSize);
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
        if (!line.ending.empty()) {
            return line.ending;
        }
    }
    return std::string(systemLineEnding());
}

void ProfileFile::insertLine(std::size_t at, std::string text) {
    std::string ending = newLineEnding();
    if (at > 0 && m_lines[at - 1].ending.empty()) {
        // The line before was the last one, without an ending: it gets one, and the new last
        // line ends as the file did.
        std::swap(m_lines[at - 1].ending, ending);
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
    std::string lines;
    for (const Line& line : m_lines) {
        lines += line.text;
        lines += line.ending;
    }
    if (m_byteOrderMark == kUtf16Mark) {
        if (const std::optional<std::string> encoded = utf16FromUtf8(lines)) {
            return std::string(kUtf16Mark) + *encoded;
        }
        // A value that is no UTF-8 has no UTF-16 form: the file becomes UTF-8, losing nothing.
        return std::string(kByteOrderMark) + lines;
    }
    if (m_byteOrderMark.empty() && lines.starts_with(kUtf16Mark) &&
        utf8FromUtf16(std::string_view(lines).substr(kUtf16Mark.size()))) {
        // Bytes that began with the UTF-16 mark and have become whole UTF-16 by a store would
        // read as another text: the UTF-8 mark in front keeps them bytes.
        return std::string(kByteOrderMark) + lines;
    }
    return m_byteOrderMark + lines;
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
