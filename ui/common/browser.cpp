#include "browser.h"

#include "filelist.h"
#include "systemfiles.h"
#include "text.h"
#include "utf8path.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace vodavav {

namespace {

// The directory as the list shows it: absolute, with "." and ".." taken out of the text.
fs::path shownPath(const std::string& directory) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(pathOf(directory), ec);
    return (ec ? pathOf(directory) : absolute).lexically_normal();
}

FolderEntries entriesOf(const fs::path& normal, const FileList& subdirectories) {
    FolderEntries shown;
    int level = 0;
    fs::path built = normal.root_path();
    if (!built.empty()) {
        shown.entries.push_back({textOf(built), textOf(built), level++, true});
    }
    for (const fs::path& part : normal.relative_path()) {
        if (part.empty()) {
            continue; // the trailing separator of "/a/b/"
        }
        built /= part;
        shown.entries.push_back({textOf(part), textOf(built), level++, true});
    }
    shown.current = shown.entries.empty() ? 0 : shown.entries.size() - 1;
    const std::string directory = textOf(normal);
    for (std::size_t i = 0; i < subdirectories.subdirectoryCount(); ++i) {
        const std::string_view name = subdirectories.subdirectory(i);
        shown.entries.push_back({std::string(name), joinPath(directory, name), level, false});
    }
    return shown;
}

// Windows' file names ignore letter case; Linux's do not.
bool sameName(std::string_view a, std::string_view b) {
    return pathSeparator() == '\\' ? equalIgnoringCase(a, b) : a == b;
}

bool holds(const std::string& volume, const std::string& directory) {
    if (volume.empty() || directory.size() < volume.size() ||
        !sameName(std::string_view(directory).substr(0, volume.size()), volume)) {
        return false;
    }
    return isPathSeparator(volume.back()) || directory.size() == volume.size() ||
           isPathSeparator(directory[volume.size()]);
}

} // namespace

FolderEntries folderEntries(const std::string& directory) {
    const fs::path normal = shownPath(directory);
    // The file list's read with a mask that takes no file: its subdirectories only.
    FileList subdirectories;
    try {
        subdirectories.setDirectory(textOf(normal));
    } catch (const DirectoryError&) {
    }
    return entriesOf(normal, subdirectories);
}

FolderEntries folderEntries(const std::string& directory, const FileList& files) {
    // Taking ".." out of the text names another directory than the system's reading of it
    // when the part before is a link; the file list read the system's.
    const fs::path given = pathOf(directory);
    const bool sameDirectory =
        std::none_of(given.begin(), given.end(), [](const fs::path& part) { return part == ".."; });
    if (files.directory() != directory || !sameDirectory) {
        return folderEntries(directory);
    }
    return entriesOf(shownPath(directory), files);
}

DriveChoice::DriveChoice(std::vector<std::string> roots)
    : m_roots(std::move(roots)), m_lastVisited(m_roots.size()) {}

int DriveChoice::volumeHolding(const std::string& directory) const {
    int best = -1;
    for (std::size_t i = 0; i < m_roots.size(); ++i) {
        if (holds(m_roots[i], directory) &&
            (best < 0 || m_roots[i].size() > m_roots[static_cast<std::size_t>(best)].size())) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

int DriveChoice::showDirectory(const std::string& directory) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(pathOf(directory), ec);
    const int i = volumeHolding(ec ? directory : textOf(absolute.lexically_normal()));
    if (i >= 0) {
        m_lastVisited[static_cast<std::size_t>(i)] = directory;
    }
    return i;
}

const std::string& DriveChoice::chosen(std::size_t i) const {
    return m_lastVisited[i].empty() ? m_roots[i] : m_lastVisited[i];
}

} // namespace vodavav
