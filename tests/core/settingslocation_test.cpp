/*
 * Checks settingsLocation, which picks the settings file's place from the program path and three
 * queries given as SettingsPlaces. System answers those queries from fixed tables, so no case
 * touches the disk. The cases give the rule. The file goes beside the program, named as
 * settingsFileName names it, when that folder accepts new files or the file there can be replaced.
 * Otherwise it goes to vodavav.ini in a vodavav folder under the user folder, with that folder as
 * the second member. With no user folder, the file stays beside the program.
 */
#include "settingslocation.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace vodavav {
namespace {

// A system that answers from tables: the files that are there and whether they can be replaced,
// the folders that accept new files, and the user's settings folder.
struct System {
    std::map<std::string, FileAccess> files;
    std::set<std::string> writableFolders;
    std::string userFolder;

    // The returned functions capture `this`, so the System must outlive them. Here each call uses
    // them within one expression.
    SettingsPlaces places() const {
        return {[this](const std::string& file) {
                    const auto found = files.find(file);
                    // A path absent from the table counts as Missing.
                    return found == files.end() ? FileAccess::Missing : found->second;
                },
                [this](const std::string& folder) { return writableFolders.contains(folder); },
                [this] { return userFolder; }};
    }
};

TEST(SettingsLocation, BesideTheProgramWhereThePlayerCanSaveElseInTheUserFolder) {
    const std::string program = "/opt/games/vodavav";
    const std::string beside = "/opt/games/.ini";
    const std::string user = "/home/jo/.config";
    // The second member is empty for the place beside the program, and holds the folder for the
    // place in the user folder.
    const SettingsLocation besideIt{beside, {}};
    // In the system's own separators: C:\Users\jo\AppData\Roaming\vodavav\vodavav.ini.
    const std::string folder = user + pathSeparator() + "vodavav";
    const SettingsLocation inUserFolder{folder + pathSeparator() + "vodavav.ini", folder};
    struct Case {
        const char* what;
        System system;
        SettingsLocation expected;
    };
    const Case cases[] = {
        {"a writable file beside the program",
         {{{beside, FileAccess::Replaceable}}, {"/opt/games/"}, user},
         besideIt},
        {"a writable folder without a file (portable use, make install, the zip)",
         {{}, {"/opt/games/"}, user},
         besideIt},
        {"a read-only file in a writable folder is still the player's, refused at the save",
         {{{beside, FileAccess::NotReplaceable}}, {"/opt/games/"}, user},
         besideIt},
        {"a read-only folder without a file (a package in /usr/bin)", {{}, {}, user}, inUserFolder},
        {"a read-only folder with a file that can be replaced (a link to a writable folder)",
         {{{beside, FileAccess::Replaceable}}, {}, user},
         besideIt},
        {"a read-only folder with a file that cannot be replaced",
         {{{beside, FileAccess::NotReplaceable}}, {}, user},
         inUserFolder},
        {"a read-only folder, and no user folder the system names", {{}, {}, ""}, besideIt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settingsLocation(program, c.system.places()), c.expected);
    }
}

TEST(SettingsLocation, AProgramWithoutAFolderIsAskedOfTheCurrentOne) {
    // For a bare program name the folder queried is ".", and the file is the relative ".ini".
    System system{{}, {"."}, "/home/jo/.config"};
    EXPECT_EQ(settingsLocation("vodavav", system.places()), (SettingsLocation{".ini", {}}));
    // With the current folder refusing new files and no file there, the user folder is chosen
    // instead.
    system.writableFolders.clear();
    const std::string folder = std::string("/home/jo/.config") + pathSeparator() + "vodavav";
    EXPECT_EQ(settingsLocation("vodavav", system.places()),
              (SettingsLocation{folder + pathSeparator() + "vodavav.ini", folder}));
}

} // namespace
} // namespace vodavav
