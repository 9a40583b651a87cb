#pragma once

#include "commandline.h"
#include "filelist.h"
#include "optionset.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vodavav {

class Messages;
class Platform;
struct StartResult;

inline constexpr std::string_view kApplicationTitle = "ZARID ERUVO";
inline constexpr std::string_view kNoRomMessage = "Please select a ROM to launch !!!";
inline constexpr std::string_view kNoEmulatorMessage = "Please set the path for Vemox !!!";
inline constexpr std::string_view kCountLabelText = "Number of Roms: ";

struct LaunchResult {
    bool started = false;
    bool exitRequested = false; // "Exit on Launch" after a started emulator
};

// What to tell of a start that failed: the emulator that could not be started, or the directory
// it was to run in, which could not be entered (the emulator itself may be fine then).
std::string startFailureText(const std::string& emuPath, const std::string& workingDirectory,
                             const StartResult& result);

// The start of the emulator on the ROM: the emulator itself, or the DOSBox or Wine that runs it
// (told by the emulator's file); a message instead when it cannot be started so. romPath is the
// ROM's path as selected, shortPath its short form from the platform.
std::variant<CommandLine, std::string>
launchCommandLine(Platform& platform, const OptionSet& options, const std::string& emuPath,
                  const std::string& romPath, const std::string& shortPath);

// The launcher's whole state: the options, the file browser's state and the launcher's own
// fields, with the rules that work on them. The windows only bind to it.
class Launcher {
public:
    // Lists startDirectory as a freshly built window does; one that cannot be read leaves the
    // list empty.
    explicit Launcher(const std::string& startDirectory);

    OptionSet& options() { return m_options; }
    const OptionSet& options() const { return m_options; }
    FileList& files() { return m_files; }
    const FileList& files() const { return m_files; }

    // The directory list's current directory.
    const std::string& romDirectory() const { return m_romDirectory; }
    const std::string& countLabel() const { return m_countLabel; }
    int lastFilter() const { return m_lastFilter; }
    void setLastFilter(int k) { m_lastFilter = k; }
    // The emulator's path, as chosen or stored.
    const std::string& emuPath() const { return m_emuPath; }
    void setEmuPath(std::string path) { m_emuPath = std::move(path); }
    // The file list entry that the settings file's "Lastrom" names.
    int lastRom() const { return m_lastRom; }
    void setLastRom(int index) { m_lastRom = index; }
    // 1 when the splash window shows at the first activation.
    int splashScreen() const { return m_splashScreen; }
    void setSplashScreen(int flag) { m_splashScreen = flag; }

    // cbFilterChange: prepares the list for the current system filter.
    void filterRefresh();
    // directoryListBoxChange: the file list follows a new directory. Throws DirectoryError and
    // changes nothing when the directory cannot be entered.
    void directoryChange(const std::string& directory);
    // Sets the mask for the current filter as the settings load does; outside 0 … 5 nothing.
    void applyFilterMask();

    // The selected entry's full path with the filter's extension put back; none when nothing is
    // selected.
    std::optional<std::string> selectedRom() const;

    // What a launch would do now: the command line, or the message it would show instead.
    std::variant<CommandLine, std::string> preparedLaunch(Platform& platform) const;
    // The launch procedure.
    LaunchResult btnLAUNCHClick(Platform& platform, Messages& messages) const;

private:
    void setCountLabel();

    OptionSet m_options;
    FileList m_files;
    std::string m_romDirectory;
    std::string m_countLabel{kCountLabelText};
    int m_lastFilter = 0;
    std::string m_emuPath;
    int m_lastRom = -1;
    int m_splashScreen = 0;
};

} // namespace vodavav
