/*
 * Tests how a launcher run starts and ends. startRun loads a settings file into a Launcher (rom
 * directory, filter, selected rom) and returns error texts. endRun saves and returns an optional
 * failure message. WindowRun ties these steps to create, activate and destroy, using a fake
 * platform and a fake message sink. The fixture fills a temporary directory with a roms folder,
 * and each test writes a vodavav.ini there before comparing the launcher's list, selection and
 * label with the expected values.
 */
#include "fakes.h"
#include "files.h"
#include "launcher.h"
#include "lifecycle.h"
#include "settings.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vodavav {
namespace {

using test::TempDir;

// Gives each test its own temporary directory, with a roms folder holding four files of four
// extensions.
class Lifecycle : public ::testing::Test {
protected:
    // The four extensions let each filter be told apart. Filter 1 keeps the two .sms files, filter
    // 2 keeps columns.gg, filter 3 keeps zaxxon.sg, and filter 0 keeps all four.
    void SetUp() override {
        roms = dir.dir("roms");
        for (const char* name : {"alex kidd.sms", "columns.gg", "sonic.sms", "zaxxon.sg"}) {
            dir.file("roms/" + std::string(name));
        }
    }
    // Writes dir/vodavav.ini with the given lines under the [DezovESettings] header and returns
    // its path. Every call replaces the same file, so a loop can rewrite it for each case.
    std::string settingsWith(const std::string& frontEnd) const {
        return dir.file("vodavav.ini", "[DezovESettings]\n" + frontEnd);
    }

