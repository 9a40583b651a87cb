// The main window's rules, once for every front end: the controller against a view that records
// what it was asked to show.
#include "fakes.h"
#include "files.h"
#include "launcher.h"
#include "mainwindowcontroller.h"
#include "mainwindowview.h"
#include "systemfiles.h"
#include "tempdir.h"
#include "windowlayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vodavav {
namespace {

using namespace std::chrono_literals;
using test::FakeMessages;
using test::FakePlatform;
using test::TempDir;

// Records each call as a word, and what the lists show.
class RecordingView final : public MainWindowView {
public:
    // Only these calls and the window and splash ones are recorded as words; the show methods
    // below just keep the values they were given.
    void filesChanging() override { calls.push_back("filesChanging"); }
    void showFiles(bool fromTop) override {
        calls.push_back(fromTop ? "showFiles fromTop" : "showFiles");
    }
    void showFolders(const FolderEntries& shown) override {
        calls.push_back("showFolders");
        folders = shown;
        markedFolder = shown.current;
    }
    void showFolderSelection(std::size_t entry) override { markedFolder = entry; }
    void showDrive(int entry) override { drive = entry; }
    void showCount(const std::string& text) override { count = text; }
    void showSelection(int entry) override { selection = entry; }
    void placeWindow() override { calls.push_back("placeWindow"); }
    void showSplash() override { calls.push_back("showSplash"); }
    // With chosenEmulator left empty, the button test expects the emulator path to stay as it was.
    std::optional<std::string> chooseEmulator() override {
        calls.push_back("chooseEmulator");
        return chosenEmulator;
    }
    void takeFocus() override { calls.push_back("takeFocus"); }
    void hideWindow() override { calls.push_back("hideWindow"); }
    void closeWindow() override { calls.push_back("closeWindow"); }

