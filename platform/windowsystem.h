#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vodavav {

// The program's arguments as the window toolkit is to get them, with the window system chosen.
//
// Wayland lets no client place its own window or keep it off the taskbar. On a Wayland session
// that also offers an X server (Xwayland's DISPLAY), the toolkit is asked for X11 first, so the
// window is placed and kept off the taskbar as on any X11 desktop; its own connection is what
// tells whether the server answers, and Wayland is taken when it does not. A window system the
// user names (the -platform argument, QT_QPA_PLATFORM) is left as it is.
class WindowSystemArguments {
public:
    // Reads an environment variable; null when it is not set.
    using Environment = std::function<const char*(const char*)>;

    WindowSystemArguments(int argc, char** argv, const Environment& environment);
    WindowSystemArguments(const WindowSystemArguments&) = delete;
    WindowSystemArguments& operator=(const WindowSystemArguments&) = delete;

    // For the toolkit, which takes its own arguments out of them: both stay valid as long as
    // this object lives.
    int& argc() { return m_argc; }
    char** argv() { return m_argv.data(); }

private:
    std::string m_option;
    std::string m_platforms;
    std::vector<char*> m_argv;
    int m_argc = 0;
};

} // namespace vodavav
