/*
 * Tests the launch procedure of Launcher through the Launch fixture, which holds a folder with two
 * ROMs. btnLAUNCHClick checks first for a selected ROM, then for an emulator path, then for what
 * the platform reports about the program. It shows a message, starts a command line in the listed
 * directory, or reports a failed start as an error, and it asks to exit only after a start.
 * preparedLaunch yields the same message or CommandLine without starting anything, so tests
 * compare the two.
 */
#include "fakes.h"
#include "hostedlaunch.h"
#include "launcher.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <utility>
#include <vector>

namespace vodavav {
namespace {

using test::FakeMessages;
using test::FakePlatform;
using test::TempDir;
using Texts = std::vector<std::string>;

#ifdef _WIN32
// Selects which missing-DOSBox text and which file names the DOS test expects.
constexpr bool kOnWindows = true;
#else
constexpr bool kOnWindows = false;
#endif

// Each test gets a fresh folder with ALEXKIDD.SMS and COLUMNS.GG, plus a shared FakePlatform and
// FakeMessages. Tests that tune the platform use their own.
class Launch : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.file("ALEXKIDD.SMS");
        m_dir.file("COLUMNS.GG");
    }
    // A launcher on the fixture under filter k, with entry `selected` selected (−1: none).
    Launcher launcher(int k, int selected) const {
        Launcher l(m_dir.path());
        l.options().setValue(Id::cbFilter, k);
        // The same two steps as chooseFilter: store the filter, then read and cut.
        l.filterRefresh();
        // The selection comes after the read, because every reading clears it.
        l.files().select(selected);
        return l;
    }

    TempDir m_dir;
    FakePlatform m_platform;
    FakeMessages m_messages;
};

// With no selection, only the ROM prompt appears, whatever the emulator path and filter (-1 none,
// 0 all, 1 one system). There is no error and no start.
TEST_F(Launch, NothingSelectedOnlyAsksForARomEvenWithoutEmulatorPath) {
    for (const char* emuPath : {"", "/usr/games/vemox"}) {
        for (const int k : {-1, 0, 1}) {
            Launcher l = launcher(k, -1);
            l.setEmuPath(emuPath);
            FakeMessages messages;
            const LaunchResult r = l.btnLAUNCHClick(m_platform, messages);
            EXPECT_EQ(messages.messages(), Texts{"Please select a ROM to launch !!!"})
                << "filter " << k << ", path '" << emuPath << "'";
            EXPECT_TRUE(messages.errors().empty());
            EXPECT_FALSE(r.started);
            EXPECT_FALSE(r.exitRequested);
        }
    }
    EXPECT_TRUE(m_platform.starts.empty());
}

// The ROM check passed, so the path prompt appears. Exit on launch is set, but without a start no
// exit is asked, and the selection stays.
TEST_F(Launch, RomWithoutEmulatorPathAsksForThePath) {
    Launcher l = launcher(1, 0);
    l.options().setChecked(Id::chExit, true);
    const LaunchResult r = l.btnLAUNCHClick(m_platform, m_messages);
    EXPECT_EQ(m_messages.messages(), Texts{"Please set the path for Vemox !!!"});
    EXPECT_TRUE(m_messages.errors().empty());
    EXPECT_TRUE(m_platform.starts.empty());
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.exitRequested);
    EXPECT_EQ(l.files().selected(), 0) << "the selection stays for the next try";
}

