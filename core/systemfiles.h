#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// What the core asks of the operating system's files. Paths are UTF-8 text here; each system's
// source files in platform/ (one set per system, chosen by the build) convert them at the call.

namespace vodavav {

// The character the system puts between a directory and a name.
char pathSeparator();
// Whether c separates a path's parts ("/" on Linux; "\" and "/" on Windows).
bool isPathSeparator(char c);

// What a directory entry is. Link and Unknown are what the directory read itself tells of a
// symbolic link and of an entry the file system does not type; followedType tells more.
enum class EntryType { Regular, Directory, Link, Other, Unknown };

// The directory being scanned, as its visitor sees it.
class ScannedDirectory {
public:
    // The type of the entry the scan handed over under name, links followed, asked of the open
    // directory itself (no path is built); Unknown when it cannot be told, as for a link to
    // nothing.
    virtual EntryType followedType(std::string_view name) const = 0;

protected:
    ~ScannedDirectory() = default;
};

using EntryVisitor =
    std::function<void(std::string_view name, EntryType type, const ScannedDirectory& directory)>;

// Hands every entry of directory but "." and ".." and the hidden ones to visit, in the order the
// system reads them, with the type the read gives. Hidden is the system's own notion: a
// name starting with "." on Linux, the hidden or system attribute on Windows. Returns the system's
// error when the directory cannot be opened or read; the entries handed over before a read error
// stand. The fastest way the system has to read a directory: the standard library's builds a whole
// path for every entry, which doubles the cost of a large folder.
std::error_code scanDirectory(const std::string& directory, const EntryVisitor& visit);

// Reads at most limit bytes of the file, links followed, into text; partial tells whether more
// followed. A missing file reads as empty. Only a regular file is read: a FIFO would wait for a
// writer and a device may never end. Returns the reason when the file cannot be read.
// Where the system keeps text files in an encoding of its own, the text comes in UTF-8 (Windows:
// a file without a byte-order mark that is not UTF-8 is in the ANSI code page).
std::optional<std::string> readFile(const std::string& file, std::size_t limit, std::string& text,
                                    bool& partial);

// The line ending of a new text file on this system: LF on Linux, CRLF on Windows.
std::string_view systemLineEnding();

// Replaces the file with content at once: a temporary file beside it, forced to disk, put in its
// place, with the old file's permissions. A symbolic link is written through to its target. A
// file that refuses writing, or one that is not a regular file, is not replaced. Returns the
// reason when the file was not replaced; it is then exactly as it was. Where the system keeps text
// files in an encoding of its own, the content is written in it when it can hold every character
// (Windows: the ANSI code page, else UTF-16 with its byte-order mark).
std::optional<std::string> replaceFile(const std::string& file, std::string_view content);

// What this program may do to a file that replaceFile would replace. Replaceable: the file (a
// symbolic link's target) accepts writing and its directory accepts the new version beside it;
// NotReplaceable: it is there, but one of them refuses; Missing: nothing is there.
enum class FileAccess { Missing, Replaceable, NotReplaceable };
FileAccess fileAccess(const std::string& file);

// Whether this program may make new files in the directory. Nothing is left behind.
bool directoryAcceptsFiles(const std::string& directory);

// The directory where the user's programs keep their own settings: XDG_CONFIG_HOME, else
// ~/.config, on Linux (an XDG_CONFIG_HOME that is not an absolute path is ignored, as the XDG
// base directory rules ask); the roaming application data folder (APPDATA) on Windows. Empty when
// the system names none.
std::string userConfigDirectory();

// Makes the directory, and every missing one above it (on Linux open to the user alone, as the
// XDG base directory rules ask of the user's settings). Returns the reason when it could not.
std::optional<std::string> makeDirectories(const std::string& directory);

} // namespace vodavav
