// Settings files that are damaged, enormous or not files at all. Whatever lies in the settings
// file's place, the launcher starts with what it can read and the defaults for the rest, says
// so when it cannot read or write the file, and at exit either writes a file that reads back
// to the same state or reports the write error and leaves what was there untouched.

#include "launcherstate.h"
#include "lifecycle.h"
#include "settings.h"
#include "tally.h"
#include "tempdir.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace vodavav::reliability {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test::TempDir;

// What a path holds, told without opening anything that could block (a FIFO, a device).
std::string snapshotOf(const std::string& path) {
    // lstat, not stat, so a link is described as a link and its target is never followed. A path
    // that cannot be examined at all gives "missing".
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return "missing";
    }
    // The mode starts every snapshot, so a change of type or permissions between before and after
    // shows as a difference.
    std::string out = "mode " + std::to_string(st.st_mode) + "\n";
    if (S_ISLNK(st.st_mode)) {
        return out + "link to " + fs::read_symlink(path).string();
    }
    if (S_ISDIR(st.st_mode)) {
        // A directory is described by its entry names, so a save that puts a file inside it
        // changes the snapshot.
        for (const fs::directory_entry& e : fs::directory_iterator(path)) {
            out += e.path().filename().string() + "\n";
        }
        return out;
    }
    if (S_ISREG(st.st_mode)) {
        // Root reads any file; what an unprivileged user can read shows as unreadable.
        if (::access(path.c_str(), R_OK) != 0) {
            return out + "unreadable, size " + std::to_string(st.st_size);
        }
        return out + contentOf(path);
    }
    // Other kinds, such as a FIFO or a device, show only their mode line.
    return out;
}

// One hostile case: how to build it and what a correct launcher must then show. check compares the
// hostile load against a second launcher started from readable, written as a plain file.
struct Hostile {
    const char* name = "";
    // Puts the hostile thing where the settings file goes.
    std::function<void(const TempDir&, const std::string& file)> make{};
    // A plain file holding exactly what the launcher can read from it.
    std::string readable{};
    // The beginnings of the errors the load must report, in order.
    std::vector<std::string> errors{};
    // The save must be refused, leaving what is there as it was.
    bool saveRefused = false;
    // The file must still hold this after a save.
    std::string kept{};
    // Runs the check as the user nobody, for cases whose permissions root would ignore.
    bool unprivileged = false;
};

// Builds a maker that writes text as a plain file. text is captured by value, so the lambda
// outlives the argument.
std::function<void(const TempDir&, const std::string&)> content(std::string text) {
    return [text](const TempDir&, const std::string& file) { writeFile(file, text); };
}

// Repeats piece until at least bytes are reached, so the result can overshoot by less than one
// piece. For example, a 4-byte piece and 10 bytes give 4, 8, then 12 bytes. The reserve covers
// that overshoot, so the string never grows again.
std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string out;
    out.reserve(bytes + piece.size());
    while (out.size() < bytes) {
        out += piece;
    }
    return out;
}

// Only the start of the read error for file. The reason after the colon varies, so callers match
// this prefix.
std::string unreadable(const std::string& file) {
    return "Unable to read " + file + ": ";
}

