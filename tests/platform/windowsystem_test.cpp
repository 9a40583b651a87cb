/*
 * Tests how WindowSystemArguments rewrites a program's argument vector according to the variables
 * a lookup callback returns. The helper chosen passes a copy of the arguments and a map-backed
 * lookup through it, then reads back argc() and argv(). Per the cases, "-platform xcb;wayland" is
 * put right after the program name only when a Wayland display or a Wayland session type meets a
 * non-empty DISPLAY and no non-empty QT_QPA_PLATFORM. A platform the user already named on the
 * command line leaves the arguments exactly as given.
 */
#include "windowsystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Variables = std::map<std::string, std::string>;

// args is taken by value so that data() yields writable char pointers into strings this function
// owns, and they stay alive for as long as arguments is read.
std::vector<std::string> chosen(std::vector<std::string> args, const Variables& variables) {
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    // The vector ends with a null pointer, as the argv of main does, so argv[argc] is null.
    argv.push_back(nullptr);
    vodavav::WindowSystemArguments arguments(
        static_cast<int>(args.size()), argv.data(), [&](const char* name) -> const char* {
            // An unset name gives nullptr, which differs from a name set to "" (the "an empty
            // DISPLAY" and "QT_QPA_PLATFORM empty" cases).
            const auto found = variables.find(name);
            return found == variables.end() ? nullptr : found->second.c_str();
        });
    std::vector<std::string> result;
    for (int i = 0; i < arguments.argc(); ++i) {
        result.emplace_back(arguments.argv()[i]);
    }
    // Whatever was inserted, the rewritten vector must still keep the null terminator at
    // argv[argc].
    EXPECT_EQ(arguments.argv()[arguments.argc()], nullptr);
    return result;
}

const std::vector<std::string> kX11First = {"vodavav", "-platform", "xcb;wayland"};
const std::vector<std::string> kAsGiven = {"vodavav"};

TEST(WindowSystemArguments, AsksForX11FirstOnlyOnAWaylandSessionThatOffersAnXServer) {
    const struct {
        const char* what;
        Variables variables;
        std::vector<std::string> expected;
    } cases[] = {
        {"Wayland and Xwayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
         kX11First},
        {"a Wayland display without the session type",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
         kX11First},
        {"the session type without a Wayland display",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}},
         kX11First},
        {"an X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, kAsGiven},
        {"Wayland alone",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_SESSION_TYPE", "wayland"}},
         kAsGiven},
        {"an empty DISPLAY", {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}}, kAsGiven},
        {"no display at all", {}, kAsGiven},
        {"QT_QPA_PLATFORM named",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         kAsGiven},
        {"QT_QPA_PLATFORM empty",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         kX11First},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chosen({"vodavav"}, c.variables), c.expected) << c.what;
    }
}

// Each case is run under the same Wayland-with-X-server variables, which on their own would
// prepend the X11-first platform.
TEST(WindowSystemArguments, KeepsThePlatformTheUserNamesAndEveryArgument) {
    const Variables wayland = {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}};
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> expected;
    } cases[] = {
        {{"vodavav", "-platform", "wayland"}, {"vodavav", "-platform", "wayland"}},
        {{"vodavav", "--platform", "wayland", "x"}, {"vodavav", "--platform", "wayland", "x"}},
        {{"vodavav", "x", "-platform", "offscreen"}, {"vodavav", "x", "-platform", "offscreen"}},
        // Qt reads no platform from a last "-platform" without a value.
        {{"vodavav", "-style", "fusion", "-platform"},
         {"vodavav", "-platform", "xcb;wayland", "-style", "fusion", "-platform"}},
        {{"vodavav", "-platformtheme", "gtk3"},
         {"vodavav", "-platform", "xcb;wayland", "-platformtheme", "gtk3"}},
    };
    for (const auto& c : cases) {
        // The last argument labels a failing case, since it differs between all five cases.
        EXPECT_EQ(chosen(c.args, wayland), c.expected) << c.args.back();
    }
}

} // namespace
