/*
 * Turns a launcher into text that two runs can compare, and checks its control values against
 * their ranges, both by walking the descriptor table. stateOf writes one line per descriptor: four
 * come from the launcher itself and the rest from its option set, with a mark when disabled. The
 * labels, last filter and file mask follow. valuesOutsideTheirDomain looks only at the first
 * kControlCount descriptors.
 */
#include "launcherstate.h"

namespace vodavav::reliability {

std::string stateOf(const Launcher& launcher) {
    std::string out;
    const OptionSet& options = launcher.options();
    for (const Descriptor& d : descriptors()) {
        out += std::string(d.name) + "=";
        switch (d.id) {
        case Id::romDirectory:
            out += launcher.romDirectory();
            break;
        case Id::emuPath:
            out += launcher.emuPath();
            break;
        case Id::lastRom:
            // Shows the index the file list selected, so the text reflects what the load made of
            // the stored value.
            out += std::to_string(launcher.files().selected());
            break;
        case Id::splashScreen:
            out += std::to_string(launcher.splashScreen());
            break;
        default:
            out += std::to_string(options.value(d.id));
            out += options.enabled(d.id) ? "" : " (disabled)";
            break;
        }
        out += '\n';
    }
    out += "frameSkipLabel=" + options.frameSkipLabel() + "\n";
    out += "countLabel=" + launcher.countLabel() + "\n";
    out += "lastFilter=" + std::to_string(launcher.lastFilter()) + "\n";
    out += "mask=" + launcher.files().mask() + "\n";
    return out;
}

std::string valuesOutsideTheirDomain(const Launcher& launcher) {
    std::string out;
    for (const Descriptor& d : descriptors().first<kControlCount>()) {
        const int value = launcher.options().value(d.id);
        // A value is in its domain when clampValue leaves it unchanged. Each value it would move
        // is listed with its name.
        if (clampValue(d, value) != value) {
            out += std::string(d.name) + " holds " + std::to_string(value) + "\n";
        }
    }
    return out;
}

} // namespace vodavav::reliability