    // Empties the record, so each check sees only the calls made since the previous take.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    FolderEntries folders;
    std::size_t markedFolder = 0;
    // -2 is neither a valid entry nor the -1 used for no selection, so an unchanged value shows
    // the view was never told.
    int drive = -2;
    std::string count;
    int selection = -2;
    std::optional<std::string> chosenEmulator;
};

class MainWindowControllerTest : public ::testing::Test {
protected:
    // The ROM folder holds three files and one subdirectory, "More", with a file of its own; both
    // the root and the ROM folder are listed as drives.
    MainWindowControllerTest() {
        roms = dir.dir("roms");
        for (const char* name : {"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}) {
            dir.file("roms/" + std::string(name));
        }
        dir.dir("roms/More");
        dir.file("roms/More/zaxxon.sg");
        // For example "/" on Linux or "C:\" on Windows.
        root = std::filesystem::path(roms).root_path().string();
        platform.drives = {{root, "root"}, {roms, "roms"}};
    }

    MainWindowController& controller() {
        // Built on first use, so a test can write the settings file beside the program before the
        // launcher and controller exist.
        if (!m_controller) {
            m_launcher.emplace(roms);
            m_controller.emplace(*m_launcher, platform, messages, view);
            m_controller->showBrowser();
        }
        return *m_controller;
    }
    Launcher& launcher() {
        // Going through controller() means the launcher never exists without its controller.
        controller();
        return *m_launcher;
    }
    // The directory list's entry of that name.
    std::size_t folder(const std::string& name) const {
        for (std::size_t i = 0; i < view.folders.entries.size(); ++i) {
            if (view.folders.entries[i].name == name) {
                return i;
            }
        }
        // The failure is recorded, and 0, the root entry, lets the test run on.
        ADD_FAILURE() << "no folder " << name;
        return 0;
    }

    TempDir dir;
    std::string roms;
    std::string root;
    // Declared after dir, which must already exist for the program's path inside it.
    FakePlatform platform{dir / "vodavav.exe"};
    FakeMessages messages;
    RecordingView view;

private:
    // Optional so that their construction waits for controller().
    std::optional<Launcher> m_launcher;
    std::optional<MainWindowController> m_controller;
};

TEST_F(MainWindowControllerTest, FilterChangeShowsTheListAndItsCount) {
    struct Case {
        int filter;
        std::vector<std::string> entries;
    };
    // Filter 1 keeps the two .sms files, whatever their case, without extensions; 2 keeps the .gg
    // one; 0 keeps all with extensions; 3 matches none in the ROM folder.
    const std::vector<Case> cases{
        {1, {"ALEXKIDD", "sonic"}},
        {2, {"COLUMNS"}},
        {0, {"ALEXKIDD.SMS", "COLUMNS.GG", "sonic.sms"}},
        {3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        launcher().options().setValue(Id::cbFilter, c.filter);
        // Cleared first, so only the calls made by the filter change are compared.
        view.takeCalls();
        controller().cbFilterChange();
        EXPECT_EQ(launcher().files().entries(), c.entries);
        EXPECT_EQ(view.count, "Number of Roms: " + std::to_string(c.entries.size()));
        EXPECT_EQ(view.takeCalls(),
                  (std::vector<std::string>{"filesChanging", "showFolders", "showFiles fromTop"}));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MainWindowControllerTest, OpeningAFolderEntersItAndAnUnreadableOneKeepsTheLists) {
    // Filter 3 keeps only zaxxon in "More", so the count there is 1.
    launcher().options().setValue(Id::cbFilter, 3);
    controller().cbFilterChange();
    controller().folderOpened(folder("More"));
    EXPECT_EQ(launcher().romDirectory(), roms + pathSeparator() + "More");
    EXPECT_EQ(launcher().files().entries(), std::vector<std::string>{"zaxxon"});
    EXPECT_EQ(view.count, "Number of Roms: 1");
    EXPECT_EQ(view.folders.entries[view.folders.current].name, "More");

    // Back up through an ancestor, then into a folder that went away meanwhile.
    dir.dir("roms/gone");
    controller().folderOpened(folder("roms"));
    EXPECT_EQ(launcher().romDirectory(), roms);
    launcher().options().setValue(Id::cbFilter, 0);
    controller().cbFilterChange();
    // Selected before the failure, to show that the failing open keeps the selection at 0.
    launcher().files().select(0);
    std::filesystem::remove(roms + pathSeparator() + "gone");
    view.takeCalls();
    controller().folderOpened(folder("gone"));
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_NE(messages.errors()[0].find("gone"), std::string::npos);
    EXPECT_EQ(launcher().romDirectory(), roms);
    EXPECT_EQ(view.selection, 0);
    EXPECT_EQ(view.folders.entries[view.folders.current].name, "roms");
    // The list is shown as it stayed, not from the top; the window gets the focus back.
    EXPECT_EQ(view.takeCalls(),
              (std::vector<std::string>{"filesChanging", "showFolders", "showFiles", "takeFocus"}));
    // An entry past the list does nothing.
    controller().folderOpened(view.folders.entries.size());
    EXPECT_TRUE(view.takeCalls().empty());
}

TEST_F(MainWindowControllerTest, ChoosingADriveEntersItsLastDirectory) {
    controller();
    // The first controller() call shows the browser; the ROM folder is listed as a drive of its
    // own and holds it more closely than the root.
    EXPECT_EQ(view.drive, 1);
    controller().driveChosen(0);
    // The root drive was never visited, so its root is entered.
    EXPECT_EQ(launcher().romDirectory(), root);
    EXPECT_EQ(view.drive, 0);
    // Back on the ROM folder's drive: the directory last visited there.
    controller().folderOpened(0);
    controller().driveChosen(1);
    EXPECT_EQ(launcher().romDirectory(), roms);
    controller().folderOpened(folder("More"));
    controller().driveChosen(0);
    controller().driveChosen(1);
    EXPECT_EQ(launcher().romDirectory(), roms + pathSeparator() + "More");
    EXPECT_EQ(view.drive, 1);
}

TEST_F(MainWindowControllerTest, LaunchShowsWhatWentWrongOrEndsTheRunWhenAsked) {
    struct Case {
        const char* name;
        int selected;
        std::string emulator;
        bool starts;
        bool exitOnLaunch;
        std::vector<std::string> messages;
        std::vector<std::string> errors;
        std::vector<std::string> calls;
    };
    // The failed start's error joins the emulator path with the reason the fake platform gives,
    // "no"; a successful start without Exit on Launch leaves the view untouched.
    const std::vector<Case> cases{
        {"no ROM",
         -1,
         "/emu/vemox",
         true,
         true,
         {"Please select a ROM to launch !!!"},
         {},
         {"takeFocus"}},
        {"no emulator",
         0,
         "",
         true,
         true,
         {"Please set the path for Vemox !!!"},
         {},
         {"takeFocus"}},
        {"failed start",
         0,
         "/emu/vemox",
         false,
         true,
         {},
         {"Unable to start /emu/vemox: no"},
         {"takeFocus"}},
        {"started", 0, "/emu/vemox", true, false, {}, {}, {}},
        {"started, Exit on Launch", 0, "/emu/vemox", true, true, {}, {}, {"closeWindow"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launcher().files().select(c.selected);
        launcher().setEmuPath(c.emulator);
        launcher().options().setValue(Id::chExit, c.exitOnLaunch ? 1 : 0);
        // The pair is whether the start works and the reason given when it does not.
        platform.startResult = {c.starts, c.starts ? "" : "no"};
        platform.starts.clear();
        messages.shown.clear();
        view.takeCalls();
        controller().btnLAUNCHClick();
        EXPECT_EQ(messages.messages(), c.messages);
        EXPECT_EQ(messages.errors(), c.errors);
        EXPECT_EQ(view.takeCalls(), c.calls);
        // A start is attempted only with a ROM and an emulator; it runs in the ROM directory.
        if (c.selected >= 0 && !c.emulator.empty()) {
            ASSERT_EQ(platform.starts.size(), 1u);
            EXPECT_EQ(platform.starts[0].workingDirectory, roms);
        }
    }
}

TEST_F(MainWindowControllerTest, EachButtonDoesWhatItsRowSays) {
    struct Case {
        const char* button;
        std::optional<std::string> chosen;
        std::vector<std::string> calls;
        std::string emulator;
    };
    // An empty choice keeps "/kept"; only a chosen path replaces it.
    const std::vector<Case> cases{
        {"btnExit", {}, {"closeWindow"}, "/kept"},
        {"imgAbout", {}, {"showSplash", "takeFocus"}, "/kept"},
        {"btnVEMOXEXE", {}, {"chooseEmulator", "takeFocus"}, "/kept"},
        {"btnVEMOXEXE", "/chosen/vemox", {"chooseEmulator", "takeFocus"}, "/chosen/vemox"},
        {"btnLAUNCH", {}, {"takeFocus"}, "/kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Reset on every row, so each row's expected path depends on that row alone.
        launcher().setEmuPath("/kept");
        // With nothing selected, btnLAUNCH only tells the missing-ROM message.
        launcher().files().select(-1);
        view.chosenEmulator = c.chosen;
        view.takeCalls();
        controller().click(mainWindowControl(c.button).action);
        EXPECT_EQ(view.takeCalls(), c.calls);
        EXPECT_EQ(launcher().emuPath(), c.emulator);
    }
    // Taken over the whole loop: only btnLAUNCH showed a message, once.
    EXPECT_EQ(messages.messages(), std::vector<std::string>{"Please select a ROM to launch !!!"});
}

TEST_F(MainWindowControllerTest, RunLoadsPlacesTellsOnceAndSavesOnce) {
    // Written before controller() first builds the launcher: filter 1, entry 1 selected and the
    // splash on.
    dir.file("vodavav.ini", "[DezovESettings]\nRomDirectory=" + roms +
                                "\nRomFilter=1\nLastrom=1\nSplashScreen=1\n");
    controller();
    view.takeCalls();
    controller().FormCreate();
    EXPECT_EQ(view.takeCalls(), (std::vector<std::string>{"filesChanging", "placeWindow",
                                                          "showFolders", "showFiles fromTop"}));
    EXPECT_EQ(launcher().files().entries(), (std::vector<std::string>{"ALEXKIDD", "sonic"}));
    // Entry 1 of the filtered list is sonic.
    EXPECT_EQ(view.selection, 1);
    EXPECT_EQ(view.count, "Number of Roms: 2");

    controller().FormActivate();
    EXPECT_TRUE(controller().activated());
    EXPECT_EQ(view.takeCalls(), (std::vector<std::string>{"showSplash", "takeFocus"}));
    // Only the first activation shows the splash and takes the focus.
    controller().FormActivate();
    EXPECT_TRUE(view.takeCalls().empty());

    launcher().options().setValue(Id::chSound, 0);
    controller().FormDestroy();
    // Each destroy hides the window; the sound option changed just before must appear in the file
    // saved beside the program.
    controller().FormDestroy();
    EXPECT_EQ(view.takeCalls(), (std::vector<std::string>{"hideWindow", "hideWindow"}));
    EXPECT_NE(test::contentOf(dir / "vodavav.ini").find("EnableSound=0"), std::string::npos);
}

TEST_F(MainWindowControllerTest, LoadErrorsAreToldAtTheFirstActivationThenTheFocusComesBack) {
    // A ROM directory that does not exist, with the splash off so that the error is the only thing
    // told.
    dir.file("vodavav.ini", "[DezovESettings]\nRomDirectory=" + roms + pathSeparator() +
                                "missing\nSplashScreen=0\n");
    controller().FormCreate();
    // The load error is held back until the window is activated.
    EXPECT_TRUE(messages.shown.empty());
    view.takeCalls();
    controller().FormActivate();
    ASSERT_EQ(messages.errors().size(), 1u);
    EXPECT_NE(messages.errors()[0].find("missing"), std::string::npos);
    EXPECT_EQ(view.takeCalls(), std::vector<std::string>{"takeFocus"});
}

TEST_F(MainWindowControllerTest, TypingInAListMarksTheEntryItLeadsTo) {
    // Typing "s" with nothing selected moves the selection to entry 2.
    controller().typed(BrowserList::Files, -1, "s", 1000ms);
    EXPECT_EQ(launcher().files().selected(), 2);
    EXPECT_EQ(view.selection, 2);
    // "x" leads to no entry, so the selection stays where it was.
    controller().typed(BrowserList::Files, 2, "x", 5000ms);
    EXPECT_EQ(view.selection, 2);

    controller().typed(BrowserList::Folders, static_cast<int>(view.folders.current), "m", 1000ms);
    // Typing in the folder list only moves the mark to "More".
    EXPECT_EQ(view.markedFolder, folder("More"));
    // Marked, not opened.
    EXPECT_EQ(launcher().romDirectory(), roms);
}

TEST_F(MainWindowControllerTest, LaunchHintIsTheCommandLineOrTheMessage) {
    EXPECT_EQ(controller().launchHint(), "Please select a ROM to launch !!!");
    launcher().files().select(2);
    launcher().setEmuPath("/emu/vemox");
    const std::string hint = controller().launchHint();
    // rfind from position 0 checks the hint begins with the emulator and the full path of the
    // selected ROM.
    EXPECT_EQ(hint.rfind("/emu/vemox " + roms + pathSeparator() + "sonic.sms", 0), 0u) << hint;
    // Building the hint starts nothing.
    EXPECT_TRUE(platform.starts.empty());
}

} // namespace
} // namespace vodavav
