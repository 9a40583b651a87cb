/*
 * Builds the argument list handed to the window toolkit, adding "-platform xcb;wayland" right
 * after the program name when both X and Wayland are offered and the user named no platform. The
 * added pointers point into the object's own strings, which is why it cannot be copied.
 */
#include "windowsystem.h"

#include <cstring>
#include <string_view>

namespace vodavav {

namespace {

bool isSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// Where Qt, left to itself, would take its Wayland plugin although an X server is offered.
bool waylandBeforeX11(const WindowSystemArguments::Environment& environment) {
    const char* sessionType = environment("XDG_SESSION_TYPE");
    // DISPLAY must be non-empty; a WAYLAND_DISPLAY that is set, even to an empty value, or a
    // session type of "wayland" counts as Wayland.
    return isSet(environment("DISPLAY")) &&
           (environment("WAYLAND_DISPLAY") != nullptr ||
            (sessionType != nullptr && std::string_view(sessionType) == "wayland"));
}

bool platformNamed(int argc, char** argv, const WindowSystemArguments::Environment& environment) {
    if (isSet(environment("QT_QPA_PLATFORM"))) {
        return true;
    }
    // The option counts only with a value after it, so "-platform" as the last argument is
    // ignored.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

WindowSystemArguments::WindowSystemArguments(int argc, char** argv, const Environment& environment)
    : m_option("-platform"), m_platforms("xcb;wayland") {
    m_argv.assign(argv, argv + argc);
    if (argc > 0 && waylandBeforeX11(environment) && !platformNamed(argc, argv, environment)) {
        // Example: {"prog", "rom"} becomes {"prog", "-platform", "xcb;wayland", "rom"}, with argc
        // 4.
        m_argv.insert(m_argv.begin() + 1, {m_option.data(), m_platforms.data()});
    }
    m_argc = static_cast<int>(m_argv.size());
    // The terminating null that argv conventionally carries, not counted in m_argc.
    m_argv.push_back(nullptr);
}

} // namespace vodavav
