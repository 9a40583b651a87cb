// The Windows platform layer on the real system calls, under Wine: the program's path, short
// paths, starting a program, names beyond the ANSI code page, the directory read, the drives and
// the settings file.
#include "filelist.h"
#include "launcher.h"
#include "settings.h"
#include "systemplatform.h"
#include "tempdir.h"
#include "wintext.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vodavav {
namespace {

using test::TempDir;
using Texts = std::vector<std::string>;

// Files and directories made through the W functions, so that any UTF-8 name is made exactly.
void makeFile(const std::string& path, std::string_view content = {}) {
    // CREATE_ALWAYS truncates any file already at the path, and sharing mode 0 keeps other handles
    // out until it is closed, so the file holds exactly `content` afterwards.
    const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // An ASSERT in a void helper returns only from the helper: the calling test goes on, so later
    // steps may fail on the missing file too.
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
}

void makeDirectory(const std::string& path) {
    // CreateDirectoryW fails when the directory already exists or its parent does not, so callers
    // make each level in turn, parents first.
    ASSERT_TRUE(::CreateDirectoryW(widePath(path).c_str(), nullptr)) << path;
}

std::optional<std::string> contentOf(const std::string& path) {
    // Any failure to open, a missing file included, gives nullopt, which stays distinct from an
    // existing empty file's "".
    const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string content;
    char buffer[4096];
    DWORD got = 0;
    // ReadFile succeeds with zero bytes at the end of the file; a failed read also ends the loop,
    // keeping what was read before it.
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        content.append(buffer, got);
    }
    ::CloseHandle(file);
    return content;
}

bool exists(const std::string& path) {
    // True for directories as well as files; any failure of the call counts as absent.
    return ::GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void setAttributes(const std::string& path, DWORD attributes) {
    // Sets the whole attribute set rather than adding a bit; tests that make a file read-only set
    // FILE_ATTRIBUTE_NORMAL again at their end, since a read-only file refuses deletion.
    ASSERT_TRUE(::SetFileAttributesW(widePath(path).c_str(), attributes)) << path;
}

// The long form of a path, as the system spells every part of it.
std::string longForm(const std::string& path) {
    // 32768 wide characters holds the longest path the system allows. On failure, a missing path
    // included, n is 0 and the result is empty.
    std::wstring buffer(32768, L'\0');
    const DWORD n = ::GetLongPathNameW(widePath(path).c_str(), buffer.data(), 32768);
    buffer.resize(n);
    return utf8Path(buffer);
}

// What the probe recorded: every value of each key, in order.
using ProbeLog = std::map<std::string, Texts>;

// The value's byte count decides where it ends, so values may hold blanks, colons or newlines;
// only the key is cut at the first blank. E.g. "arg 3:a b\n": blank at 3, colon at 5, length 3,
// value "a b", next record at 5+2+3 = 10.
ProbeLog parseLog(const std::string& text) {
    ProbeLog log;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t blank = text.find(' ', pos);
        const std::size_t colon = text.find(':', blank);
        const std::size_t length = std::stoul(text.substr(blank + 1, colon - blank - 1));
        log[text.substr(pos, blank - pos)].push_back(text.substr(colon + 1, length));
        // Past the colon, the value's bytes and the newline that ends each record.
        pos = colon + 2 + length;
    }
    return log;
}

class Probe {
public:
    // Each Probe writes its log into its own new directory, so a log left by an earlier start is
    // never taken for this one; the variable tells a probe started afterwards where to write.
    Probe() {
        m_log = m_dir / "probe.log";
        ::SetEnvironmentVariableW(L"VODAVAV_PROBE_LOG", widePath(m_log).c_str());
    }
    // Passing nullptr removes the variable rather than restoring an earlier value, which matters
    // when probes nest.
    ~Probe() { ::SetEnvironmentVariableW(L"VODAVAV_PROBE_LOG", nullptr); }

    // A copy of the probe under the path given. The build names it by its Unix path, which is
    // on drive Z: here.
    static void copyTo(const std::string& path) {
        const std::wstring probe = L"Z:" + wideText(VODAVAV_PROBE);
        // FALSE lets the copy replace a file already at the destination.
        ASSERT_TRUE(::CopyFileW(probe.c_str(), widePath(path).c_str(), FALSE)) << path;
    }

