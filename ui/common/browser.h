#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vodavav {

class FileList;

// One entry of the directory list.
struct FolderEntry {
    std::string name; // as shown: "/" or "C:\" for the root, else the directory's own name
    std::string path; // the directory it stands for
    int level;        // how far it is indented, in steps
    bool ancestor;    // an open folder: the current directory or one above it
};

// The classic directory list: the current directory's ancestors from the root down, each one
// step further in under an open folder, then its subdirectories one step further still under
// closed folders, sorted as the file list sorts. `current` is the directory's own entry.
struct FolderEntries {
    std::vector<FolderEntry> entries;
    std::size_t current = 0;
};

// The entries for directory, its subdirectories read now; an unreadable directory shows none.
FolderEntries folderEntries(const std::string& directory);
// The same with the subdirectories that the file list's own read found, when the list holds
// that directory; read now otherwise.
FolderEntries folderEntries(const std::string& directory, const FileList& files);

// The drive list: one entry per volume. It shows the volume that holds the current directory and
// remembers the last directory visited on each volume in this run.
class DriveChoice {
public:
    explicit DriveChoice(std::vector<std::string> roots);

    const std::vector<std::string>& roots() const { return m_roots; }
    // The entry of the volume holding directory, or -1; directory becomes the last one visited
    // there.
    int showDirectory(const std::string& directory);
    // The directory to enter when the user chooses the volume of entry i: the last one visited
    // there, else its root.
    const std::string& chosen(std::size_t i) const;

private:
    int volumeHolding(const std::string& directory) const;

    std::vector<std::string> m_roots;
    std::vector<std::string> m_lastVisited;
};

} // namespace vodavav
