#pragma once

#include "filemask.h"
#include "nameblocks.h"
#include "namesort.h"

#include <cstdint>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vodavav {

// A directory that cannot be entered or read. what() names the directory and the reason.
class DirectoryError : public std::runtime_error {
public:
    DirectoryError(std::string directory, std::string reason);
    const std::string& directory() const { return m_directory; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_directory;
    std::string m_reason;
};

// The file list: the names of the regular files of one directory that match a mask of patterns
// separated by ";", sorted ignoring letter case. Names are the bytes the file system returned.
// The same read keeps the directory's visible subdirectories, so that nothing reads it twice.
class FileList {
public:
    FileList() = default;

    const std::string& directory() const { return m_directory; }
    const std::string& mask() const { return m_mask; }

    // Reads the list again when the directory differs. On failure throws DirectoryError and
    // keeps the directory, the entries and the selection as they were.
    void setDirectory(const std::string& directory);
    // Reads the list again when the text differs; an equal text does nothing.
    void setMask(const std::string& mask);
    // Reads the directory under the mask, replacing every entry and clearing the selection.
    void read();
    // Starts reading a directory under a mask on a thread of its own, for a read that comes
    // later: the next read of that directory under that mask takes this one's result, or its
    // DirectoryError, instead of reading. Reads of anything else leave it waiting.
    void readAhead(const std::string& directory, const std::string& mask);
    // Forgets a read ahead that nothing took, so that no later read takes an old result.
    void dropReadAhead();

    std::size_t size() const { return m_entries.size(); }
    // The entry's text as shown.
    std::string_view entry(std::size_t i) const { return {m_entries[i].name, m_entries[i].shown}; }
    // Replaces the entry's text; its position is kept.
    void setEntry(std::size_t i, std::string_view text);
    // Removes the last n characters of the entry's text (all of them when it is shorter).
    void cutEntry(std::size_t i, std::size_t n);
    // Every entry's text, in order.
    std::vector<std::string> entries() const;
    // The name of the file the entry stands for, as read from the directory: the entry's text
    // when that has been replaced by something else than a cut of it.
    std::string_view fileName(std::size_t i) const {
        return {m_entries[i].name, NameBlocks::length(m_entries[i].name)};
    }

    // The directory's subdirectories (links to directories among them) but those whose names
    // start with ".", whatever the mask, sorted as the entries are; as the last read found them.
    std::size_t subdirectoryCount() const { return m_subdirectories.size(); }
    std::string_view subdirectory(std::size_t i) const {
        return {m_subdirectories[i].name, NameBlocks::length(m_subdirectories[i].name)};
    }

    int selected() const { return m_selected; }
    // An index outside the list selects nothing.
    void select(int i);
    // The directory, one separator and the selected entry; empty with nothing selected.
    std::string fullPath() const;

private:
    struct Listing {
        NameBlocks names;
        NameBlocks folderNames;
        std::vector<NameEntry> entries;
        std::vector<NameEntry> subdirectories;
    };

    struct ReadAhead {
        std::string directory;
        std::string mask;
        std::future<Listing> listing;
    };

    static Listing readListing(const std::string& directory, const std::string& maskText);
    // The read ahead's listing when it is of this directory under the current mask, else a read.
    Listing listingOf(const std::string& directory);
    void assign(Listing listing);

    std::string m_directory;
    std::string m_mask;
    NameBlocks m_names;
    NameBlocks m_folderNames;
    std::vector<NameEntry> m_entries;
    std::vector<NameEntry> m_subdirectories;
    int m_selected = -1;
    std::unique_ptr<ReadAhead> m_readAhead;
};

// dir, the system's separator and name; one separator also when dir already ends with one.
std::string joinPath(std::string_view dir, std::string_view name);

} // namespace vodavav
