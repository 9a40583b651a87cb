#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vodavav {

class Launcher;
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

} // namespace vodavav
