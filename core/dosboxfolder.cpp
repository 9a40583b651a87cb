/*
 * Reproduces how DOSBox names and finds the files of a mounted folder. The constructor passes each
 * name, in read order, to add(). add() builds an upper-case 8.3 short name, numbers it through
 * nextNumber() when the name must be shortened, and files the entry into two index lists sorted by
 * short name: one of every entry and one of the numbered ones. lookUp() resolves a DOS name
 * through those lists and falls back to the hashed names from wineShortName(). dosName() offers
 * only a name that lookUp() resolves back to the same entry. Numbers depend on the entries already
 * added, so the order of adding matters.
 */
#include "dosboxfolder.h"

#include "text.h"

#include <algorithm>
#include <array>

namespace vodavav {

namespace {

// Only ASCII letters change; bytes above 0x7f stay as they are.
constexpr char upperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upperAscii);
    return out;
}

// A name ending in a dot is looked up and kept without it, except "." and "..".
void removeTrailingDot(std::string& name) {
    if (name.ends_with('.') && name != "." && name != "..") {
        name.pop_back();
    }
}

// How DOSBox finds the highest number already given to names that start as this one: the first
// letters of the "~" name, as many as this name brings before its dot (up to 8) less the room
// the number takes, are compared; a name without "~" compares whole.
int compareForNumber(std::string_view name, std::string_view shortName) {
    const std::size_t tilde = shortName.find('~');
    if (tilde == std::string_view::npos) {
        return name.compare(shortName);
    }
    // Worked example, "SONICTHEHEDGEHOG.SMS" against "SONICT~1.SMS": tilde is 6, numberSize is 2
    // ("~1") and before is 8. Since 8 is not above 6 + 2, the first 6 letters are compared, and
    // they match.
    std::size_t count = tilde;
    const std::size_t numberSize = std::min(shortName.find('.', tilde), shortName.size()) - tilde;
    const std::size_t before = std::min<std::size_t>(std::min(name.find('.'), name.size()), 8);
    // A longer prefix is compared only when the name brings more letters than the "~" name keeps
    // plus its number: against "AB~1", a name with 8 letters before its dot gives count 6.
    if (before > count + numberSize) {
        count = before - numberSize;
    }
    return name.substr(0, count).compare(shortName.substr(0, count));
}

// Puts index into list after every entry whose short name is not greater, as DOSBox keeps its
// lists sorted.
template <typename ShortName>
void insertSorted(std::vector<std::size_t>& list, std::size_t index, const ShortName& shortName) {
    const std::string& own = shortName(index);
    // Fast path for names arriving in order. An equal name goes after the last one, so equal short
    // names keep their insertion order.
    if (list.empty() || !(own < shortName(list.back()))) {
        list.push_back(index);
        return;
    }
    const auto at = std::find_if(list.begin(), list.end(),
                                 [&](std::size_t other) { return own < shortName(other); });
    list.insert(at, index);
}

bool isDosNameCharacter(unsigned char c) {
    // Only upper-case letters pass, so a name holding lower-case letters is not a DOS file name.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return true;
    }
    static constexpr std::string_view kOthers = "$#@()!%{}`~_-&'+^";
    static constexpr std::array<unsigned char, 5> kHigh{246, 255, 0xa0, 0xe5, 0xbd};
    return kOthers.find(static_cast<char>(c)) != std::string_view::npos ||
           std::find(kHigh.begin(), kHigh.end(), c) != kHigh.end();
}

bool isDeviceName(std::string_view base) {
    static constexpr std::array<std::string_view, 7> kDevices{
        "CON", "AUX", "PRN", "NUL", "CLOCK$", "EMMXXXX0", "XMSXXXX0"};
    if (std::find(kDevices.begin(), kDevices.end(), base) != kDevices.end()) {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9 only; "COM0" and "COM10" are not devices.
    return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
           base[3] >= '1' && base[3] <= '9';
}

} // namespace

