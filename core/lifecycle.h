#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vodavav {

class Launcher;
class Messages;
class Platform;
class Settings;

// The steps of the main window's creation and destruction that need no window: every front end
// runs them, and so does vodavav-launch. The windows keep what is theirs (placing, showing, the
// messages, the taskbar).

// Loads the settings, prepares the list for the stored filter and selects the stored last ROM.
// Returns what the user must be told of, each a whole sentence, in the order met: a file that
// cannot be read, a stored directory that cannot be entered, a directory that cannot be listed.
// The steps always run to the end, so the launcher is ready to be shown and saved.
std::vector<std::string> startRun(Launcher& launcher, Settings& iniFile);

// Saves every setting. Returns the message to show when the file could not be written, which is
// then left exactly as it was.
std::optional<std::string> endRun(const Launcher& launcher, Settings& iniFile);

// The run of a main window, from its creation to its end, for every front end: the settings file
// of the program (settingsLocation), its load, the first activation's messages and the one save.
class WindowRun {
public:
    // Starts reading the folder the settings file stores, for the load to take.
    WindowRun(Launcher& launcher, Platform& platform, Messages& messages);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // FormCreate's steps: loads the program's settings file, prepares the list and
    // selects the last ROM.
    void create();
    bool activated() const { return m_activated; }
    // The first activation: tells of the errors the load met, in error boxes. Returns whether
    // any was told; every later call does nothing and returns false.
    bool activate();
    // FormDestroy's save, once: later calls, and a run never created, do nothing. A failure is
    // told in an error box.
    void destroy();

private:
    Launcher& m_launcher;
    Platform& m_platform;
    Messages& m_messages;
    std::unique_ptr<Settings> m_iniFile;
    std::vector<std::string> m_loadErrors;
    std::string m_folderToMake;
    bool m_activated = false;
};

} // namespace vodavav
