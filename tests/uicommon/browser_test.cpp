// The file browser's shared rules: the directory list's entries and the drive list's choice, in
// the forms of the system the tests run on.
#include "browser.h"
#include "filelist.h"
#include "files.h"
#include "systemfiles.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vodavav {
namespace {

// Decided once from the separator: a backslash means Windows forms are expected.
const bool kWindows = pathSeparator() == '\\';

// A path in the system's own form: "/" written as the system's separator, under "C:" on Windows.
std::string systemPath(const std::string& posix) {
    // For example "/home/games" becomes "C:\home\games" on Windows and stays "/home/games"
    // elsewhere.
    std::string path = kWindows ? "C:" + posix : posix;
    for (char& c : path) {
        if (c == '/') {
            c = pathSeparator();
        }
    }
    return path;
}

TEST(FolderEntries, AncestorsFromTheRootThenSubdirectoriesOneStepFurther) {
    test::TempDir dir;
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(dir.path()) / "roms" / "b");
    fs::create_directories(fs::path(dir.path()) / "roms" / "A");
    test::writeFile((fs::path(dir.path()) / "roms" / "game.sms").string(), "");
    const std::string roms = joinPath(dir.path(), "roms");

    FileList files;
    files.setDirectory(roms);
    // Both ways of building the entries, with and without a file list, must give the same shape.
    for (const FolderEntries& shown : {folderEntries(roms), folderEntries(roms, files)}) {
        // At least the root, "roms" and its two subdirectories.
        ASSERT_GE(shown.entries.size(), 4u);
        const FolderEntry& root = shown.entries.front();
        EXPECT_TRUE(root.ancestor);
        EXPECT_EQ(root.level, 0);
        EXPECT_EQ(root.name, root.path);
        EXPECT_TRUE(isPathSeparator(root.name.back())) << root.name;
        const FolderEntry& current = shown.entries[shown.current];
        EXPECT_EQ(current.name, "roms");
        EXPECT_EQ(current.path, roms);
        // Each ancestor is one level deeper than the one before, so the current entry's level
        // equals its index.
        EXPECT_EQ(current.level, static_cast<int>(shown.current));
        // The subdirectories, sorted ignoring case, one step further in; no file among them.
        ASSERT_EQ(shown.entries.size(), shown.current + 3);
        EXPECT_EQ(shown.entries[shown.current + 1].name, "A");
        EXPECT_EQ(shown.entries[shown.current + 2].name, "b");
        EXPECT_EQ(shown.entries[shown.current + 2].path, joinPath(roms, "b"));
        EXPECT_FALSE(shown.entries[shown.current + 2].ancestor);
        EXPECT_EQ(shown.entries[shown.current + 2].level, current.level + 1);
    }
}

TEST(FolderEntries, DotsAreTakenOutAndAnUnreadableDirectoryShowsNoSubdirectory) {
    // "x/.." cancels out and the trailing separator is dropped; the directory does not exist, so
    // nothing follows "y".
    const FolderEntries shown = folderEntries(systemPath("/no-such-vodavav-dir/x/../y/"));
    std::vector<std::string> names;
    for (const FolderEntry& entry : shown.entries) {
        names.push_back(entry.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{systemPath("/"), "no-such-vodavav-dir", "y"}));
    EXPECT_EQ(shown.current, 2u);
    EXPECT_EQ(shown.entries[2].path, systemPath("/no-such-vodavav-dir/y"));
}

TEST(DriveChoice, ShowsTheDriveHoldingTheDirectoryAndReturnsToItsLastOne) {
    DriveChoice drives({systemPath("/"), systemPath("/home"), systemPath("/home/games")});
    // "/home/gamesdir" falls on drive 1, not 2: a drive must match up to a separator, not just as
    // a text prefix.
    const std::vector<std::pair<std::string, int>> cases{
        {"/home/games/sms", 2}, {"/home/gamesdir", 1}, {"/home", 1}, {"/usr/share", 0}, {"/", 0},
    };
    for (const auto& [directory, drive] : cases) {
        EXPECT_EQ(drives.showDirectory(systemPath(directory)), drive) << directory;
    }
    // Never visited since: its root; else the last directory shown on it.
    EXPECT_EQ(drives.chosen(2), systemPath("/home/games/sms"));
    EXPECT_EQ(drives.chosen(1), systemPath("/home"));
    DriveChoice fresh({systemPath("/"), systemPath("/media/usb")});
    EXPECT_EQ(fresh.chosen(1), systemPath("/media/usb"));
}

TEST(DriveChoice, WindowsDrivesIgnoreLetterCase) {
    // Only on Windows, where "d:" must match the listed "D:\".
    if (!kWindows) {
        GTEST_SKIP() << "Linux's file names keep their letter case";
    }
    DriveChoice drives({"C:\\", "D:\\"});
    EXPECT_EQ(drives.showDirectory("d:\\Games"), 1);
    EXPECT_EQ(drives.chosen(1), "d:\\Games");
}

} // namespace
} // namespace vodavav
