/*
 * Tests the built vodavav-launch program by running it as a separate process and checking four
 * things: its exit status, its standard output, its standard error, and that the settings file is
 * left unchanged. launch forks a child, sends the child's two output streams into files of their
 * own, changes into the given folder and execs the program. The parent waits for the child and
 * reads both files back. The case tables write a settings file and ROM files into a fresh TempDir,
 * and at replaces every '@' in those texts and in the expected results with that folder's path.
 * Further tests cover settings found beside a copy of the program, the settings-path choice made
 * as the user nobody, refused command lines, help and version.
 */
#include "tempdir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vodavav::test::asNobody;
using vodavav::test::contentOf;
using vodavav::test::TempDir;

namespace {

// Every "@" becomes the directory's path.
std::string at(std::string_view text, const std::string& dir) {
    // Builds the result one char at a time, so text without '@' comes back unchanged and dir is
    // inserted whole at each '@': "@/roms" with dir "/tmp/t" gives "/tmp/t/roms".
    std::string out;
    for (char c : text) {
        if (c == '@') {
            out += dir;
        } else {
            out += c;
        }
    }
    return out;
}

// What one run gave: its exit code and everything it wrote to each stream.
struct Outcome {
    // Stays -1 when the child did not exit normally, for instance when a signal ended it. 126 and
    // 127 come from the child's own setup or exec failing.
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program in cwd with its standard output and error caught in files of their own.
Outcome launch(const std::vector<std::string>& args, const std::string& cwd,
               const std::string& program = VODAVAV_LAUNCH) {
    // Holds the two capture files and lives until launch returns, which is after both files have
    // been read back.
    const TempDir caught;
    const std::string outFile = caught / "out";
    const std::string errFile = caught / "err";
    // argv is built before fork, so the child only opens, redirects, changes directory and execs.
    // The pointers refer into program and args, which outlive the exec, and execv needs the
    // closing null entry.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        // O_TRUNC with mode 0600 gives each run empty capture files of its own.
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A failed open, redirection or chdir ends the child with 126 and a failed execv with 127,
        // so the status tells which stage failed. _exit skips the atexit handlers and stdio
        // buffers that fork copied from the test process.
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
            ::chdir(cwd.c_str()) != 0) {
            ::_exit(126);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    Outcome r;
    int status = 0;
    ::waitpid(child, &status, 0);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = contentOf(outFile);
    r.err = contentOf(errFile);
    return r;
}

// The settings file's bytes and time, to show that a run never wrote it.
struct Stamp {
    bool exists = false;
    std::string bytes;
    fs::file_time_type time{};
    // The defaulted comparison needs all three fields to match, so a rewrite with the same bytes
    // still shows through its new write time. Two absent files compare equal.
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const std::string& file) {
    Stamp s;
    // exists is asked with an error code, so a path it cannot check reads as absent instead of
    // throwing. last_write_time is only asked once the file is known to exist.
    std::error_code ec;
    s.exists = fs::exists(file, ec);
    if (s.exists) {
        s.bytes = contentOf(file);
        s.time = fs::last_write_time(file);
    }
    return s;
}

// One run of vodavav-launch: status, out and err are the expected results, and every '@' in
// settings, args, out and err stands for the case's folder.
struct Case {
    const char* what;
    std::optional<std::string_view> settings; // none: no settings file
    std::vector<std::string_view> roms;       // files made in @/roms
    std::vector<std::string_view> args;       // after --settings @/s.ini
    int status;
    std::string_view out;
    std::string_view err;
};

TEST(VodavavLaunch, PrintsOrStartsTheCommandLineOfTheStoredSettings) {
    // A few cases traced: the first prints VemoxPath, then the ROM made absolute against the
    // working folder, then -noenter. "roms/./x/../game.bin" comes out as @/roms/game.bin although
    // no x folder is made. A missing VemoxPath ends with status 1 and nothing on standard output.
    const Case cases[] = {
        {"defaults under All Roms",
         "[DezovESettings]\nVemoxPath=/opt/vemox/vemox\n",
         {"Sonic.sms", "Other.gg"},
         {"--dry-run", "roms/Sonic.sms"},
         0,
         "/opt/vemox/vemox @/roms/Sonic.sms -noenter\n",
         ""},
        {"stored options in the switches' order",
         "[VideoSettings]\nResolution=2\nFrameSkip=3\nVideoCache=0\n[ControlSettings]\n"
         "ControllerType=2\nJoySensitivity=4\n[MiscSettings]\nSkipStartUp=1\nJapanese=1\n"
         "[CommSettings]\nCommEnable=1\nClientServer=1\nCommPort=1\n[DezovESettings]\n"
         "VemoxPath=/emu\n",
         {"Sonic.sms"},
         {"--dry-run", "roms/Sonic.sms"},
         0,
         "/emu @/roms/Sonic.sms -res 2 -nocache -frame 3 -joy -joysens 5 -jap -client -com 2\n",
         ""},
        // The video mode forced by the border effects is then read from the file (absent: 0).
        {"interlocks run at load, later keys override them",
         "[VideoSettings]\nBorderRaster=1\nVSyncMode=2\n[MiscSettings]\nPSGGraph=1\n["
         "DezovESettings]\n"
         "VemoxPath=/emu\n",
         {"Sonic.sms"},
         {"roms/Sonic.sms", "--dry-run"},
         0,
         "/emu @/roms/Sonic.sms -nocache -palraster -border -truevsync -noenter -psggraph\n",
         ""},
        {"single-system filter hands over the on-disk name",
         "[DezovESettings]\nVemoxPath=/emu\nRomFilter=1\n",
         {"SONIC.SMS"},
         {"--dry-run", "@/roms/SONIC.SMS"},
         0,
         "/emu @/roms/SONIC.SMS -noenter\n",
         ""},
        {"names that differ in case alone each launch themselves",
         "[DezovESettings]\nVemoxPath=/emu\nRomFilter=1\n",
         {"Sonic.SMS", "Sonic.sms"},
         {"--dry-run", "roms/Sonic.SMS"},
         0,
         "/emu @/roms/Sonic.SMS -noenter\n",
         ""},
        {"a ROM the filter does not list goes by its own path",
         "[DezovESettings]\nVemoxPath=/emu\nRomFilter=2\n",
         {"Sonic.sms"},
         {"--dry-run", "roms/Sonic.sms"},
         0,
         "/emu @/roms/Sonic.sms -noenter\n",
         ""},
        {"another extension under All Roms",
         "[DezovESettings]\nVemoxPath=/emu\n",
         {"game.bin"},
         {"--dry-run", "roms/./x/../game.bin"},
         0,
         "/emu @/roms/game.bin -noenter\n",
         ""},
        {"quoted emulator path in a CRLF file",
         "[DezovESettings]\r\nVemoxPath=\"/opt/my emu/vemox\"\r\n",
         {"My Game.sms"},
         {"--dry-run", "roms/My Game.sms"},
         0,
         "/opt/my emu/vemox @/roms/My Game.sms -noenter\n",
         ""},
        {"stored directory that is gone is reported, the launch goes on",
         "[DezovESettings]\nVemoxPath=/emu\nRomDirectory=@/gone\n",
         {"Sonic.sms"},
         {"--dry-run", "roms/Sonic.sms"},
         0,
         "/emu @/roms/Sonic.sms -noenter\n",
         "vodavav-launch: Unable to enter the directory @/gone: No such file or directory.\n"},
        {"started emulator",
         "[DezovESettings]\nVemoxPath=/bin/true\n",
         {"Sonic.sms"},
         {"roms/Sonic.sms"},
         0,
         "",
         ""},
        {"no emulator path",
         "[VideoSettings]\nFrameSkip=2\n",
         {"Sonic.sms"},
         {"--dry-run", "roms/Sonic.sms"},
         1,
         "",
         "vodavav-launch: Please set the path for Vemox !!!\n"},
        {"no settings file, a ROM the list does not hold",
         std::nullopt,
         {"game.bin"},
         {"roms/game.bin"},
         1,
         "",
         "vodavav-launch: the settings file @/s.ini was not found. The default settings are "
         "used.\nvodavav-launch: Please set the path for Vemox !!!\n"},
        {"failed start",
         "[DezovESettings]\nVemoxPath=/nonexistent/vemox\nExitOnLaunch=1\n",
         {"Sonic.sms"},
         {"roms/Sonic.sms"},
         1,
         "",
         "vodavav-launch: Unable to start /nonexistent/vemox: No such file or directory\n"},
        {"missing ROM",
         "[DezovESettings]\nVemoxPath=/emu\n",
         {},
         {"--dry-run", "roms/none.sms"},
         1,
         "",
         "vodavav-launch: the ROM file roms/none.sms does not exist.\n"},
        {"a directory is no ROM",
         "[DezovESettings]\nVemoxPath=/emu\n",
         {},
         {"--dry-run", "roms"},
         1,
         "",
         "vodavav-launch: roms is not a ROM file.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case, so the ROMs and settings of one case never reach the next.
        const TempDir dir;
        dir.dir("roms");
        for (std::string_view rom : c.roms) {
            dir.file("roms/" + std::string(rom), "rom");
        }
        // The settings path is passed even when the case writes no file, so the not-found message
        // names @/s.ini.
        const std::string settings = dir / "s.ini";
        if (c.settings) {
            dir.file("s.ini", at(*c.settings, dir.path()));
        }
        // Taken before the run, so the comparison afterwards catches any write, creation or
        // deletion of the settings file.
        const Stamp before = stampOf(settings);
        std::vector<std::string> args{"--settings", settings};
        for (std::string_view a : c.args) {
            args.push_back(at(a, dir.path()));
        }
        // The case's folder is the working directory, so relative ROM arguments such as
        // roms/Sonic.sms resolve inside it.
        const Outcome r = launch(args, dir.path());
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, at(c.out, dir.path()));
        EXPECT_EQ(r.err, at(c.err, dir.path()));
        EXPECT_TRUE(stampOf(settings) == before) << "the settings file was written";
    }
}

TEST(VodavavLaunch, ReadsTheSettingsOfTheVodavavProgramBesideIt) {
    const TempDir dir;
    // The program beside it is <dir>/bin.d/vodavav: cut at the first ".", that is <dir>/bin.ini.
    dir.dir("bin.d");
    // A copy rather than the built program, so the settings file it looks for beside itself lies
    // in this temporary folder.
    const std::string copy = dir / "bin.d/vodavav-launch";
    fs::copy_file(VODAVAV_LAUNCH, copy);
    dir.file("bin.ini", "[DezovESettings]\nVemoxPath=/emu/beside\n");
    dir.file("Sonic.sms");
    const Stamp before = stampOf(dir / "bin.ini");
    const Outcome r = launch({"--dry-run", "Sonic.sms"}, dir.path(), copy);
    EXPECT_EQ(r.status, 0) << r.err;
    // Sonic.sms, given relative to the working folder, is printed as an absolute path.
    EXPECT_EQ(r.out, "/emu/beside " + (dir / "Sonic.sms") + " -noenter\n");
    EXPECT_TRUE(stampOf(dir / "bin.ini") == before);
}

// Where the settings live, asked of the program as a player other than the folder's owner: the
// window beside it uses the same file.
TEST(VodavavLaunch, SettingsPathIsBesideTheProgramWhereThePlayerCanSaveElseTheirOwn) {
    // What sits at bin/.ini: nothing, a plain file with one of two modes, or a symlink to a
    // writable file in another folder.
    enum class Beside { None, Writable, ReadOnly, LinkToWritable };
    struct Case {
        const char* what;
        bool folderWritable;
        Beside file;
        std::optional<std::string_view> configHome; // none: XDG_CONFIG_HOME is not set
        std::string_view expected;
    };
    const Case cases[] = {
        {"a writable file beside the program", true, Beside::Writable, "@/xdg", "@/bin/.ini"},
        {"a writable folder without a file", true, Beside::None, "@/xdg", "@/bin/.ini"},
        {"a read-only file in a writable folder", true, Beside::ReadOnly, "@/xdg", "@/bin/.ini"},
        {"a read-only folder without a file", false, Beside::None, "@/xdg",
         "@/xdg/vodavav/vodavav.ini"},
        // The save puts a new file in its place, which the folder refuses.
        {"a read-only folder with a writable file", false, Beside::Writable, "@/xdg",
         "@/xdg/vodavav/vodavav.ini"},
        {"a read-only folder with a link to a writable file", false, Beside::LinkToWritable,
         "@/xdg", "@/bin/.ini"},
        {"a read-only folder with a read-only file", false, Beside::ReadOnly, "@/xdg",
         "@/xdg/vodavav/vodavav.ini"},
        {"no XDG variable set", false, Beside::None, std::nullopt,
         "@/home/.config/vodavav/vodavav.ini"},
        {"an XDG variable that is not an absolute path", false, Beside::None, "xdg",
         "@/home/.config/vodavav/vodavav.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TempDir dir;
        dir.dir("bin");
        const std::string copy = dir / "bin/vodavav-launch";
        fs::copy_file(VODAVAV_LAUNCH, copy);
        ::chmod(dir.dir("home").c_str(), 0777);
        ::chmod(dir.dir("mine").c_str(), 0777);
        // home and mine were opened to all above, so nobody can write its own settings and the
        // link target there. The files are created while bin is still writable; its mode is set
        // only after this switch, since a 0555 folder refuses new entries.
        switch (c.file) {
        case Beside::None:
            break;
        case Beside::Writable:
            ::chmod(dir.file("bin/.ini").c_str(), 0666);
            break;
        case Beside::ReadOnly:
            ::chmod(dir.file("bin/.ini").c_str(), 0444);
            break;
        case Beside::LinkToWritable:
            ::chmod(dir.file("mine/vodavav.ini").c_str(), 0666);
            fs::create_symlink(dir / "mine/vodavav.ini", dir / "bin/.ini");
            break;
        }
        ::chmod((dir / "bin").c_str(), c.folderWritable ? 0777 : 0555);
        // asNobody runs the block as the user nobody, so the folder and file modes apply, and
        // returns none when it cannot switch users. HOME and XDG_CONFIG_HOME are set inside the
        // block so the launched program inherits them.
        const std::optional<std::string> printed = asNobody([&] {
            ::setenv("HOME", (dir / "home").c_str(), 1);
            if (c.configHome) {
                ::setenv("XDG_CONFIG_HOME", at(*c.configHome, dir.path()).c_str(), 1);
            } else {
                ::unsetenv("XDG_CONFIG_HOME");
            }
            const Outcome r = launch({"--settings-path"}, dir.path(), copy);
            // Status, output and error joined into one text, so a nonzero status or any message
            // shows up in the single comparison below.
            return std::to_string(r.status) + " " + r.out + r.err;
        });
        if (!printed) {
            GTEST_SKIP() << "cannot run as the user nobody";
        }
        // Only a 0 status with the path on standard output and nothing on standard error passes.
        // For example, "@/bin/.ini" turns into <dir>/bin/.ini for the file beside the program.
        EXPECT_EQ(*printed, "0 " + at(c.expected, dir.path()) + "\n");
    }
}

// Each wrong line must end with status 2, print nothing on standard output, and hint at --help.
// --help and --version must succeed with status 0.
TEST(VodavavLaunch, WrongCommandLinesAreRefused) {
    const TempDir dir;
    dir.file("a.sms");
    // In order: no ROM, an option without a ROM, an unknown option, two ROMs, --settings missing
    // its file, and --settings-path together with a ROM.
    const std::vector<std::string> wrong[] = {
        {},
        {"--dry-run"},
        {"--bogus", "a.sms"},
        {"a.sms", "a.sms"},
        {"a.sms", "--settings"},
        {"--settings-path", "a.sms"},
    };
    for (const std::vector<std::string>& args : wrong) {
        const Outcome r = launch(args, dir.path());
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Try 'vodavav-launch --help'."), std::string::npos) << r.err;
    }
    const Outcome help = launch({"--help"}, dir.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: vodavav-launch [--settings FILE] [--dry-run] ROM\n"))
        << help.out;
    EXPECT_NE(help.out.find("\n  --  "), std::string::npos) << help.out;
    const Outcome version = launch({"--version"}, dir.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "vodavav-launch " VODAVAV_VERSION "\n");
    // s.ini does not exist yet at this point: --settings-path prints the given path as written,
    // neither made absolute nor checked.
    const Outcome given = launch({"--settings", "s.ini", "--settings-path"}, dir.path());
    EXPECT_EQ(given.out, "s.ini\n");
    // "--" ends the options, so a ROM may start with a dash.
    dir.file("-odd.sms");
    dir.file("s.ini", "[DezovESettings]\nVemoxPath=/emu\n");
    // --settings=s.ini is the joined form of the option, and after "--" the argument -odd.sms is
    // taken as the ROM.
    const Outcome dash = launch({"--settings=s.ini", "--dry-run", "--", "-odd.sms"}, dir.path());
    EXPECT_EQ(dash.out, "/emu " + (dir / "-odd.sms") + " -noenter\n") << dash.err;
}

} // namespace