// Loads and saves the settings file of dir, prepared by the caller, and returns what went wrong,
// one line each; lines starting with "lost:" are settings that were lost or damaged.
std::string check(const Hostile& h, const TempDir& dir) {
    // fail collects one line per problem, and an empty result means the case passed.
    std::string failures;
    const auto fail = [&](const std::string& what) { failures += what + "\n"; };
    const std::string roms = dir / "roms";
    const std::string file = dir / "vodavav.ini";

    Launcher launcher(roms);
    Settings settings(file);
    const std::vector<std::string> errors = startRun(launcher, settings);

    // The reference launcher loads readable.ini. Whatever the hostile file yields must equal what
    // its readable part yields as a clean file.
    Launcher expected(roms);
    Settings expectedSettings(dir / "readable.ini");
    startRun(expected, expectedSettings);
    if (stateOf(launcher) != stateOf(expected)) {
        fail("the load did not give what the file holds readably:\n" + stateOf(launcher) +
             "instead of\n" + stateOf(expected));
    }
    if (const std::string outside = valuesOutsideTheirDomain(launcher); !outside.empty()) {
        fail("values outside their domain: " + outside);
    }
    // Reported errors must match the expected list in count and order, each only by its start,
    // since the rest of a message varies.
    bool errorsAsExpected = errors.size() == h.errors.size();
    for (std::size_t i = 0; errorsAsExpected && i < errors.size(); ++i) {
        errorsAsExpected = errors[i].starts_with(h.errors[i]);
    }
    if (!errorsAsExpected) {
        std::string got;
        for (const std::string& e : errors) {
            got += "  " + e + "\n";
        }
        fail("the load reported " + std::to_string(errors.size()) + " errors:\n" + got);
    }

    // The save runs even when the load reported errors. A refusal is expected as a
    // SettingsWriteError and its message is kept for the checks below.
    std::optional<std::string> refusal;
    try {
        settings.save(launcher);
    } catch (const SettingsWriteError& e) {
        refusal = e.what();
    }
    // For a refused save the message must be exactly the write error for this path. Nothing
    // further is checked here, because the caller compares the snapshots before and after.
    if (h.saveRefused) {
        if (refusal != "Unable to write to " + file) {
            fail("the save was not refused with the write error");
        }
        return failures;
    }
    if (refusal) {
        fail("the save was refused: " + *refusal);
        return failures;
    }
    // Fresh objects load the saved file. Both the errors and the state must match the first load,
    // so a save that drops or alters anything is reported as lost.
    Launcher again(roms);
    Settings reread(file);
    const std::vector<std::string> againErrors = startRun(again, reread);
    if (againErrors != errors || stateOf(again) != stateOf(launcher)) {
        fail("lost: the saved file does not read back to the same state:\n" + stateOf(again));
    }
    // kept is text besides the settings that the save must carry over, such as the junk lines of
    // the ten-megabyte case.
    if (!h.kept.empty() && contentOf(file).find(h.kept) == std::string::npos) {
        fail("lost: the save dropped what the file held besides the settings");
    }
    return failures;
}

// Counts every occurrence of "lost:" in the failure text. Searching again from at + 1 moves past
// the match just found without counting it twice.
int countLost(const std::string& failures) {
    int lost = 0;
    for (std::size_t at = failures.find("lost:"); at != std::string::npos;
         at = failures.find("lost:", at + 1)) {
        ++lost;
    }
    return lost;
}