// Each row lists the on-disk file its entry stands for. Under filter 1, "ALEXKIDD" hands over
// ALEXKIDD.SMS, so the launch uses the file's own name.
TEST_F(Launch, StartsTheShortFormInTheListedDirectory) {
    struct Row {
        int filter;
        int selected;
        const char* rom; // the file the selected entry stands for, as named on disk
        int resolution;
        const char* switches;
    };
    const Row rows[] = {
        {0, 1, "COLUMNS.GG", 0, " -noenter"},
        {1, 0, "ALEXKIDD.SMS", -1, " -noenter"},
        {2, 0, "COLUMNS.GG", 3, " -res 4 -noenter"},
    };
    for (const Row& r : rows) {
        Launcher l = launcher(r.filter, r.selected);
        l.setEmuPath("/opt/My Emu/vemox");
        l.options().setValue(Id::cbResMode, r.resolution);
        FakePlatform platform;
        // The prefix marks any path that went through the platform's shortening, so the test can
        // see the ROM path was shortened.
        platform.shortPrefix = "SHORT:";
        const LaunchResult result = l.btnLAUNCHClick(platform, m_messages);
        EXPECT_TRUE(result.started);
        EXPECT_FALSE(result.exitRequested);
        const std::string rom = m_dir / r.rom;
        // The full on-disk path of the ROM is shortened exactly once.
        EXPECT_EQ(platform.shortened, Texts{rom});
        ASSERT_EQ(platform.starts.size(), 1u);
        const auto& [line, workingDirectory] = platform.starts.front();
        // The emulator path goes in as it is, blank and all. The switches follow the shortened
        // ROM, and resolution 3 gives "-res 4" while 0 and -1 add none.
        EXPECT_EQ(line.text, "/opt/My Emu/vemox SHORT:" + rom + r.switches);
        EXPECT_EQ(line.arguments.at(0), "/opt/My Emu/vemox");
        EXPECT_EQ(line.arguments.at(1), "SHORT:" + rom);
        EXPECT_EQ(workingDirectory, m_dir.path());
    }
    EXPECT_TRUE(m_messages.messages().empty());
    EXPECT_TRUE(m_messages.errors().empty());
}

// Exit is asked only when exit on launch is checked and the start succeeded. A failed start shows
// "Unable to start <program>: <reason>" as an error.
TEST_F(Launch, ExitOnLaunchEndsOnlyAfterAStart) {
    struct Row {
        bool exitOnLaunch;
        bool starts;
        bool exitRequested;
    };
    const Row rows[] = {
        {false, true, false},
        {true, true, true},
        {false, false, false},
        // A launch that did not happen is never treated as one that did.
        {true, false, false},
    };
    for (const Row& r : rows) {
        Launcher l = launcher(0, 0);
        l.setEmuPath("/opt/My Emu/vemox");
        l.options().setChecked(Id::chExit, r.exitOnLaunch);
        FakePlatform platform;
        platform.startResult =
            r.starts ? StartResult{true, {}} : StartResult{false, "No such file or directory"};
        FakeMessages messages;
        const LaunchResult result = l.btnLAUNCHClick(platform, messages);
        EXPECT_EQ(result.started, r.starts);
        EXPECT_EQ(result.exitRequested, r.exitRequested)
            << "exit on launch " << r.exitOnLaunch << ", starts " << r.starts;
        EXPECT_TRUE(messages.messages().empty());
        if (r.starts) {
            EXPECT_TRUE(messages.errors().empty());
        } else {
            EXPECT_EQ(messages.errors(),
                      Texts{"Unable to start /opt/My Emu/vemox: No such file or directory"});
        }
    }
}

// preparedLaunch returns the same prompts as a click, or the command line it would start, and
// never starts anything.
TEST_F(Launch, PreparedLaunchShowsWhatTheProcedureWouldDo) {
    Launcher none = launcher(1, -1);
    EXPECT_EQ(std::get<std::string>(none.preparedLaunch(m_platform)),
              "Please select a ROM to launch !!!");
    Launcher noPath = launcher(1, 0);
    EXPECT_EQ(std::get<std::string>(noPath.preparedLaunch(m_platform)),
              "Please set the path for Vemox !!!");
    Launcher ready = launcher(1, 0);
    ready.setEmuPath("vemox");
    EXPECT_EQ(std::get<CommandLine>(ready.preparedLaunch(m_platform)).text,
              "vemox " + (m_dir / "ALEXKIDD.SMS") + " -noenter");
    EXPECT_TRUE(m_platform.starts.empty()) << "preparing starts nothing";
}

