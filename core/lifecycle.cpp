#include "lifecycle.h"

#include "launcher.h"
#include "settings.h"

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

} // namespace vodavav
