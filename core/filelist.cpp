/*
 * Holds one directory's filtered, sorted file names and its subdirectories, with a selection and
 * editable entry texts. Every read goes through listingOf(), which takes a matching read ahead
 * from another thread or else reads at once with readListing(). assign() then swaps in the result
 * and clears the selection. An entry refers to its stored name with a shown length, so its text
 * can be a cut of the file name or a replacement for it.
 */
#include "filelist.h"

#include "systemfiles.h"

#include <system_error>

namespace vodavav {

DirectoryError::DirectoryError(std::string directory, std::string reason)
    : std::runtime_error("Unable to enter the directory " + directory + ": " + reason),
      m_directory(std::move(directory)), m_reason(std::move(reason)) {}

std::string joinPath(std::string_view dir, std::string_view name) {
    std::string path(dir);
    // An empty dir gets a separator too, so the result starts with one.
    if (path.empty() || !isPathSeparator(path.back())) {
        path += pathSeparator();
    }
    path += name;
    return path;
}

void FileList::setDirectory(const std::string& directory) {
    if (directory == m_directory) {
        return;
    }
    // Read before anything changes, so a thrown DirectoryError leaves the old directory and
    // entries in place.
    Listing listing = listingOf(directory);
    m_directory = directory;
    assign(std::move(listing));
}

void FileList::setMask(const std::string& mask) {
    if (mask == m_mask) {
        return;
    }
    m_mask = mask;
    // A directory that has vanished since leaves an empty list under the new mask.
    assign({});
    // A DirectoryError from the read reaches the caller after the mask has already changed.
    read();
}

void FileList::read() {
    // A list not yet given a directory has nothing to read.
    assign(m_directory.empty() ? Listing{} : listingOf(m_directory));
}

void FileList::readAhead(const std::string& directory, const std::string& mask) {
    // Replacing a pending read ahead destroys its future, and a future from std::async waits for
    // its thread on destruction, so this can block until the old read ends.
    m_readAhead = std::make_unique<ReadAhead>(
        ReadAhead{directory, mask, std::async(std::launch::async, readListing, directory, mask)});
}

void FileList::dropReadAhead() {
    // The same wait applies here while the read is still running.
    m_readAhead.reset();
}

FileList::Listing FileList::listingOf(const std::string& directory) {
    // Both the directory and the current mask must match; otherwise the read ahead stays for a
    // later call.
    if (m_readAhead && m_readAhead->directory == directory && m_readAhead->mask == m_mask) {
        const std::unique_ptr<ReadAhead> ahead = std::move(m_readAhead);
        // Moved out so that only one read takes it; get() waits for the thread and rethrows its
        // DirectoryError here.
        return ahead->listing.get();
    }
    return readListing(directory, m_mask);
}

void FileList::assign(Listing listing) {
    m_names = std::move(listing.names);
    m_entries = std::move(listing.entries);
    m_folderNames = std::move(listing.folderNames);
    m_subdirectories = std::move(listing.subdirectories);
    // A new listing invalidates any index, so the selection is cleared.
    m_selected = -1;
}

void FileList::setEntry(std::size_t i, std::string_view text) {
    NameEntry& e = m_entries[i];
    // A cut of the whole name keeps the entry tied to its file.
    if (!fileName(i).starts_with(text)) {
        e.name = m_names.add(text);
    }
    e.shown = static_cast<std::uint32_t>(text.size());
}

void FileList::cutEntry(std::size_t i, std::size_t n) {
    std::uint32_t& shown = m_entries[i].shown;
    // Clamped at zero instead of wrapping below it.
    shown = n < shown ? shown - static_cast<std::uint32_t>(n) : 0;
}

std::vector<std::string> FileList::entries() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) {
        texts.emplace_back(entry(i));
    }
    return texts;
}

FileList::Listing FileList::readListing(const std::string& directory, const std::string& maskText) {
    const FileMask mask(maskText);
    Listing listing;
    // One pass over the directory; the entry's type comes from the directory read itself, so
    // only links and entries of unknown type cost a look at what they are.
    const std::error_code ec = scanDirectory(
        directory, [&](std::string_view name, EntryType type, const ScannedDirectory& scanned) {
            if (type == EntryType::Link || type == EntryType::Unknown) {
                type = scanned.followedType(name);
            }
            // The mask filters only regular files. Directories are kept whatever the mask, and
            // other types are dropped.
            if (type == EntryType::Regular && mask.matches(name)) {
                listing.names.add(name);
            } else if (type == EntryType::Directory) {
                listing.folderNames.add(name);
            }
        });
    // A failed scan throws, and whatever was collected so far is discarded.
    if (ec) {
        throw DirectoryError(directory, ec.message());
    }
    listing.entries = sortedNames(listing.names);
    listing.subdirectories = sortedNames(listing.folderNames);
    return listing;
}

void FileList::select(int i) {
    m_selected = i >= 0 && static_cast<std::size_t>(i) < m_entries.size() ? i : -1;
}

std::string FileList::fullPath() const {
    if (m_selected < 0) {
        return {};
    }
    return joinPath(m_directory, entry(static_cast<std::size_t>(m_selected)));
}

} // namespace vodavav
