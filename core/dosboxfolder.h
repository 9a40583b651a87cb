#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vodavav {

// The names by which a DOS program in DOSBox reaches the files of a folder that DOSBox mounted.
//
// DOSBox makes its own 8.3 names when it first reads a folder: a name that is not 8.3 gets its
// first letters, "~" and a number ("SONICT~1.SMS"), numbered in the order the folder is read, so
// the names must be given in that order. DOSBox also opens a file by the hashed short name that
// Wine would give it ("C_D~~Z0D.SMS"), which reaches names whose own short form holds characters
// DOS refuses (",", ";", "=", "[", "]", letters beyond ASCII). These are DOSBox 0.74's rules
// (Debian's 0.74-3 and the DOSBox releases up to 0.74-3).
class DosBoxFolder {
public:
    // The entries' names as the system gives them, in the order it reads them.
    explicit DosBoxFolder(const std::vector<std::string>& namesInReadOrder);

    // The name by which a DOS program opens this entry, upper case and 8.3; none when DOS cannot
    // reach it, or when the folder has no such entry. A name in other letter case stands for the
    // entry when no other entry matches it so.
    std::optional<std::string> dosName(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::string shortName;
        unsigned number = 0; // the number after "~", 0 when the name was kept
    };

    void add(const std::string& name);
    unsigned nextNumber(std::string_view name) const;
    // The entry DOSBox opens for a DOS name, as it looks names up; none when it opens none.
    std::optional<std::size_t> lookUp(std::string shortName) const;

    std::vector<Entry> m_entries;
    std::vector<std::size_t> m_byShortName; // every entry, in the order of its short name
    std::vector<std::size_t> m_numbered;    // the entries with a "~" name, likewise
};

// The short name Wine gives a name that is not 8.3: up to four characters, "~", a hash of the
// whole name in three characters, and the extension's first three characters ("LONG~K3F",
// "SONI~AQK.SMS"). Over bytes; Wine itself hashes UTF-16, so the two agree on ASCII names.
std::string wineShortName(std::string_view name);

// Whether Wine keeps the name as its own short form: 8.3 in ASCII without the characters DOS
// refuses (letter case stays as it is), or "." and "..".
bool isWineShortName(std::string_view name);

// Whether DOS takes the name as it is: 8.3, at most one dot, only characters DOSBox's DOS lets
// into a file name, and not the name of a device (CON, NUL, COM1 ...), which would open the
// device instead of the file.
bool isDosFileName(std::string_view name);

} // namespace vodavav