// Under one system the names are cut, so files that differ only in the case of their extension
// show the same text; each entry still hands over its own file. An entry whose text was replaced
// by something else than a cut stands for that text.
TEST_F(Launch, EachEntryHandsOverItsOwnFile) {
    m_dir.file("TWIN.SMS");
    // Once TWIN.SMS exists, finding TWIN.sms too shows that the file system ignores case.
    if (std::filesystem::exists(m_dir / "TWIN.sms")) {
        GTEST_SKIP() << "the file system ignores letter case: two names that differ only in it "
                        "cannot both exist";
    }
    m_dir.file("TWIN.sms");
    Launcher l = launcher(1, -1);
    ASSERT_EQ(l.files().entries(), (Texts{"ALEXKIDD", "TWIN", "TWIN"}));
    l.setEmuPath("vemox");
    Texts handedOver;
    for (const int i : {1, 2}) {
        l.files().select(i);
        handedOver.push_back(std::get<CommandLine>(l.preparedLaunch(m_platform)).arguments.at(1));
    }
    // fileName gives the on-disk name behind an entry, so the two "TWIN" entries hand over
    // different files.
    EXPECT_EQ(handedOver, (Texts{m_dir / l.files().fileName(1), m_dir / l.files().fileName(2)}));
    EXPECT_NE(handedOver[0], handedOver[1]);

    // An entry whose text is replaced hands over that text plus the filter's lowercase extension.
    l.files().setEntry(0, "OTHER");
    l.files().select(0);
    EXPECT_EQ(std::get<CommandLine>(l.preparedLaunch(m_platform)).arguments.at(1),
              m_dir / "OTHER.sms");
}

// A DOS emulator starts DOSBox in the browsed folder, which DOSBox mounts; the ROM goes by the
// name DOSBox gives it there.
TEST_F(Launch, ADosEmulatorRunsInDosBox) {
    m_dir.file("Alex Kidd in Miracle World.sms");
    Launcher l = launcher(0, 0);
    ASSERT_EQ(l.files().fileName(0), "Alex Kidd in Miracle World.sms");
    l.setEmuPath(m_dir / "VEMOX.EXE");
    FakePlatform platform;
    platform.kind = ProgramKind::Dos;
    platform.hostProgram = {Host::Kind::DosBox, "/usr/bin/dosbox"};
    platform.folders[m_dir.path()] = {
        ".", "..", "ALEXKIDD.SMS", "COLUMNS.GG", "Alex Kidd in Miracle World.sms", "VEMOX.EXE"};
    l.options().setChecked(Id::chExit, true);
    const LaunchResult result = l.btnLAUNCHClick(platform, m_messages);
    EXPECT_TRUE(result.started);
    EXPECT_TRUE(result.exitRequested);
    ASSERT_EQ(platform.starts.size(), 1u);
    const auto& [line, workingDirectory] = platform.starts.front();
    EXPECT_EQ(line.arguments.front(), "/usr/bin/dosbox");
    // With one drive, argument 6 is the mount of D: and argument 10 is the run line.
    EXPECT_EQ(line.arguments.at(6), "@mount d \"" + m_dir.path() + "\" > nul");
    EXPECT_EQ(line.arguments.at(10), "D:\\VEMOX.EXE D:\\ALEXKI~1.SMS -noenter");
    EXPECT_EQ(line.text, "D:\\VEMOX.EXE D:\\ALEXKI~1.SMS -noenter (runs in DOSBox; D: is " +
                             m_dir.path() + ")");
    EXPECT_EQ(workingDirectory, m_dir.path());
    EXPECT_TRUE(m_messages.shown.empty());
}