    // The deadline only guards against a probe that never ran.
    std::optional<ProbeLog> waitForLog() const {
        // The probe moves a whole log into place, so polling every 20 ms for the file to appear is
        // enough; there is no need to wait for its size to settle.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!exists(m_log)) {
            if (std::chrono::steady_clock::now() > deadline) {
                return std::nullopt;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A log that exists but cannot be opened parses as empty, so the caller's at() on a key
        // would throw.
        return parseLog(contentOf(m_log).value_or(""));
    }

private:
    TempDir m_dir;
    std::string m_log;
};

// The text joins the pieces with one blank each and quotes nothing, e.g. {"EMU.EXE", "GAME.SMS"}
// gives "EMU.EXE GAME.SMS"; the start tests show what the platform quotes itself.
CommandLine commandLine(const Texts& pieces) {
    CommandLine line{pieces, {}};
    for (const std::string& piece : pieces) {
        line.text += (line.text.empty() ? "" : " ") + piece;
    }
    return line;
}

TEST(WindowsSettingsFile, NamedAfterTheWholeProgramPath) {
    // The cases show the whole path cut at its first dot, not the file name's: "V1.5" gives
    // "C:\GAMES\V1.ini". With no dot, the name is dropped and ".ini" follows the last separator of
    // either kind.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"C:\\GAMES\\VODAVAV.EXE", "C:\\GAMES\\VODAVAV.ini"},
        {"C:\\GAMES\\V1.5\\VODAVAV.EXE", "C:\\GAMES\\V1.ini"},
        {"C:\\GAMES\\VODAVAV", "C:\\GAMES\\.ini"},
        {"C:/GAMES/VODAVAV", "C:/GAMES/.ini"},
    };
    for (const auto& [program, expected] : cases) {
        EXPECT_EQ(settingsFileName(program), expected) << program;
    }
    const std::string self = makeSystemPlatform()->programPath();
    EXPECT_TRUE(self.ends_with("\\windows_platform_tests.exe")) << self;
    EXPECT_TRUE(exists(self)) << self;
}

TEST(WindowsShortPath, LongNamesGiveTheirShortFormOtherPathsStay) {
    TempDir dir;
    makeDirectory(dir / "long dir name");
    const std::string sonic = dir / "long dir name\\Sonic The Hedgehog.sms";
    makeFile(sonic);
    makeFile(dir / "GAME.SMS");
    const std::unique_ptr<Platform> platform = makeSystemPlatform();

    const std::string shortSonic = platform->shortForm(sonic);
    // These are the short names this system gives the two long names; the test expects exactly
    // these spellings.
    EXPECT_TRUE(shortSonic.ends_with("\\LONG~K3F\\SONI~AQK.SMS")) << shortSonic;
    // The short form must lead to the same file, compared through the spelling the system gives
    // each.
    EXPECT_EQ(longForm(shortSonic), longForm(sonic));
    // A name already in 8.3 form keeps its spelling; only the directory part is shortened.
    EXPECT_EQ(platform->shortForm(dir / "GAME.SMS"),
              platform->shortForm(dir.path()) + "\\GAME.SMS");
    // A path that does not exist comes back as given.
    EXPECT_EQ(platform->shortForm(dir / "nowhere\\Long Name.sms"), dir / "nowhere\\Long Name.sms");

    // Thirty folders of eight-letter short names make a short form past 254 characters: the
    // long path stays.
    std::string deep = dir.path();
    for (int i = 0; i < 30; ++i) {
        deep += "\\long name " + std::to_string(i);
        makeDirectory(deep);
    }
    deep += "\\Sonic The Hedgehog.sms";
    makeFile(deep);
    EXPECT_EQ(platform->shortForm(deep), deep);
    // Cutting before folder 20 keeps twenty folders, about 180 characters of short names against
    // 270 for thirty, so this short form fits and differs from the long path.
    const std::string shallower = deep.substr(0, deep.find("\\long name 20")) + "\\X.SMS";
    makeFile(shallower);
    EXPECT_NE(platform->shortForm(shallower), shallower);
}

class WindowsStart : public ::testing::Test {
protected:
    TempDir dir;
    Probe probe;
    // Members are built in order: the Probe sets the log variable before any test body starts a
    // program.
    const std::unique_ptr<Platform> platform = makeSystemPlatform();
};