std::string wineShortName(std::string_view name) {
    // 32 characters, so every 5-bit slice of the hash picks one.
    static constexpr std::string_view kHashCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    static constexpr std::string_view kInvalid = "*?<>|\"+=,;[] \xe5~.";
    if (name.empty()) {
        return {};
    }
    // Letters count as lower case, every byte as unsigned: the names DOSBox 0.74-3 opens.
    const auto lower = [](char c) {
        return static_cast<unsigned>(
            static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    };
    unsigned hash = 0xbeef;
    // Each step mixes one byte with the next byte shifted up 8 bits; the last byte is then mixed
    // alone. The mask keeps the hash to 16 bits.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        hash = ((hash << 3) ^ (hash >> 5) ^ lower(name[i]) ^ (lower(name[i + 1]) << 8)) & 0xffff;
    }
    hash = ((hash << 3) ^ (hash >> 5) ^ lower(name.back())) & 0xffff;

    std::size_t ext = std::string_view::npos;
    // ext is the last dot that is neither the first nor the last character, so ".profile" and
    // "name." get no extension here.
    for (std::size_t i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == '.') {
            ext = i;
        }
    }
    const auto dosCharacter = [&](char c) {
        return static_cast<unsigned char>(c) >= 0x80 || kInvalid.find(c) != std::string_view::npos
                   ? '_'
                   : upperAscii(c);
    };
    std::string out;
    // Up to four characters, stopping early at the extension's dot: "AB.TXT" gives "AB".
    for (std::size_t i = 0; i < 4 && i < name.size() && i != ext; ++i) {
        out += dosCharacter(name[i]);
    }
    // Pads with "~" to five characters: "AB" becomes "AB~~~", and a four-letter prefix gets a
    // single "~".
    out.append(5 - out.size(), '~');
    // Three 5-bit slices of the 16-bit hash, bits 10 to 14, 5 to 9 and 0 to 4; the top bit is not
    // used.
    out += kHashCharacters[(hash >> 10) & 0x1f];
    out += kHashCharacters[(hash >> 5) & 0x1f];
    out += kHashCharacters[hash & 0x1f];
    if (ext != std::string_view::npos) {
        out += '.';
        // At most three characters of the extension follow the dot.
        for (std::size_t i = ext + 1; i < name.size() && i < ext + 4; ++i) {
            out += dosCharacter(name[i]);
        }
    }
    return out;
}

bool isWineShortName(std::string_view name) {
    static constexpr std::string_view kInvalid = "*?<>|\"+=,;[] \xe5:/\\";
    if (name.empty() || name.size() > 12) {
        return false;
    }
    // A leading dot is allowed only for "." and "..".
    if (name.front() == '.') {
        return name == "." || name == "..";
    }
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (static_cast<unsigned char>(c) >= 0x80 || kInvalid.find(c) != std::string_view::npos) {
            return false;
        }
        if (c == '.') {
            // A second dot is refused.
            if (dot != std::string_view::npos) {
                return false;
            }
            dot = i;
        }
    }
    if (dot == std::string_view::npos) {
        return name.size() <= 8;
    }
    // The base may have up to 8 characters and the extension 1 to 3: "README.TXT" passes (dot at
    // 6, 4 characters from it), and "A." fails.
    return dot <= 8 && name.size() - dot > 1 && name.size() - dot < 5;
}

bool isDosFileName(std::string_view name) {
    // Splits at the first dot. "A." has an empty extension and passes the size checks.
    const std::size_t dot = name.find('.');
    const std::string_view base = name.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 ||
        ext.find('.') != std::string_view::npos) {
        return false;
    }
    const auto legal = [](char c) { return isDosNameCharacter(static_cast<unsigned char>(c)); };
    // The device check looks only at the base, so "NUL.TXT" is refused as well.
    return std::all_of(base.begin(), base.end(), legal) &&
           std::all_of(ext.begin(), ext.end(), legal) && !isDeviceName(base);
}

DosBoxFolder::DosBoxFolder(const std::vector<std::string>& namesInReadOrder) {
    m_entries.reserve(namesInReadOrder.size());
    for (const std::string& name : namesInReadOrder) {
        add(name);
    }
}

unsigned DosBoxFolder::nextNumber(std::string_view name) const {
    // DOSBox's binary search over the numbered names, then on to the last of the run it hit.
    long low = 0;
    // On an empty list high is -1, the loop is skipped and numbering starts at 1.
    long high = static_cast<long>(m_numbered.size()) - 1;
    while (low <= high) {
        long mid = (low + high) / 2;
        const int res = compareForNumber(name, m_entries[m_numbered[mid]].shortName);
        if (res > 0) {
            low = mid + 1;
        } else if (res < 0) {
            high = mid - 1;
        } else {
            // On a hit, walks forward over the run of matching names and returns one more than the
            // last one's number: a run "SONICT~1", "SONICT~2" gives 3.
            unsigned found = 0;
            do {
                found = m_entries[m_numbered[mid]].number;
                ++mid;
            } while (mid < static_cast<long>(m_numbered.size()) &&
                     compareForNumber(name, m_entries[m_numbered[mid]].shortName) == 0);
            return found + 1;
        }
    }
    return 1;
}