// Three launches are refused with a message: no DOSBox path, a ROM name with ':', and a folder
// DOSBox cannot read. The last one gets the unreachable text even for an ordinary name.
TEST_F(Launch, ADosLaunchThatCannotGoAheadSaysWhyAndStartsNothing) {
    // Windows folders hold no such name; there the one a folder cannot be read stands.
    const bool awkward = !kOnWindows;
    // A file name with ':' is made only off Windows.
    if (awkward) {
        m_dir.file("a:b.sms");
    }
    struct Row {
        std::string dosbox;
        std::vector<std::string> romFolder; // as DOSBox reads it; empty: it cannot be read
        std::string rom;
        std::string message;
    };
    const std::string emu = m_dir / "VEMOX.EXE";
    const std::vector<std::string> all{".",          "..",      "ALEXKIDD.SMS",
                                       "COLUMNS.GG", "a:b.sms", "VEMOX.EXE"};
    std::vector<Row> rows = {
        {"", all, "ALEXKIDD.SMS", dosBoxMissingText(emu, kOnWindows)},
        {"/usr/bin/dosbox", all, "a:b.sms",
         "DOS cannot reach " + (m_dir / "a:b.sms") +
             ": DOSBox gives its name no form that a DOS program can open. Rename the file "
             "(letters, digits and \"_\" are safe) and launch again."},
        {"/usr/bin/dosbox", Texts(), "ALEXKIDD.SMS",
         "DOS cannot reach " + (m_dir / "ALEXKIDD.SMS") +
             ": DOSBox gives its name no form that a DOS program can open. Rename the file "
             "(letters, digits and \"_\" are safe) and launch again."},
    };
    if (!awkward) {
        // Without that file, its row is dropped.
        rows.erase(rows.begin() + 1);
    }
    for (const Row& r : rows) {
        Launcher l = launcher(0, -1);
        const Texts entries = l.files().entries();
        // Under filter 0 the entries are the whole names, so the row's ROM name is found among
        // them directly.
        l.files().select(
            static_cast<int>(std::find(entries.begin(), entries.end(), r.rom) - entries.begin()));
        ASSERT_EQ(l.selectedRom(), m_dir / r.rom);
        l.setEmuPath(emu);
        l.options().setChecked(Id::chExit, true);
        FakePlatform platform;
        platform.kind = ProgramKind::Dos;
        platform.hostProgram = {Host::Kind::DosBox, r.dosbox};
        if (!r.romFolder.empty()) {
            platform.folders[m_dir.path()] = r.romFolder;
        }
        FakeMessages messages;
        const LaunchResult result = l.btnLAUNCHClick(platform, messages);
        EXPECT_FALSE(result.started);
        EXPECT_FALSE(result.exitRequested);
        EXPECT_EQ(messages.messages(), Texts{r.message});
        EXPECT_TRUE(platform.starts.empty());
        // preparedLaunch gives the same message, so the two paths agree.
        EXPECT_EQ(std::get<std::string>(l.preparedLaunch(platform)), r.message);
    }
}

// A Windows emulator on a non-Windows platform starts through Wine. The emulator and ROM paths are
// handed in the forms the platform gives them, and the working directory is the listed folder.
TEST_F(Launch, AWindowsEmulatorOnLinuxRunsThroughWine) {
    Launcher l = launcher(1, 0);
    l.setEmuPath("/opt/vemox/vemox.exe");
    FakePlatform platform;
    platform.kind = ProgramKind::Windows;
    platform.hostProgram = {Host::Kind::Wine, "/usr/bin/wine"};
    EXPECT_TRUE(l.btnLAUNCHClick(platform, m_messages).started);
    ASSERT_EQ(platform.starts.size(), 1u);
    const std::string rom = "Z~" + (m_dir / "ALEXKIDD.SMS");
    EXPECT_EQ(platform.starts.front().line.arguments,
              (Texts{"/usr/bin/wine", "Z:/opt/vemox/vemox.exe", rom, "-noenter"}));
    EXPECT_EQ(platform.starts.front().line.text,
              "Z:/opt/vemox/vemox.exe " + rom + " -noenter (runs in Wine)");
    EXPECT_EQ(platform.starts.front().workingDirectory, m_dir.path());

    // Without a Wine program, the launch gives the missing-Wine message, and the start count stays
    // at one.
    platform.hostProgram.program.clear();
    FakeMessages messages;
    EXPECT_FALSE(l.btnLAUNCHClick(platform, messages).started);
    EXPECT_EQ(messages.messages(),
              Texts{"/opt/vemox/vemox.exe is a Windows program, which runs through Wine, and Wine "
                    "was not found. Install it (on Debian or Ubuntu: sudo apt-get install wine) "
                    "and launch again."});
    EXPECT_EQ(platform.starts.size(), 1u);
}

// When DOSBox itself cannot be started, the message names it, not the emulator.
TEST_F(Launch, AFailedStartOfDosBoxNamesDosBox) {
    Launcher l = launcher(0, 0);
    l.setEmuPath(m_dir / "VEMOX.EXE");
    FakePlatform platform;
    platform.kind = ProgramKind::Dos;
    platform.hostProgram = {Host::Kind::DosBox, "/usr/bin/dosbox"};
    platform.folders[m_dir.path()] = {"ALEXKIDD.SMS", "COLUMNS.GG", "VEMOX.EXE"};
    platform.startResult = StartResult{false, "Permission denied"};
    EXPECT_FALSE(l.btnLAUNCHClick(platform, m_messages).started);
    EXPECT_EQ(m_messages.errors(), Texts{"Unable to start /usr/bin/dosbox: Permission denied"});
}

} // namespace
} // namespace vodavav
