#pragma once

#include "systemfiles.h"

#include <functional>
#include <string>
#include <string_view>

namespace vodavav {

// Where a program's settings file is, and the folder a save may have to make first.
struct SettingsLocation {
    std::string file;
    // The player's own settings folder, which may not exist yet; empty beside the program.
    std::string folderToMake;
    bool operator==(const SettingsLocation&) const = default;
};

// What the choice asks of the system: its own services unless a test hands in others.
struct SettingsPlaces {
    std::function<FileAccess(const std::string&)> fileAccess = vodavav::fileAccess;
    std::function<bool(const std::string&)> directoryAcceptsFiles = vodavav::directoryAcceptsFiles;
    std::function<std::string()> userConfigDirectory = vodavav::userConfigDirectory;
};

// The settings file of the program at programPath. Beside the program (settingsFileName) when
// the file there can be replaced, or the program's folder accepts new files: a portable copy
// keeps its settings with it, and a read-only file there is still the player's, refused at the
// save as always. Otherwise (a program installed for every user, in a folder the player cannot
// write) the player's own "vodavav/vodavav.ini" in userConfigDirectory, and beside the program
// again when the system names no such directory.
SettingsLocation settingsLocation(std::string_view programPath, const SettingsPlaces& places = {});

} // namespace vodavav