std::optional<std::size_t> DosBoxFolder::lookUp(std::string shortName) const {
    // Trailing dots are dropped by the same rule as for stored names.
    removeTrailingDot(shortName);
    long low = 0;
    long high = static_cast<long>(m_byShortName.size()) - 1;
    while (low <= high) {
        const long mid = (low + high) / 2;
        // Case-sensitive compare; stored short names are upper case, so a lower-case name finds
        // nothing here.
        const int res = shortName.compare(m_entries[m_byShortName[mid]].shortName);
        if (res > 0) {
            low = mid + 1;
        } else if (res < 0) {
            high = mid - 1;
        } else {
            return m_byShortName[mid];
        }
    }
    // Not one of its own names: DOSBox then tries Wine's hashed names, for a name shaped so.
    if (shortName.size() < 8 || shortName[4] != '~' || shortName[5] == '.' || shortName[6] == '.' ||
        shortName[7] == '.') {
        return std::nullopt;
    }
    // A linear scan that hashes each entry's own name, in short-name order; the first match wins.
    for (const std::size_t index : m_byShortName) {
        if (wineShortName(m_entries[index].name) == shortName) {
            return index;
        }
    }
    return std::nullopt;
}

void DosBoxFolder::add(const std::string& name) {
    Entry entry{name, {}, 0};
    std::string work = upper(name);
    // Any blank forces a numbered name, even when the rest fits 8.3.
    bool makeShort = std::erase(work, ' ') > 0;
    std::size_t length = work.size();
    std::size_t dot = work.find('.');
    if (dot != std::string::npos) {
        // An extension longer than three: leading dots go, and the name is shortened.
        if (work.size() - dot > 4) {
            // A name of only dots has no non-dot, and min clamps npos, so the whole of work is
            // erased.
            work.erase(0, std::min(work.find_first_not_of('.'), work.size()));
            makeShort = true;
        }
        dot = work.find('.');
        // length counts the characters before the first dot: "GAME.SMS" gives 4.
        length = dot != std::string::npos ? dot : work.size();
    }
    // A name that is 8.3 already keeps it, unless another entry has that name already.
    makeShort = makeShort || length > 8 || lookUp(work).has_value();
    if (makeShort) {
        entry.number = nextNumber(work);
        const std::string number = std::to_string(entry.number);
        // For "SONICTHEHEDGEHOG.SMS", 16 + 1 + 1 is above 8. Number 1 therefore keeps 6 letters,
        // giving "SONICT~1", and number 10 keeps 5, giving "SONIC~10".
        const std::size_t copied = length + number.size() + 1 > 8 ? 8 - number.size() - 1 : length;
        entry.shortName = work.substr(0, copied) + "~" + number;
        if (dot != std::string::npos) {
            // The extension is taken from the last dot, at most the dot and three characters; the
            // resize caps the whole name at 12.
            entry.shortName += work.substr(work.rfind('.'), 4);
            entry.shortName.resize(std::min<std::size_t>(entry.shortName.size(), 12));
        }
    } else {
        entry.shortName = work;
    }
    removeTrailingDot(entry.shortName);

    const std::size_t index = m_entries.size();
    // Stored first, so the lambda can read this entry by its index while sorting.
    m_entries.push_back(std::move(entry));
    const auto shortNameOf = [this](std::size_t i) -> const std::string& {
        return m_entries[i].shortName;
    };
    // Kept names go only into m_byShortName, so nextNumber never counts them.
    if (makeShort) {
        insertSorted(m_numbered, index, shortNameOf);
    }
    insertSorted(m_byShortName, index, shortNameOf);
}

std::optional<std::string> DosBoxFolder::dosName(std::string_view name) const {
    // An exact match comes first.
    auto own = std::find_if(m_entries.begin(), m_entries.end(),
                            [&](const Entry& e) { return e.name == name; });
    // A name in another letter case stands for the entry when it is the only one so (folders
    // on Windows ignore case).
    if (own == m_entries.end() &&
        std::count_if(m_entries.begin(), m_entries.end(),
                      [&](const Entry& e) { return equalIgnoringCase(e.name, name); }) == 1) {
        own = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const Entry& e) { return equalIgnoringCase(e.name, name); });
    }
    if (own == m_entries.end()) {
        return std::nullopt;
    }
    const auto index = static_cast<std::size_t>(own - m_entries.begin());
    // Tries DOSBox's own short name, then the Wine hash. Each counts only if DOS accepts it and
    // lookUp leads back to this same entry, so a name that reaches another entry is never offered.
    for (const std::string& candidate : {own->shortName, wineShortName(own->name)}) {
        if (isDosFileName(candidate) && lookUp(candidate) == index) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace vodavav