// "C:\Program Files\Emu\emu.exe" unquoted would be searched piece by piece, "C:\Program.exe"
// first; the program named is started, and reads every piece as one argument.
TEST_F(WindowsStart, PathWithBlanksStartsThatProgram) {
    makeDirectory(dir / "Program Files");
    makeDirectory(dir / "Program Files\\Emu");
    const std::string emulator = dir / "Program Files\\Emu\\emu.exe";
    Probe::copyTo(emulator);
    // A decoy probe: had the unquoted path been searched, this one would run and log its own path
    // as "program".
    Probe::copyTo(dir / "Program.exe");
    makeDirectory(dir / "roms");

    const StartResult result =
        platform->start(commandLine({emulator, "C:\\ROMS\\GAME.SMS", "-res", "1"}), dir / "roms");
    ASSERT_TRUE(result.started) << result.reason;
    const std::optional<ProbeLog> log = probe.waitForLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->at("program"), Texts{emulator});
    // Only the piece with blanks gained quotes; the others stay as given.
    EXPECT_EQ(log->at("cmdline"), Texts{"\"" + emulator + "\" C:\\ROMS\\GAME.SMS -res 1"});
    EXPECT_EQ(log->at("arg"), (Texts{emulator, "C:\\ROMS\\GAME.SMS", "-res", "1"}));
    // The working directory may come back in another spelling, so both sides go through longForm.
    EXPECT_EQ(longForm(log->at("cwd").front()), longForm(dir / "roms"));
}

TEST_F(WindowsStart, CommandLineIsTheTextAsBuiltWhenNothingNeedsQuotes) {
    const std::string emulator = dir / "EMU.EXE";
    Probe::copyTo(emulator);
    const CommandLine line =
        commandLine({emulator, "Z:\\ROMS\\LONG~K3F\\SONI~AQK.SMS", "-noenter"});
    ASSERT_TRUE(platform->start(line, dir.path()).started);
    const std::optional<ProbeLog> log = probe.waitForLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(log->at("cmdline"), Texts{line.text});
}

TEST_F(WindowsStart, BareNameIsLookedUpAsTheSystemDoes) {
    Probe::copyTo(dir / "vemoxprobe.exe");
    wchar_t old[32768];
    // n excludes the terminator, so std::wstring(old, n) is the variable's text exactly.
    const DWORD n = ::GetEnvironmentVariableW(L"PATH", old, 32768);
    ::SetEnvironmentVariableW(L"PATH",
                              (widePath(dir.path()) + L";" + std::wstring(old, n)).c_str());
    // PATH is restored right after the start and before any assertion, since a failed ASSERT would
    // return and leave it changed.
    const StartResult result = platform->start(commandLine({"vemoxprobe", "GAME.SMS"}), {});
    ::SetEnvironmentVariableW(L"PATH", std::wstring(old, n).c_str());
    ASSERT_TRUE(result.started) << result.reason;
    const std::optional<ProbeLog> log = probe.waitForLog();
    ASSERT_TRUE(log);
    EXPECT_EQ(longForm(log->at("program").front()), longForm(dir / "vemoxprobe.exe"));
}

TEST_F(WindowsStart, FailuresAreReportedWithTheSystemsMessage) {
    Probe::copyTo(dir / "EMU.EXE");
    struct Case {
        const char* what;
        std::string program;
        std::string directory;
        bool directoryFailed;
    };
    // Only the working directory that is gone should set workingDirectoryFailed; the other three
    // fail on the program.
    const Case cases[] = {
        {"no such program", dir / "nowhere\\emu.exe", dir.path(), false},
        {"a directory", dir.path(), dir.path(), false},
        {"a bare name found nowhere", "no-such-vemox-program", dir.path(), false},
        {"a working directory that is gone", dir / "EMU.EXE", dir / "gone", true},
    };
    for (const Case& c : cases) {
        const StartResult result =
            platform->start(commandLine({c.program, "GAME.SMS"}), c.directory);
        EXPECT_FALSE(result.started) << c.what;
        EXPECT_FALSE(result.reason.empty()) << c.what;
        EXPECT_EQ(result.workingDirectoryFailed, c.directoryFailed) << c.what;
    }
}