TEST(HostileSettingsFile, StartsWithWhatItCanReadAndNeverDestroysTheFile) {
    // Two sections of known settings that the cases place around hostile content, so each case
    // shows which side survives.
    const std::string video = "[VideoSettings]\nResolution=3\nFrameSkip=5\nVideoCache=0\n";
    const std::string dezov = "[DezovESettings]\nVemoxPath=/opt/vemox/vemox\nRomFilter=1\n"
                              "Lastrom=1\nSplashScreen=0\n";
    // A little over ten megabytes that mix a foreign section, a key line, a line without an equals
    // sign and a comment.
    const std::string junk =
        repeated("[Junk]\nkey=value\nno equals sign here\n;comment\n", 10 * 1024 * 1024);
    const std::string megabyte(1024 * 1024, 'x');
    // 2000 copies of one byte, far past the 1023-character limit the cases expect a text to be cut
    // to.
    const std::string continuation(2000, '\x80');
    // A failed ASSERT inside the lambda only returns from the lambda. The failure is still
    // recorded, and the case goes on.
    const auto fifo = [](const TempDir&, const std::string& file) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    };
    const auto directory = [](const TempDir&, const std::string& file) {
        fs::create_directory(file);
        writeFile(file + "/inside", "kept");
    };
    // A relative target is placed inside the temporary directory and an absolute one is used as it
    // stands, so /dev/zero stays the device.
    const auto link = [](std::string target) {
        return [target](const TempDir& dir, const std::string& file) {
            fs::create_symlink(target.starts_with('/') ? target : dir / target, file);
        };
    };
    // Writes the text first and sets the mode after, so a mode without write permission still
    // leaves the content in place.
    const auto withMode = [](std::string text, fs::perms mode) {
        return [text, mode](const TempDir&, const std::string& file) {
            writeFile(file, text);
            fs::permissions(file, mode);
        };
    };

    // readable is what each case must show. For example, the seventeen-megabyte case expects only
    // video, because dezov lies past the first 16 MB that are read, and its save is refused rather
    // than cutting the file.
    const Hostile cases[] = {
        {.name = "ten megabytes, the settings before and after the junk",
         .make = content(video + junk + dezov),
         .readable = video + dezov,
         .kept = "no equals sign here\n"},
        {.name = "seventeen megabytes: read in part, never cut by a write",
         .make = content(video + repeated("x=y\n", 17 * 1024 * 1024) + dezov),
         .readable = video,
         .errors = {"Only the first 16 MB of "},
         .saveRefused = true},
        {.name = "a single line of a megabyte",
         .make = content(dezov + "VemoxPath=" + megabyte + "\n" + megabyte + "\n" + video),
         .readable = dezov + video},
        {.name = "a text of a megabyte is cut to its first 1023 characters",
         .make = content("[DezovESettings]\nVemoxPath=" + megabyte + "\n"),
         .readable = "[DezovESettings]\nVemoxPath=" + megabyte.substr(0, 1023) + "\n"},
        {.name = "NUL bytes in values, names and lines of their own",
         .make = content("[VideoSettings]\nFrameSkip=3\0\nResolution=2\n\0\0\0\n"
                         "[Emu\0Settings]\nEmuMode=2\n[EmuSettings]\nEmuMode=\0"
                         "4\n[MiscSettings]\nJapa\0nese=1\n3DMode=1\n"s),
         .readable = "[VideoSettings]\nResolution=2\n[MiscSettings]\n3DMode=1\n"},
        {.name = "invalid UTF-8 in names and values",
         .make = content("[VideoSettings]\nResolution=\xff\xfe\nFrameSkip=4\n[\xc3(]\nEmuMode=2\n"
                         "[DezovESettings]\nVemoxPath=/opt/\xff\xfe\xc0\xaf/vemox\n"
                         "\xed\xa0\x80=1\n"),
         .readable = "[VideoSettings]\nFrameSkip=4\n[DezovESettings]\n"
                     "VemoxPath=/opt/\xff\xfe\xc0\xaf/vemox\n"},
        {.name = "a long text of bytes that are no UTF-8 is cut at the limit, not emptied",
         .make = content("[DezovESettings]\nVemoxPath=" + continuation + "\n"),
         .readable = "[DezovESettings]\nVemoxPath=" + continuation.substr(0, 1023) + "\n"},
        {.name = "only a byte-order mark", .make = content("\xEF\xBB\xBF")},
        {.name = "two byte-order marks",
         .make = content("\xEF\xBB\xBF\xEF\xBB\xBF[VideoSettings]\nFrameSkip=2\n"
                         "[EmuSettings]\nEmuMode=3\n"),
         .readable = "[EmuSettings]\nEmuMode=3\n"},
        {.name = "a section header without its closing bracket",
         .make = content("[VideoSettings\nFrameSkip=5\nResolution=3\n[EmuSettings]\nEmuMode=2\n"
                         "[DezovESettings"),
         .readable = "[EmuSettings]\nEmuMode=2\n"},
        {.name = "duplicate sections and keys: the first of each key wins",
         .make = content("[VideoSettings]\nFrameSkip=5\nFrameSkip=7\n[EmuSettings]\nEmuMode=1\n"
                         "[videosettings]\nFrameSkip=2\nResolution=4\n[EmuSettings]\nEmuMode=3\n"),
         .readable = "[VideoSettings]\nFrameSkip=5\nResolution=4\n[EmuSettings]\nEmuMode=1\n"},
        {.name = "old Mac line endings: a CR alone ends a line, as for the system's functions",
         .make = content("[VideoSettings]\rFrameSkip=5\rResolution=2\r"),
         .readable = "[VideoSettings]\nFrameSkip=5\nResolution=2\n"},
        {.name = "a file ending in a CR alone",
         .make = content("[DezovESettings]\r\nVemoxPath=/opt/vemox\r"),
         .readable = "[DezovESettings]\nVemoxPath=/opt/vemox\n"},
        {.name = "a key line before any section",
         .make = content("FrameSkip=6\n" + video),
         .readable = video},
        {.name = "numbers beyond every range",
         .make = content("[VideoSettings]\nFrameSkip=99999999999999999999\n"
                         "Resolution=-2147483649\nVSyncMode=$FFFFFFFFF\n[ControlSettings]\n"
                         "ControllerType=$FFFFFFFF\n[DezovESettings]\nSplashScreen=0x7FFFFFFF\n"
                         "Lastrom=-2147483648\n"),
         .readable = "[ControlSettings]\nControllerType=-1\n[DezovESettings]\n"
                     "SplashScreen=2147483647\nLastrom=-2147483648\n"},
        {.name = "a stored ROM directory that is a FIFO",
         .make =
             [](const TempDir& dir, const std::string& file) {
                 // Here the FIFO is the stored ROM directory, not the settings file. The load must
                 // report that it cannot enter it, and the save must still keep the RomDirectory
                 // line.
                 ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
                 writeFile(file, "[DezovESettings]\nRomDirectory=" + (dir / "pipe") + "\n");
             },
         .errors = {"Unable to enter the directory "},
         .kept = "RomDirectory="},
        {.name = "a directory in the file's place",
         .make = directory,
         .errors = {"Unable to read "},
         .saveRefused = true},
        {.name = "a FIFO in the file's place",
         .make = fifo,
         .errors = {"Unable to read "},
         .saveRefused = true},
        {.name = "a link to a device that never ends",
         .make = link("/dev/zero"),
         .errors = {"Unable to read "},
         .saveRefused = true},
        {.name = "a dangling link: the save creates its target", .make = link("nowhere.ini")},
        {.name = "a link into a missing directory",
         .make = link("missing/vodavav.ini"),
         .saveRefused = true},
        {.name = "a loop of links",
         .make =
             [](const TempDir& dir, const std::string& file) {
                 // Two links that point at each other, so resolving either never reaches a file.
                 fs::create_symlink(dir / "other.ini", file);
                 fs::create_symlink(file, dir / "other.ini");
             },
         .errors = {"Unable to read "},
         .saveRefused = true},
        {.name = "a file that cannot be read",
         .make = withMode(video + dezov, fs::perms::owner_write),
         .errors = {"Unable to read "},
         .saveRefused = true,
         .unprivileged = true},
        {.name = "a file that cannot be written",
         .make = withMode(video + dezov, fs::perms(0444)),
         .readable = video + dezov,
         .saveRefused = true,
         .unprivileged = true},
        // Without any write bit a file is read-only for root too.
        {.name = "a file without write permission, as its owner",
         .make = withMode(video + dezov, fs::perms(0444)),
         .readable = video + dezov,
         .saveRefused = true},
    };

    // Skips the whole test, including the cases that need no second user.
    if (!canRunUnprivileged()) {
        GTEST_SKIP() << "running as root and cannot become the user nobody, so files that "
                        "refuse reading or writing would prove nothing";
    }
    for (const Hostile& h : cases) {
        SCOPED_TRACE(h.name);
        count(Count::HostileInput);
        // A fresh directory for each case, so no case sees another's files. The permissions step
        // below opens it to every user.
        TempDir dir;
        // The user nobody must be able to put a file beside the settings file, or a refused
        // write would prove nothing.
        fs::permissions(dir.path(), fs::perms::all);
        // The same three empty ROMs for every launcher, so the state texts differ only through the
        // settings.
        dir.dir("roms");
        dir.file("roms/ALEXKIDD.SMS");
        dir.file("roms/SONIC.SMS");
        dir.file("roms/COLUMNS.GG");
        // readable.ini is written even when readable is empty, so the reference launcher loads an
        // empty file.
        dir.file("readable.ini", h.readable);
        const std::string file = dir / "vodavav.ini";
        h.make(dir, file);
        // Taken before any launcher runs, so a refused save can be checked to leave the path
        // exactly as it was.
        const std::string before = snapshotOf(file);

        // The expected read errors name the full path, which is known only now, so those two
        // prefixes get it appended. Other expected errors stay bare prefixes.
        Hostile expected = h;
        for (std::string& e : expected.errors) {
            if (e == "Unable to read " || e == "Only the first 16 MB of ") {
                e += file;
            }
        }
        // The direct branch always yields a value. An empty result can come only from the
        // unprivileged branch, and it fails the test at the next assertion.
        const std::optional<std::string> failures =
            h.unprivileged ? asNobody([&] { return check(expected, dir); })
                           : std::optional(check(expected, dir));
        ASSERT_TRUE(failures.has_value());
        int lost = countLost(*failures);
        // A refused save that changed the snapshot counts as one more lost setting, beside those
        // check reported.
        if (h.saveRefused && snapshotOf(file) != before) {
            ++lost;
            ADD_FAILURE() << "a refused save changed what was there";
        }
        count(Count::SettingsLost, lost);
        // Any failure text at all fails the case, lost or not.
        EXPECT_EQ(*failures, "");
    }
}

