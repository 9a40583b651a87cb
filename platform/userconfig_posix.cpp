/*
 * Finds the user's configuration directory and creates a directory path on POSIX systems.
 * userConfigDirectory takes XDG_CONFIG_HOME, else HOME plus ".config", else the home the user
 * database gives plus ".config", each only when absolute, and returns an empty string when none
 * serves; makeDirectories creates each prefix of a path in turn.
 */
#include "systemfiles.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vodavav {

namespace {

// A variable counts only when set and starting with "/"; a relative or empty value gives an empty
// string, so the caller falls through to the next source.
std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? std::string(value) : std::string();
}

} // namespace

std::string userConfigDirectory() {
    if (std::string configHome = absoluteVariable("XDG_CONFIG_HOME"); !configHome.empty()) {
        return configHome;
    }
    std::string home = absoluteVariable("HOME");
    if (home.empty()) {
        // A session without HOME (a service, su -): the home the user database names.
        const passwd* user = ::getpwuid(::getuid());
        if (user == nullptr || user->pw_dir == nullptr || user->pw_dir[0] != '/') {
            return {};
        }
        home = user->pw_dir;
    }
    // home is never empty here, since each source that reaches this line starts with "/", so
    // back() has a character to read.
    if (home.back() != '/') {
        home += '/';
    }
    return home + ".config";
}

std::optional<std::string> makeDirectories(const std::string& directory) {
    std::size_t next = 0;
    while (next != std::string::npos) {
        // Each pass cuts at the next "/" after the previous cut: "/a/b" creates "/a", then "/a/b";
        // a part that exists (EEXIST) is passed over, so a second run succeeds. An empty path
        // gives mkdir("") and its error.
        next = directory.find('/', next + 1);
        const std::string part = directory.substr(0, next);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return std::generic_category().message(errno);
        }
    }
    struct stat st {};
    // EEXIST is also given for a file of that name, so this check refuses a path that ends in
    // something other than a directory.
    if (::stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::not_a_directory).message();
    }
    return std::nullopt;
}

} // namespace vodavav
