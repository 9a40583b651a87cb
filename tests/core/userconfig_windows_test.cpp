#include "systemfiles.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <windows.h>

namespace {

// The user's settings folder with APPDATA as a case sets it; a variable that is missing, empty
// or not a whole path leads to the roaming folder the system knows of the user.
TEST(UserConfigDirectory, IsAppDataOrElseTheUsersRoamingFolder) {
    const std::optional<const wchar_t*> unset;
    struct Case {
        std::optional<const wchar_t*> appData;
        std::optional<std::string> expected; // none: the system's roaming folder
    };
    const Case cases[] = {
        {L"D:\\Profiles\\jo\\Roaming", "D:\\Profiles\\jo\\Roaming"},
        {L"\\\\server\\profiles\\jo", "\\\\server\\profiles\\jo"},
        {unset, std::nullopt},
        {L"", std::nullopt},
        {L"Roaming", std::nullopt},
    };
    wchar_t saved[MAX_PATH * 4] = {};
    const DWORD savedSize = ::GetEnvironmentVariableW(L"APPDATA", saved, MAX_PATH * 4);
    for (const Case& c : cases) {
        ::SetEnvironmentVariableW(L"APPDATA", c.appData ? *c.appData : nullptr);
        const std::string folder = vodavav::userConfigDirectory();
        if (c.expected) {
            EXPECT_EQ(folder, *c.expected);
        } else {
            EXPECT_TRUE(folder.size() > 3 && folder[1] == ':' &&
                        folder.ends_with("\\AppData\\Roaming"))
                << folder;
        }
    }
    ::SetEnvironmentVariableW(L"APPDATA", savedSize > 0 ? saved : nullptr);
}

} // namespace
