// The Win32 main window under Wine: built from the table, bound to the launcher, routing the
// user's actions to it. The window is driven by the messages its controls send, as a user's
// clicks would make them send.
#include "fakes.h"
#include "files.h"
#include "launcher.h"
#include "options.h"
#include "tempdir.h"
#include "win32/tvemoxmain.h"
#include "windowlayout.h"
#include "wintext.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vodavav::win32 {
namespace {

using test::FakeMessages;
using test::FakePlatform;

// The window's class name, cut to 63 characters. The zeroed buffer makes a failed call yield an
// empty name.
std::wstring classOf(HWND window) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, 64);
    return name;
}

// The window's caption or a control's text, up to 255 characters, for comparing with wideText and
// windowText results.
std::wstring textOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// A control's place inside its parent's client area.
RECT placeOf(HWND window) {
    // GetWindowRect gives screen coordinates. A RECT is laid out as two POINTs, so mapping 2
    // points to the parent turns both corners into the parent's client coordinates.
    RECT place;
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(HWND_DESKTOP, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Only direct children, in the order GW_HWNDNEXT walks them. The tests index radio buttons by this
// order as if it were the order of the choices.
std::vector<HWND> childrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// Dispatches every message already queued for this thread and returns as soon as the queue is
// empty, never waiting. A WM_QUIT is removed and dispatched like any other message.
void pumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Runs the thread's messages until done() holds, for at most five seconds.
template <typename Done> bool pumpUntil(Done done) {
    // 500 rounds of about 10 ms make the five seconds. done() is checked before each round, so a
    // condition that already holds costs no wait.
    for (int wait = 0; wait < 500 && !done(); ++wait) {
        pumpMessages();
        ::Sleep(10);
    }
    // Checked once more, so the result reflects the state after the last pump.
    return done();
}

// The thread's tooltip windows.
std::vector<HWND> tooltipWindows() {
    // EnumThreadWindows visits this thread's top-level windows. The lambda captures nothing, so it
    // converts to the callback type, and the result vector reaches it through the LPARAM.
    std::vector<HWND> found;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM list) {
            if (classOf(window) == TOOLTIPS_CLASSW) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            // TRUE keeps the enumeration going, so every tooltip window is collected, not just the
            // first.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The pointer moved onto the middle of a control.
void pointAt(HWND control) {
    // Moves the system cursor itself, in screen coordinates, rather than sending a message, so
    // whatever follows the pointer, such as the hint, sees it arrive.
    RECT place;
    ::GetWindowRect(control, &place);
    ::SetCursorPos((place.left + place.right) / 2, (place.top + place.bottom) / 2);
}

// Each test gets a fresh temporary directory with three empty ROM files and one empty
// subdirectory. open() must run before any helper that looks up a control.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        // Homebrew is the only subdirectory of roms, and the directory-list tests count on that.
        fs::create_directories(fs::path(m_dir.path()) / "roms" / "Homebrew");
        // Empty files are enough, since only names and extensions are compared. Two .sms files and
        // one .gg file give 3 entries unfiltered and 1 under the Game Gear filter.
        for (const char* name : {"Alex Kidd.sms", "Sonic The Hedgehog.sms", "Columns.gg"}) {
            test::writeFile((fs::path(m_dir.path()) / "roms" / name).string(), "");
        }
        m_roms = (fs::path(m_dir.path()) / "roms").string();
        // Two volumes for the fake platform, the second rooted at the temporary directory itself,
        // so the ROM directory lies on it.
        m_platform.drives = {{"C:\\", "c:"}, {m_dir.path(), "t:"}};
        m_platform.shortPrefix = "";
    }

    // The window after its creation, with a settings file that holds these lines.
    void open(const std::string& settings) {
        // The file is written before the launcher is made, because the launcher is given this
        // directory and the tests expect its settings loaded. The caller's lines follow
        // RomDirectory, so lines without their own section header land in DezovESettings.
        test::writeFile(m_dir.path() + "\\vodavav.ini",
                        "[DezovESettings]\r\nSplashScreen=0\r\nRomDirectory=" + m_roms + "\r\n" +
                            settings);
        m_launcher = std::make_unique<Launcher>(m_dir.path());
        // The window keeps the launcher by reference. The launcher is created first, and member
        // order makes it outlive the window.
        m_window = std::make_unique<TVemoxMain>(::GetModuleHandleW(nullptr), nullptr, *m_launcher,
                                                m_platform, m_messages);
        // The controls exist only after this call.
        m_window->FormCreate();
    }

    HWND control(std::string_view name) const { return m_window->control(name); }

    // The user's choice in a drop-down list, as the list reports it.
    void choose(std::string_view list, int index) {
        // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE the list would send for a
        // user's choice is sent to the main window by hand.
        const HWND box = control(list);
        ::SendMessageW(box, CB_SETCURSEL, index, 0);
        ::SendMessageW(m_window->handle(), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(box), CBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(box));
    }

    // A click: the left button pressed and let go over a control.
    void click(HWND target) {
        ::SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        ::SendMessageW(target, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        // Lets anything the click posted run before the caller checks its effects.
        pumpMessages();
    }

    // LB_SETCURSEL does not notify. The selection change is sent first and then the double click,
    // so the launcher's selection already names the file when the launch is handled.
    void doubleClickFile(int index) {
        ::SendMessageW(control("fileListBox"), LB_SETCURSEL, index, 0);
        ::SendMessageW(m_window->handle(), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(control("fileListBox")), LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(control("fileListBox")));
        ::SendMessageW(m_window->handle(), WM_COMMAND,
                       MAKEWPARAM(::GetDlgCtrlID(control("fileListBox")), LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(control("fileListBox")));
    }

    // Declared before m_platform, whose initializer reads m_dir.path(). Members are built in
    // declaration order, so the directory exists by then.
    test::TempDir m_dir;
    std::string m_roms;
    FakePlatform m_platform{m_dir.path() + "\\vodavav.exe"};
    FakeMessages m_messages;
    std::unique_ptr<Launcher> m_launcher;
    // Destroyed before m_launcher, since members go in reverse order, so the window never outlives
    // the launcher it refers to.
    std::unique_ptr<TVemoxMain> m_window;
};

TEST_F(WindowTest, EveryControlIsTheSystemsOwnWhereTheTableGivesIt) {
    open("");
    for (const ControlRow& row : mainWindowControls()) {
        SCOPED_TRACE(std::string(row.name));
        const HWND window = control(row.name);
        ASSERT_NE(window, nullptr);
        // kMainWindowName as a parent means the top-level window itself; any other parent is
        // looked up as a control.
        const HWND parent =
            row.parent == kMainWindowName ? m_window->handle() : control(row.parent);
        EXPECT_EQ(::GetParent(window), parent);
        const RECT place = placeOf(window);
        EXPECT_EQ(place.left, row.bounds.left);
        EXPECT_EQ(place.top, row.bounds.top);
        // Labels are held only to their origin, not to the table's width and height.
        if (row.kind != ControlKind::Label) {
            EXPECT_EQ(place.right - place.left, row.bounds.width);
            // A drop-down list's closed field, as tall as the table says.
            EXPECT_EQ(place.bottom - place.top, row.bounds.height);
        }
        switch (row.kind) {
        case ControlKind::CheckBox:
            EXPECT_EQ(classOf(window), L"Button");
            EXPECT_EQ(textOf(window), wideText(descriptor(*row.option).caption));
            break;
        case ControlKind::DropDownList:
            EXPECT_EQ(classOf(window), L"ComboBox");
            // The low two style bits hold the combo box type: 1 simple, 2 drop-down, 3 drop-down
            // list. Masking with 3 isolates it.
            EXPECT_EQ(::GetWindowLongW(window, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
            EXPECT_EQ(::SendMessageW(window, CB_GETCOUNT, 0, 0),
                      static_cast<LRESULT>(descriptor(*row.option).choices.size()));
            break;
        case ControlKind::RadioGroup: {
            // A radio group is a container whose children are its buttons, one per choice, in the
            // choices' order.
            const std::vector<HWND> buttons = childrenOf(window);
            ASSERT_EQ(buttons.size(), descriptor(*row.option).choices.size());
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                EXPECT_EQ(textOf(buttons[i]), wideText(descriptor(*row.option).choices[i]));
            }
            break;
        }
        case ControlKind::TrackBar:
            EXPECT_EQ(classOf(window), L"msctls_trackbar32");
            EXPECT_EQ(::SendMessageW(window, TBM_GETRANGEMIN, 0, 0), 0);
            EXPECT_EQ(::SendMessageW(window, TBM_GETRANGEMAX, 0, 0), kPositionMax);
            break;
        case ControlKind::FileList:
        case ControlKind::DirectoryList:
            EXPECT_EQ(classOf(window), L"ListBox");
            break;
        default:
            break;
        }
    }
    // The emulation mode's six choices in three columns of two.
    const std::vector<HWND> modes = childrenOf(control("rgEmuMode"));
    // Buttons 0 and 1 share a column, and 2 and 4 each sit further right, so the buttons fill
    // column by column.
    EXPECT_EQ(placeOf(modes[0]).left, placeOf(modes[1]).left);
    EXPECT_LT(placeOf(modes[1]).left, placeOf(modes[2]).left);
    EXPECT_LT(placeOf(modes[2]).left, placeOf(modes[4]).left);
}

TEST_F(WindowTest, ControlsShowTheLoadedSettingsAndTheirInterlocks) {
    open("[VideoSettings]\r\nVesaDetect=0\r\nFrameSkip=3\r\nVideoMode=2\r\n"
         "[ControlSettings]\r\nControllerType=2\r\nJoySensitivity=4\r\n"
         "[CommSettings]\r\nCommEnable=1\r\nCommPort=2\r\n");
    EXPECT_EQ(::SendMessageW(control("chVESADetection"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // MMX is absent from the file, so its box shows the value the launcher starts with.
    EXPECT_EQ(::SendMessageW(control("chMMX"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(control("tbFrameSkip"), TBM_GETPOS, 0, 0), 3);
    EXPECT_EQ(textOf(control("lblFrameSkip")), wideText(m_launcher->options().frameSkipLabel()));
    const std::vector<HWND> videoModes = childrenOf(control("rgVideoMode"));
    // VideoMode=2 checks the third button and clears the first.
    EXPECT_EQ(::SendMessageW(videoModes[2], BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(::SendMessageW(videoModes[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(::SendMessageW(control("cbJoySensitivity"), CB_GETCURSEL, 0, 0), 4);
    EXPECT_EQ(::SendMessageW(control("cbCommPort"), CB_GETCURSEL, 0, 0), 2);
    // Joystick: its sensitivity applies, the SNES port does not; link-up on: its port applies.
    EXPECT_TRUE(::IsWindowEnabled(control("cbJoySensitivity")));
    EXPECT_FALSE(::IsWindowEnabled(control("cbSNESPort")));
    EXPECT_TRUE(::IsWindowEnabled(control("cbCommPort")));
    EXPECT_TRUE(::IsWindowEnabled(childrenOf(control("rgClientServer"))[1]));
}

TEST_F(WindowTest, ClicksGoToTheOptionsAndTheirReactionsShow) {
    open("");
    // Link-up: off, then on by a click, with its port and role.
    ASSERT_FALSE(::IsWindowEnabled(control("cbCommPort")));
    ::SendMessageW(control("chEnableComms"), BM_CLICK, 0, 0);
    EXPECT_TRUE(m_launcher->options().checked(Id::chEnableComms));
    EXPECT_EQ(::SendMessageW(control("chEnableComms"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(::IsWindowEnabled(control("cbCommPort")));
    EXPECT_TRUE(::IsWindowEnabled(control("rgClientServer")));

    // The SNES pad among the controllers: its port applies.
    ::SendMessageW(childrenOf(control("rgController"))[kSnesPadController], BM_CLICK, 0, 0);
    EXPECT_EQ(m_launcher->options().value(Id::rgController), kSnesPadController);
    EXPECT_TRUE(::IsWindowEnabled(control("cbSNESPort")));
    EXPECT_FALSE(::IsWindowEnabled(control("cbJoySensitivity")));
    const std::vector<HWND> controllers = childrenOf(control("rgController"));
    // Choosing the SNES pad cleared the first controller's button.
    EXPECT_EQ(::SendMessageW(controllers[0], BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Border effects force palette effects and line-by-line video, and hold them.
    ::SendMessageW(control("chBorderRaster"), BM_CLICK, 0, 0);
    EXPECT_EQ(::SendMessageW(control("chPalRaster"), BM_GETCHECK, 0, 0), BST_CHECKED);
    // Palette effects stay checked and disabled while border effects force them.
    EXPECT_FALSE(::IsWindowEnabled(control("chPalRaster")));
    EXPECT_EQ(::SendMessageW(childrenOf(control("rgVideoMode"))[1], BM_GETCHECK, 0, 0),
              BST_CHECKED);

    // The track bar, moved by the user, and its label.
    ::SendMessageW(control("tbFrameSkip"), TBM_SETPOS, TRUE, 5);
    ::SendMessageW(m_window->handle(), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, 5),
                   reinterpret_cast<LPARAM>(control("tbFrameSkip")));
    EXPECT_EQ(m_launcher->options().value(Id::tbFrameSkip), 5);
    EXPECT_EQ(textOf(control("lblFrameSkip")), wideText(m_launcher->options().frameSkipLabel()));
}

TEST_F(WindowTest, TheFilterAndTheDirectoryListChangeTheFileList) {
    open("");
    const HWND files = control("fileListBox");
    // All three ROMs show before any filter applies.
    EXPECT_EQ(::SendMessageW(files, LB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(textOf(control("lblNumberOfRoms")), L"Number of Roms: 3");

    choose("cbFilter", 2); // Game Gear
    EXPECT_EQ(m_launcher->options().value(Id::cbFilter), 2);
    EXPECT_EQ(::SendMessageW(files, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(textOf(control("lblNumberOfRoms")), L"Number of Roms: 1");

    // The directory list: the ancestors, then "Homebrew" under the current directory.
    const HWND folders = control("directoryListBox");
    const auto count = static_cast<int>(::SendMessageW(folders, LB_GETCOUNT, 0, 0));
    const auto current = static_cast<int>(::SendMessageW(folders, LB_GETCURSEL, 0, 0));
    // Only one entry follows the current directory: Homebrew. The last index, count - 1, is
    // therefore Homebrew.
    ASSERT_EQ(count, current + 2);
    ::SendMessageW(folders, LB_SETCURSEL, count - 1, 0);
    ::SendMessageW(m_window->handle(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(folders), LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(folders));
    EXPECT_EQ(m_launcher->romDirectory(), m_roms + "\\Homebrew");
    // Homebrew holds no files.
    EXPECT_EQ(::SendMessageW(files, LB_GETCOUNT, 0, 0), 0);
    // The count stays the same because Homebrew moves from subdirectory to ancestor. Before:
    // current + 1 ancestors plus 1 subdirectory. After: current + 2 ancestors plus 0.
    EXPECT_EQ(::SendMessageW(folders, LB_GETCOUNT, 0, 0), count);
    EXPECT_TRUE(m_messages.shown.empty());

    // A directory gone since it was listed: the error box, and the lists stay.
    ::SendMessageW(folders, LB_SETCURSEL, current, 0);
    std::filesystem::rename(m_roms, m_roms + "-moved");
    ::SendMessageW(m_window->handle(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(folders), LBN_DBLCLK),
                   reinterpret_cast<LPARAM>(folders));
    // Restored before the checks, so the fixture's directory is back in place whatever they find.
    std::filesystem::rename(m_roms + "-moved", m_roms);
    EXPECT_EQ(m_messages.errors().size(), 1u);
    // The failed open leaves the launcher in Homebrew.
    EXPECT_EQ(m_launcher->romDirectory(), m_roms + "\\Homebrew");
}

TEST_F(WindowTest, LaunchingStartsTheSelectedRomAndExitOnLaunchEndsTheRun) {
    open("VemoxPath=C:\\Emu\\emu.exe\r\nExitOnLaunch=1\r\n");
    // Alex Kidd, Columns, Sonic: the double click on the third.
    doubleClickFile(2);
    ASSERT_EQ(m_platform.starts.size(), 1u);
    // The line is the emulator path, a space, the ROM's full path and -noenter.
    EXPECT_EQ(m_platform.starts[0].line.text,
              "C:\\Emu\\emu.exe " + m_roms + "\\Sonic The Hedgehog.sms -noenter");
    EXPECT_EQ(m_platform.starts[0].workingDirectory, m_roms);
    MSG quit;
    // ExitOnLaunch posted a quit to this thread. It is taken here, before click pumps the queue
    // and would remove it.
    EXPECT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));

    // The LAUNCH picture, clicked: the same start.
    click(control("btnLAUNCH"));
    ASSERT_EQ(m_platform.starts.size(), 2u);
    // The selection is still Sonic, so the picture click starts the same command line.
    EXPECT_EQ(m_platform.starts[1].line.text, m_platform.starts[0].line.text);
}

TEST_F(WindowTest, LaunchingWithoutARomOrAnEmulatorTellsWhy) {
    open("");
    // No emulator path is set yet, so the first click reports that.
    click(control("btnLAUNCH"));
    ::SendMessageW(control("fileListBox"), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The list's selection was cleared without a notification, so the launcher's selection is
    // cleared directly.
    m_launcher->files().select(-1);
    m_launcher->setEmuPath("C:\\Emu\\emu.exe");
    click(control("btnLAUNCH"));
    // The messages appear in the order of the two clicks: emulator first, then ROM.
    EXPECT_EQ(m_messages.messages(), (std::vector<std::string>{std::string(kNoEmulatorMessage),
                                                               std::string(kNoRomMessage)}));
    EXPECT_TRUE(m_platform.starts.empty());
}

TEST_F(WindowTest, TheLaunchHintShowsWhatAClickWouldDoWhenThePointerRestsOnLaunch) {
    open("VemoxPath=C:\\Emu\\emu.exe\r\n");
    ::ShowWindow(m_window->handle(), SW_SHOW);
    pumpMessages();
    // The hint's window waits for the pointer: none is made while the window draws itself.
    EXPECT_TRUE(tooltipWindows().empty());
    // The text of the first visible tooltip, or empty when none shows.
    const auto shownHint = [] {
        for (const HWND tip : tooltipWindows()) {
            if (::IsWindowVisible(tip)) {
                return textOf(tip);
            }
        }
        return std::wstring();
    };

    // Each time it shows, it says what a click would do then: no ROM yet, then the third.
    struct Case {
        int selected;
        std::string hint;
    };
    const std::vector<Case> cases{
        {-1, std::string(kNoRomMessage)},
        {2, "C:\\Emu\\emu.exe " + m_roms + "\\Sonic The Hedgehog.sms -noenter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hint);
        ::SendMessageW(control("fileListBox"), LB_SETCURSEL, static_cast<WPARAM>(c.selected), 0);
        m_launcher->files().select(c.selected);
        pointAt(control("btnLAUNCH"));
        // The hint appears only after the pointer rests, so the queue is pumped until it shows, up
        // to five seconds.
        EXPECT_TRUE(pumpUntil([&] { return !shownHint().empty(); }));
        EXPECT_EQ(shownHint(), windowText(c.hint));
        // Moving onto another control hides the hint before the next case.
        pointAt(control("fileListBox"));
        EXPECT_TRUE(pumpUntil([&] { return shownHint().empty(); }));
    }
    // Exactly one tooltip window, after two showings, means the hint window is made once and
    // reused.
    EXPECT_EQ(tooltipWindows().size(), 1u);
    // Showing the hint never starts the emulator.
    EXPECT_TRUE(m_platform.starts.empty());
}

TEST_F(WindowTest, TypedLettersMarkTheEntryTheyLeadTo) {
    open("");
    // The lists hold no strings: the system asks the window (WM_CHARTOITEM) what a letter marks.
    struct Case {
        const char* list;
        wchar_t letter;
        std::wstring marked;
    };
    const std::vector<Case> cases{
        {"fileListBox", L's', L"Sonic The Hedgehog.sms"},
        {"fileListBox", L'C', L"Columns.gg"},
        {"directoryListBox", L'h', L"Homebrew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const HWND list = control(c.list);
        // Typed slowly: each letter starts a new search.
        ::Sleep(1100);
        ::SendMessageW(list, WM_CHAR, c.letter, 0);
        // LB_GETCURSEL reports the entry the window's answer to WM_CHARTOITEM marked.
        const auto marked = static_cast<std::size_t>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
        if (std::string_view(c.list) == "fileListBox") {
            EXPECT_EQ(windowText(m_launcher->files().entry(marked)), c.marked);
            // Marking a file also moves the launcher's selection to it.
            EXPECT_EQ(m_launcher->files().selected(), static_cast<int>(marked));
        } else {
            // Marked, not opened.
            EXPECT_EQ(m_launcher->romDirectory(), m_roms);
            ::SendMessageW(m_window->handle(), WM_COMMAND,
                           MAKEWPARAM(::GetDlgCtrlID(list), LBN_DBLCLK),
                           reinterpret_cast<LPARAM>(list));
            // The double click then opens the marked entry, roms\Homebrew.
            EXPECT_EQ(windowText(m_launcher->romDirectory()),
                      windowText(m_roms) + L"\\" + c.marked);
        }
    }
}

TEST_F(WindowTest, TabFollowsTheTablesOrder) {
    open("");
    ::ShowWindow(m_window->handle(), SW_SHOW);
    ::SetFocus(control("fileListBox"));
    // From the file list: the video group's list, its two radio groups (one stop each, on the
    // checked button), the track bar, the first check box.
    const std::vector<HWND> expected{control("cbResMode"), childrenOf(control("rgVsync"))[0],
                                     childrenOf(control("rgVideoMode"))[0], control("tbFrameSkip"),
                                     control("chVESADetection")};
    for (const HWND next : expected) {
        // A hand-built key message addressed to the focused control. keyboardNavigation returns
        // true when it handled the key and moved the focus itself, without the message being
        // dispatched.
        MSG tab{::GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(m_window->keyboardNavigation(tab));
        EXPECT_EQ(::GetFocus(), next);
    }
}

TEST_F(WindowTest, EndingTheSessionSavesOnce) {
    open("[MiscSettings]\r\nMMX=0\r\n");
    const std::string file = m_dir.path() + "\\vodavav.ini";
    // TRUE lets the session end.
    EXPECT_EQ(::SendMessageW(m_window->handle(), WM_QUERYENDSESSION, 0, 0), TRUE);
    ::SendMessageW(m_window->handle(), WM_ENDSESSION, TRUE, 0);
    // The save keeps MMX=0 and writes whole sections, including [VideoSettings], which the file
    // did not have.
    EXPECT_NE(test::contentOf(file).find("MMX=0"), std::string::npos);
    EXPECT_NE(test::contentOf(file).find("[VideoSettings]"), std::string::npos);
    // Whatever happens after, the run has saved.
    test::writeFile(file, "after");
    m_window.reset();
    // Destroying the window did not overwrite the file, so the session's end was the only save.
    EXPECT_EQ(test::contentOf(file), "after");
}

TEST_F(WindowTest, ColoursFollowTheTable) {
    open("");
    // A memory DC compatible with the screen, to receive the colours each handler sets.
    const HDC dc = ::CreateCompatibleDC(nullptr);
    struct Case {
        std::string_view control;
        UINT message;
        bool painted; // false: the platform's own colours
        Rgb background;
    };
    const std::vector<Case> cases{
        {"chMMX", WM_CTLCOLORSTATIC, true, kWindowColour},
        {"lblNumberOfRoms", WM_CTLCOLORSTATIC, true, kWindowColour},
        {"fileListBox", WM_CTLCOLORLISTBOX, true, kListColour},
        {"cbFilter", WM_CTLCOLORLISTBOX, true, kListColour},
        {"driveComboBox", WM_CTLCOLOREDIT, true, kListColour},
        {"cbCommPort", WM_CTLCOLORLISTBOX, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control));
        ::SetTextColor(dc, RGB(1, 2, 3));
        ::SetBkColor(dc, RGB(4, 5, 6));
        ::SendMessageW(m_window->handle(), c.message, reinterpret_cast<WPARAM>(dc),
                       reinterpret_cast<LPARAM>(control(c.control)));
        if (c.painted) {
            // Painted controls get white text on the table's background.
            EXPECT_EQ(::GetTextColor(dc), RGB(255, 255, 255));
            EXPECT_EQ(::GetBkColor(dc),
                      RGB(c.background.red, c.background.green, c.background.blue));
        } else {
            // For an unpainted control, the test expects the preset text colour replaced by the
            // system's window text colour.
            EXPECT_EQ(::GetTextColor(dc), ::GetSysColor(COLOR_WINDOWTEXT));
        }
    }
    ::DeleteDC(dc);
}

} // namespace
} // namespace vodavav::win32
