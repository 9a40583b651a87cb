/*
 * Picks the settings file for a program path: the file beside the program when it can be replaced
 * or its folder takes new files, otherwise "vodavav/vodavav.ini" under the user's config
 * directory, with that folder returned so a save can make it first.
 */
#include "settingslocation.h"

#include "filelist.h"
#include "settings.h"

namespace vodavav {

namespace {

// The directory part of a path, separator kept; empty for a bare name.
std::string directoryOf(const std::string& path) {
    // Backs up to just after the last separator: "/opt/bin/.ini" gives "/opt/bin/".
    std::size_t end = path.size();
    while (end > 0 && !isPathSeparator(path[end - 1])) {
        --end;
    }
    return path.substr(0, end);
}

} // namespace

SettingsLocation settingsLocation(std::string_view programPath, const SettingsPlaces& places) {
    SettingsLocation beside{settingsFileName(programPath), {}};
    switch (places.fileAccess(beside.file)) {
    case FileAccess::Replaceable:
        return beside;
    case FileAccess::Missing:
    case FileAccess::NotReplaceable:
        break;
    }
    const std::string programFolder = directoryOf(beside.file);
    // An empty directory means a bare name, relative to the current directory, so "." is asked
    // instead.
    if (places.directoryAcceptsFiles(programFolder.empty() ? std::string(".") : programFolder)) {
        return beside;
    }
    const std::string userFolder = places.userConfigDirectory();
    if (userFolder.empty()) {
        return beside;
    }
    const std::string folder = joinPath(userFolder, "vodavav");
    return {joinPath(folder, "vodavav.ini"), folder};
}

} // namespace vodavav
