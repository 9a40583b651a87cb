#include "lifecycle.h"

#include "launcher.h"
#include "platform.h"
#include "settings.h"
#include "settingslocation.h"
#include "systemfiles.h"

#include <utility>

namespace vodavav {

std::vector<std::string> startRun(Launcher& launcher, Settings& iniFile) {
    std::vector<std::string> errors = iniFile.load(launcher);
    try {
        launcher.filterRefresh();
    } catch (const DirectoryError& e) {
        errors.emplace_back(e.what());
    }
    launcher.files().select(launcher.lastRom());
    return errors;
}

std::optional<std::string> endRun(const Launcher& launcher, Settings& iniFile) {
    try {
        iniFile.save(launcher);
    } catch (const SettingsWriteError& e) {
        return std::string(e.what()) + ".";
    }
    return std::nullopt;
}

WindowRun::WindowRun(Launcher& launcher, Platform& platform, Messages& messages)
    : m_launcher(launcher), m_platform(platform), m_messages(messages) {
    // The folder the load will list is read while the window builds its controls; a directory
    // with a NUL byte is refused by the load before any read.
    const std::optional<StoredListing> stored =
        Settings(settingsLocation(platform.programPath()).file).storedListing();
    if (stored && stored->directory != launcher.romDirectory() &&
        stored->directory.find('\0') == std::string::npos) {
        launcher.files().readAhead(stored->directory, stored->mask);
    }
}

WindowRun::~WindowRun() = default;

void WindowRun::create() {
    const SettingsLocation location = settingsLocation(m_platform.programPath());
    m_iniFile = std::make_unique<Settings>(location.file);
    m_folderToMake = location.folderToMake;
    m_loadErrors = startRun(m_launcher, *m_iniFile);
    m_launcher.files().dropReadAhead();
}

bool WindowRun::activate() {
    if (m_activated) {
        return false;
    }
    m_activated = true;
    const std::vector<std::string> errors = std::exchange(m_loadErrors, {});
    for (const std::string& error : errors) {
        m_messages.error(error);
    }
    return !errors.empty();
}

void WindowRun::destroy() {
    if (!m_iniFile) {
        return;
    }
    // Released whatever the save meets: there is exactly one save per run.
    const std::unique_ptr<Settings> iniFile = std::move(m_iniFile);
    if (!m_folderToMake.empty()) {
        // Made by the first save; when it cannot be, the save tells that it could not write.
        static_cast<void>(makeDirectories(m_folderToMake));
    }
    if (const std::optional<std::string> error = endRun(m_launcher, *iniFile)) {
        m_messages.error(*error);
    }
}

} // namespace vodavav