    TempDir dir;
    std::string roms;
};

TEST_F(Lifecycle, StartShowsTheStoredFilterAndSelectsTheStoredRom) {
    struct Case {
        std::string stored;
        std::vector<std::string> entries;
        int selected;
    };
    // For example, RomFilter=1 lists only the .sms files, without extensions: "alex kidd",
    // "sonic". Lastrom=1 then selects "sonic". Filter 0 keeps the extensions.
    const std::vector<Case> cases{
        {"RomFilter=1\nLastrom=1\n", {"alex kidd", "sonic"}, 1},
        {"RomFilter=0\nLastrom=2\n", {"alex kidd.sms", "columns.gg", "sonic.sms", "zaxxon.sg"}, 2},
        // An index the list no longer has selects nothing.
        {"RomFilter=2\nLastrom=1\n", {"columns"}, -1},
        // Without a stored index the first entry is selected.
        {"RomFilter=3\n", {"zaxxon"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // The launcher starts in the temporary directory, so the romDirectory check proves that
        // the stored RomDirectory replaced it.
        Launcher launcher(dir.path());
        Settings iniFile(settingsWith("RomDirectory=" + roms + "\n" + c.stored));
        // An empty error list means every step of the load succeeded.
        EXPECT_TRUE(startRun(launcher, iniFile).empty());
        EXPECT_EQ(launcher.romDirectory(), roms);
        EXPECT_EQ(launcher.files().entries(), c.entries);
        EXPECT_EQ(launcher.files().selected(), c.selected);
        // The label follows the entry count; the first case gives "Number of Roms: 2".
        EXPECT_EQ(launcher.countLabel(), "Number of Roms: " + std::to_string(c.entries.size()));
    }
}

// The stored directory does not exist. The load must report it once and still apply the filter and
// selection to the roms folder the launcher was built in.
TEST_F(Lifecycle, StartGoesOnPastADirectoryItCannotEnterAndKeepsTheError) {
    Launcher launcher(roms);
    Settings iniFile(settingsWith("RomDirectory=" + dir / "gone" + "\nRomFilter=1\nLastrom=0\n"));
    const std::vector<std::string> errors = startRun(launcher, iniFile);
    // ASSERT stops the test before front() could be read on an empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().find(dir / "gone"), std::string::npos) << errors.front();
    // The later steps ran on the directory the list stayed in.
    EXPECT_EQ(launcher.files().entries(), (std::vector<std::string>{"alex kidd", "sonic"}));
    // Lastrom=0 selects the first of the two filtered entries.
    EXPECT_EQ(launcher.files().selected(), 0);
}

// No RomDirectory is stored, so the launcher stays in roms. A successful endRun (nullopt) must
// therefore write roms, and a fresh start from the temporary directory must read it back.
TEST_F(Lifecycle, EndSavesOnceOrTellsWhyItCouldNot) {
    Launcher launcher(roms);
    Settings iniFile(settingsWith("RomFilter=1\nLastrom=1\n"));
    startRun(launcher, iniFile);
    EXPECT_EQ(endRun(launcher, iniFile), std::nullopt);
    Launcher again(dir.path());
    Settings reread(iniFile.fileName());
    startRun(again, reread);
    EXPECT_EQ(again.romDirectory(), roms);
    EXPECT_EQ(again.files().selected(), 1);

    // A path inside a missing directory, so the write must fail and endRun must return the message
    // that names it.
    const std::string nowhere = dir / "no such directory" + "/vodavav.ini";
    Settings unwritable(nowhere);
    EXPECT_EQ(endRun(launcher, unwritable), "Unable to write to " + nowhere + ".");
}

// A window's run: its settings file is the program's, the load's errors are told at the first
// activation only, and the end saves once, telling of a failure.
TEST_F(Lifecycle, AWindowsRunTellsTheLoadsErrorsOnceAndSavesOnce) {
    // The fake program sits in the temporary directory, so its settings file is dir/vodavav.ini,
    // the file settingsWith writes.
    test::FakePlatform platform(dir / "vodavav.exe");
    test::FakeMessages messages;
    settingsWith("RomDirectory=" + dir / "gone" + "\n");
    Launcher launcher(roms);
    WindowRun run(launcher, platform, messages);
    // The check below shows that destroy before create leaves the file byte for byte as written.
    run.destroy(); // never created: nothing to save
    EXPECT_EQ(test::contentOf(dir / "vodavav.ini"),
              "[DezovESettings]\nRomDirectory=" + dir / "gone" + "\n");

    // Building the window loads the settings but shows nothing; the load's errors wait for
    // activation.
    run.create();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(run.activated());
    // activate returns true only on the first activation, which is when the stored errors are
    // shown.
    EXPECT_TRUE(run.activate());
    EXPECT_TRUE(run.activated());
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_NE(messages.errors().front().find(dir / "gone"), std::string::npos);
    EXPECT_FALSE(run.activate());
    EXPECT_EQ(messages.errors().size(), 1u);

    // The first real destroy saves. The saved text gains a [VideoSettings] section that the
    // written file lacked.
    run.destroy();
    const std::string saved = test::contentOf(dir / "vodavav.ini");
    EXPECT_NE(saved.find("[VideoSettings]"), std::string::npos);
    // The file is overwritten by hand, so a second save would be visible.
    test::writeFile(dir / "vodavav.ini", "changed since");
    // A second destroy must neither save again nor add an error.
    run.destroy();
    EXPECT_EQ(test::contentOf(dir / "vodavav.ini"), "changed since");
    EXPECT_EQ(messages.errors().size(), 1u);
}

// A window's run reads the stored folder ahead, while the window is built: what it starts with
// is what the load alone gives, and a later read of that folder reads it again.
TEST_F(Lifecycle, AWindowsRunStartsAsTheLoadAloneStarts) {
    // Covers a missing filter, filters out of range (9, -1), a directory holding no roms, a
    // missing directory and no stored directory. Each WindowRun must give what startRun alone
    // gives.
    const std::vector<std::string> stored{
        "RomDirectory=" + roms + "\nRomFilter=1\nLastrom=1\n",
        "RomDirectory=" + roms + "\nRomFilter=0\nLastrom=2\n",
        "RomDirectory=" + roms + "\nRomFilter=3\n",
        "RomDirectory=" + roms + "\nRomFilter=9\n",
        "RomDirectory=" + roms + "\nRomFilter=-1\nLastrom=1\n",
        "RomDirectory=" + roms + "\n",
        "RomDirectory=" + dir.path() + "\nRomFilter=1\n",
        "RomDirectory=" + dir / "gone" + "\nRomFilter=1\n",
        "RomFilter=2\n",
    };
    test::FakePlatform platform(dir / "vodavav.exe");
    for (const std::string& text : stored) {
        SCOPED_TRACE(text);
        // Rewrites the one settings file for this case before both launchers read it.
        settingsWith(text);
        // The reference result, loaded by startRun alone.
        Launcher alone(dir.path());
        Settings iniFile(dir / "vodavav.ini");
        const std::vector<std::string> errors = startRun(alone, iniFile);

        test::FakeMessages messages;
        // Built from the same directory as the reference, so any difference comes from the
        // window's read-ahead.
        Launcher launcher(dir.path());
        WindowRun run(launcher, platform, messages);
        run.create();
        EXPECT_EQ(launcher.romDirectory(), alone.romDirectory());
        EXPECT_EQ(launcher.files().entries(), alone.files().entries());
        EXPECT_EQ(launcher.files().selected(), alone.files().selected());
        EXPECT_EQ(launcher.countLabel(), alone.countLabel());
        // The errors shown at activation must be exactly those startRun returned.
        run.activate();
        EXPECT_EQ(messages.errors(), errors);

        // A rom added after the read-ahead: directoryChange must read the folder again instead of
        // reusing the earlier listing.
        dir.file("roms/wonder boy.sms");
        launcher.directoryChange(roms);
        alone.directoryChange(roms);
        EXPECT_EQ(launcher.files().entries(), alone.files().entries());
        // Removed so the next case starts with the original four files.
        std::filesystem::remove(dir / "roms/wonder boy.sms");
    }
}

TEST_F(Lifecycle, AWindowsRunTellsWhyItsSaveFailed) {
    // A settings file marked read-only beside the program stays the player's: it is used, and
    // never replaced.
    dir.dir("bin");
    const std::string settings = dir.file("bin/vodavav.ini", "[DezovESettings]\n");
    // Read-only for owner, group and others, so the save must fail even though the file exists.
    std::filesystem::permissions(settings, std::filesystem::perms::owner_read |
                                               std::filesystem::perms::group_read |
                                               std::filesystem::perms::others_read);
    test::FakePlatform platform(dir / "bin/vodavav.exe");
    test::FakeMessages messages;
    Launcher launcher(roms);
    WindowRun run(launcher, platform, messages);
    run.create();
    run.destroy();
    // The failure is shown once, naming the file.
    EXPECT_EQ(messages.errors(),
              (std::vector<std::string>{"Unable to write to " + settings + "."}));
    // The file is left exactly as it was.
    EXPECT_EQ(test::contentOf(settings), "[DezovESettings]\n");
}

} // namespace
} // namespace vodavav