// Names outside the ANSI code page and past MAX_PATH are listed, selected and launched exactly.
TEST_F(WindowsStart, NamesBeyondTheAnsiCodePageListSelectAndLaunch) {
    const std::string emulator = dir / "EMU.EXE";
    Probe::copyTo(emulator);
    const std::string roms = dir / "roms";
    makeDirectory(roms);
    // The last name has 246 + 4 = 250 characters, so joined to the directory it passes MAX_PATH.
    const Texts names{"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.sms", "\xC3\xA9.gg",
                      std::string(246, 'n') + ".sms"};
    for (const std::string& name : names) {
        makeFile(roms + "\\" + name);
    }
    Launcher launcher(roms);
    launcher.setEmuPath(emulator);
    // This order matches UTF-8 byte order: 'n' is below 0xC3, which is below 0xE6.
    ASSERT_EQ(launcher.files().entries(), (Texts{names[2], names[1], names[0]}));
    for (int i = 0; i < 3; ++i) {
        // A fresh Probe per run points the variable at a new log; its destructor removes the
        // variable, so the fixture's probe gets no log here.
        Probe run;
        launcher.files().select(i);
        const auto prepared = launcher.preparedLaunch(*platform);
        ASSERT_TRUE(std::holds_alternative<CommandLine>(prepared));
        const CommandLine& line = std::get<CommandLine>(prepared);
        ASSERT_TRUE(platform->start(line, roms).started);
        const std::optional<ProbeLog> log = run.waitForLog();
        ASSERT_TRUE(log);
        // Argument 0 is the program, so 1 is the ROM.
        const std::string& rom = log->at("arg").at(1);
        EXPECT_EQ(rom, line.arguments[1]);
        // The argument may be a short form, so it is compared to the listed entry through
        // longForm.
        EXPECT_EQ(longForm(rom), longForm(roms + "\\" + launcher.files().entries()[i]));
    }
}