// The real program loads its settings exactly as the window does: what cannot be read must be
// reported and must not keep it from starting, nor change what lies there.
TEST(HostileSettingsFile, VodavavLaunchStartsAndReportsWhatItCannotRead) {
    // make gets only the file's path. unprivileged makes runProgram run the program as the user
    // nobody.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        bool unprivileged = false;
    };
    const Case cases[] = {
        {"a FIFO", [](const std::string& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"a directory", [](const std::string& file) { fs::create_directory(file); }},
        {"an unreadable file",
         [](const std::string& file) {
             writeFile(file, "[DezovESettings]\nVemoxPath=/opt/vemox\n");
             fs::permissions(file, fs::perms::owner_write);
         },
         true},
    };
    if (!canRunUnprivileged()) {
        GTEST_SKIP() << "running as root and cannot become the user nobody";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        count(Count::HostileInput);
        TempDir dir;
        // The ROM in the directory gives the dry run a file to name on its command line.
        const std::string rom = dir.file("SONIC.SMS");
        const std::string file = dir / "vodavav.ini";
        c.make(file);
        const std::string before = snapshotOf(file);
        // Runs the program on the hostile settings file and the ROM, with dir as working directory
        // and no extra environment.
        const RunResult run = runProgram({VODAVAV_LAUNCH, "--settings", file, "--dry-run", rom},
                                         dir.path(), {}, c.unprivileged);
        // A hang ends the whole test, since the other fields would then describe a killed process.
        ASSERT_TRUE(run.finished) << "start-up hung";
        if (run.signal != 0) {
            count(Count::Crash);
        }
        EXPECT_EQ(run.signal, 0);
        // Started with the defaults, which hold no emulator path.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // It never writes the file, so it says nothing of keeping it.
        EXPECT_TRUE(run.err.starts_with("vodavav-launch: " + unreadable(file))) << run.err;
        EXPECT_TRUE(run.err.ends_with(". The default settings are used.\n"
                                      "vodavav-launch: Please set the path for Vemox !!!\n"))
            << run.err;
        EXPECT_EQ(run.err.find("kept"), std::string::npos) << run.err;
        // The program must leave the path exactly as the snapshot found it.
        EXPECT_EQ(snapshotOf(file), before);
    }
}

} // namespace
} // namespace vodavav::reliability