TEST(WindowsDirectoryRead, AttributesDecideWhatIsListed) {
    TempDir dir;
    for (const char* name : {"a.sms", "RO.SMS", "hidden.sms", "sys.sms", "b.gg"}) {
        makeFile(dir / name);
    }
    setAttributes(dir / "RO.SMS", FILE_ATTRIBUTE_READONLY);
    setAttributes(dir / "hidden.sms", FILE_ATTRIBUTE_HIDDEN);
    setAttributes(dir / "sys.sms", FILE_ATTRIBUTE_SYSTEM);
    for (const char* name : {"Games", "sub.sms", "hiddendir"}) {
        makeDirectory(dir / name);
    }
    setAttributes(dir / "hiddendir", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY);

    FileList list;
    list.setMask("*.SMS");
    list.setDirectory(dir.path());
    // Matching ignores letter case; read-only files are listed, hidden and system ones are not,
    // and "b.gg" fails the mask.
    EXPECT_EQ(list.entries(), (Texts{"a.sms", "RO.SMS"}));
    Texts subdirectories;
    for (std::size_t i = 0; i < list.subdirectoryCount(); ++i) {
        subdirectories.emplace_back(list.subdirectory(i));
    }
    // Directories are listed whatever the mask ("Games" does not match it, and "sub.sms" is not
    // taken as a file); the hidden one is left out.
    EXPECT_EQ(subdirectories, (Texts{"Games", "sub.sms"}));
    list.select(0);
    EXPECT_EQ(list.fullPath(), dir / "a.sms");
    // Read-only is cleared so the file can be deleted with the directory.
    setAttributes(dir / "RO.SMS", FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsDirectoryRead, DriveRootGivesOneBackslash) {
    const std::string file = "C:\\vodavav-root-test.sms";
    makeFile(file);
    FileList list;
    // The mask matches only this file, which sits outside any TempDir and so is deleted by hand at
    // the end.
    list.setMask("vodavav-root-*.sms");
    list.setDirectory("C:\\");
    list.select(0);
    // The root already ends in a backslash, so no second one may be added before the name.
    EXPECT_EQ(list.fullPath(), file);
    ::DeleteFileW(wideText(file).c_str());
}

TEST(WindowsDrives, EveryDriveAsTheDriveBoxShowsIt) {
    const std::vector<Volume> volumes = makeSystemPlatform()->volumes();
    // The window's platform asks ahead, on a thread, for the same answer, and asks again later.
    const std::unique_ptr<Platform> window = makeWindowPlatform();
    EXPECT_EQ(window->volumes(), volumes);
    EXPECT_EQ(window->volumes(), volumes);
    std::map<std::string, std::string> shown;
    for (const Volume& v : volumes) {
        shown[v.root] = v.shown;
    }
    ASSERT_TRUE(shown.contains("C:\\"));
    ASSERT_TRUE(shown.contains("Z:\\"));
    for (const auto& [root, text] : shown) {
        const std::string letter(1, static_cast<char>(std::tolower(root[0])));
        // E.g. root "C:\" gives letter "c", so the box shows "c:" or "c: [" and a label, then "]".
        EXPECT_TRUE(text == letter + ":" ||
                    (text.starts_with(letter + ": [") && text.ends_with("]")))
            << text;
    }
}

TEST(WindowsDrives, DriveThatCannotBeReadKeepsTheLists) {
    TempDir dir;
    makeFile(dir / "GAME.SMS");
    Launcher launcher(dir.path());
    launcher.files().select(0);
    // The test run's prefix maps Q: to a directory that does not exist: a drive without its
    // medium.
    EXPECT_THROW(launcher.directoryChange("Q:\\"), DirectoryError);
    // The failed change leaves the directory, the list and its selection as they were.
    EXPECT_EQ(launcher.romDirectory(), dir.path());
    EXPECT_EQ(launcher.files().entries(), Texts{"GAME.SMS"});
    EXPECT_EQ(launcher.files().selected(), 0);
}

class WindowsSettingsSave : public ::testing::Test {
protected:
    TempDir dir;
    // Declaration order is initialization order: `file` and `launcher` both use `dir`, which must
    // come first.
    std::string file = dir / "VODAVAV.ini";
    Launcher launcher{dir.path()};

    Texts filesInDirectory() const {
        FileList list;
        list.setMask("*");
        list.setDirectory(dir.path());
        return list.entries();
    }
};

TEST_F(WindowsSettingsSave, NewFileIsWrittenWithCrlf) {
    Settings(file).save(launcher);
    const std::string content = contentOf(file).value_or("");
    ASSERT_FALSE(content.empty());
    for (std::size_t i = 0; i < content.size(); ++i) {
        if (content[i] == '\n') {
            // Every LF must follow a CR; the test stops at the first bare one.
            ASSERT_TRUE(i > 0 && content[i - 1] == '\r') << "a bare LF at " << i;
        }
    }
}

TEST_F(WindowsSettingsSave, ReadOnlyAttributeRefusesTheSave) {
    makeFile(file, "[DezovESettings]\r\nVemoxPath=C:\\OLD.EXE\r\n");
    setAttributes(file, FILE_ATTRIBUTE_READONLY);
    launcher.setEmuPath("C:\\NEW.EXE");
    try {
        Settings(file).save(launcher);
        ADD_FAILURE() << "the save went through";
    } catch (const SettingsWriteError& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + file);
    }
    // The refused save leaves the old bytes in place and no other file beside it.
    EXPECT_EQ(contentOf(file), "[DezovESettings]\r\nVemoxPath=C:\\OLD.EXE\r\n");
    EXPECT_EQ(filesInDirectory(), Texts{"VODAVAV.ini"});
    setAttributes(file, FILE_ATTRIBUTE_NORMAL);
}

TEST_F(WindowsSettingsSave, ReplaceKeepsTheFilesLooksAndLeavesNothingBehind) {
    makeFile(file, "[DezovESettings]\nVemoxPath=C:\\OLD.EXE\n");
    setAttributes(file, FILE_ATTRIBUTE_HIDDEN);
    launcher.setEmuPath("C:\\NEW.EXE");
    Settings(file).save(launcher);
    const std::string content = contentOf(file).value_or("");
    // The old file's LF-only line ends are kept, and starts_with allows for more keys after the
    // one that changed.
    EXPECT_TRUE(content.starts_with("[DezovESettings]\nVemoxPath=C:\\NEW.EXE\n")) << content;
    EXPECT_NE(::GetFileAttributesW(widePath(file).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0U);
    // The hidden attribute is cleared before listing, since the listing leaves hidden files out
    // and would then see nothing.
    setAttributes(file, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(filesInDirectory(), Texts{"VODAVAV.ini"});
}

} // namespace
} // namespace vodavav
