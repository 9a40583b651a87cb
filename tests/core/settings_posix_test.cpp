// The settings file on what only a POSIX system has: permission bits, other users, symbolic
// links and its own error texts.
#include "settings.h"

#include "launcher.h"
#include "tempdir.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using vodavav::Id;
using vodavav::Launcher;
using vodavav::Settings;
using vodavav::SettingsWriteError;
using vodavav::test::contentOf;
using vodavav::test::TempDir;

namespace {

// Fixture giving each test a fresh temporary directory, with `file` as the settings path inside
// it. `dir` must stay declared before `file`, because `file`'s initializer reads `dir` and members
// are initialized in declaration order.
class SettingsOnPosix : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir / "vodavav.ini";
};

// What fn gave back, run as the user nobody; a text no check expects when privileges cannot be
// dropped, so that the test fails rather than passing as root.
std::string unprivileged(const std::function<std::string()>& fn) {
    // asNobody gives an empty optional when it cannot switch to nobody. The fallback text then
    // equals no expected outcome, so the check fails.
    return vodavav::test::asNobody(fn).value_or("<cannot become nobody>");
}

// What save threw, or "<saved>".
std::string saveOutcome(Settings& s, const Launcher& l) {
    // Turning the exception into text lets one EXPECT_EQ cover both success and refusal. It also
    // lets the lambda passed to unprivileged return a plain string.
    try {
        s.save(l);
    } catch (const SettingsWriteError& e) {
        return e.what();
    }
    return "<saved>";
}

// Each case gets its own subdirectory, named by its text. The count of entries at the end then
// sees only that case's files.
TEST_F(SettingsOnPosix, RefusedWriteReportsTheFileAndLeavesItUntouched) {
    const std::string old = "; the user's own\n[VideoSettings]\nFrameSkip=3\n";
    struct Case {
        const char* what;
        fs::perms dirMode;
        fs::perms fileMode;
        bool unprivileged;
    };
    // A read-only file in a directory anyone may write to: renaming over it would work, and
    // must not be done. A file without any write bit is read-only for its owner and for root
    // too. A read-only directory: no new file can be made beside the old one.
    const Case cases[] = {
        {"read-only file", fs::perms(0777), fs::perms(0444), true},
        {"read-only file, its owner", fs::perms(0777), fs::perms(0444), false},
        {"owner may only read, its owner", fs::perms(0755), fs::perms(0400), false},
        {"read-only directory", fs::perms(0555), fs::perms(0666), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string sub = dir.dir(c.what);
        const std::string target = dir.file(std::string(c.what) + "/vodavav.ini", old);
        // The file was made before its directory loses the write bits below. In the read-only
        // directory case (0555), the reverse order would stop dir.file from creating it.
        fs::permissions(target, c.fileMode);
        fs::permissions(sub, c.dirMode);
        Launcher l(dir.path());
        Settings s(target);
        s.load(l);
        // Changes a value so save has something new to write. The checks below then show that the
        // old text still stands.
        l.options().setValue(Id::tbFrameSkip, 7);
        // The first and last cases run save as nobody, who cannot replace the file (or add one
        // beside it) whatever the directory allows. The other two run as the owner, where only the
        // file's own bits refuse.
        EXPECT_EQ(c.unprivileged ? unprivileged([&] { return saveOutcome(s, l); })
                                 : saveOutcome(s, l),
                  "Unable to write to " + target);
        // Besides the unchanged text and mode, the subdirectory must still hold exactly one entry.
        // So a refused save leaves no new file beside the old one.
        EXPECT_EQ(contentOf(target), old);
        EXPECT_EQ(fs::status(target).permissions(), c.fileMode);
        EXPECT_EQ(std::distance(fs::directory_iterator(sub), fs::directory_iterator()), 1);
    }
}

TEST_F(SettingsOnPosix, UnreadableFileIsReportedAndNeverWrittenOver) {
    const std::string old = "[VideoSettings]\nFrameSkip=3\n";
    dir.file("vodavav.ini", old);
    // Mode 0200 lets the owner write but no one read, and the 0777 directory lets nobody create
    // files there.
    fs::permissions(file, fs::perms(0200));
    fs::permissions(dir.path(), fs::perms(0777));
    // Builds one string from three steps: each load message followed by "|", the frame skip value,
    // then the save outcome. The 0 in the expectation is the default used after the failed read.
    const std::string outcome = unprivileged([&] {
        Launcher l(dir.path());
        Settings s(file);
        std::string out;
        for (const std::string& e : s.load(l)) {
            out += e + "|";
        }
        out += std::to_string(l.options().value(Id::tbFrameSkip)) + "|";
        return out + saveOutcome(s, l);
    });
    EXPECT_EQ(outcome, "Unable to read " + file +
                           ": Permission denied. The default settings are used and the file is "
                           "kept as it is.|0|Unable to write to " +
                           file);
    // Gives back the read bit so contentOf can read the file in the test's own process.
    fs::permissions(file, fs::perms(0600));
    EXPECT_EQ(contentOf(file), old);
}

// The link's relative target "store/real.ini" resolves against the link's own directory. After the
// save the link must still be a link, and the target must keep 0640 and hold the new value.
TEST_F(SettingsOnPosix, SaveWritesThroughALinkAndKeepsPermissionBits) {
    dir.dir("store");
    const std::string target = dir.file("store/real.ini", "[VideoSettings]\nFrameSkip=3\n");
    fs::permissions(target, fs::perms(0640));
    fs::create_symlink("store/real.ini", file);
    Launcher l(dir.path());
    Settings s(file);
    s.load(l);
    EXPECT_EQ(l.options().value(Id::tbFrameSkip), 3);
    l.options().setValue(Id::tbFrameSkip, 6);
    s.save(l);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));
    EXPECT_NE(contentOf(target).find("FrameSkip=6\n"), std::string::npos);
}

// The stored ROM directory does not exist. Load reports it and shows the launcher's directory, yet
// still applies Lastrom, SplashScreen and VemoxPath.
TEST_F(SettingsOnPosix, StoredDirectoryThatCannotBeEnteredIsKept) {
    const std::string gone = dir / "gone";
    dir.file("vodavav.ini", "[DezovESettings]\nRomDirectory=" + gone +
                                "\nLastrom=3\nSplashScreen=0\nVemoxPath=/emu\n");
    Launcher l(dir.path());
    Settings s(file);
    EXPECT_EQ(s.load(l),
              std::vector<std::string>{"Unable to enter the directory " + gone +
                                       ": No such file or directory. The list shows " + dir.path() +
                                       "; the stored directory stays in the settings until you "
                                       "choose another one."});
    EXPECT_EQ(l.romDirectory(), dir.path());
    EXPECT_EQ(l.lastRom(), 3);
    EXPECT_EQ(l.splashScreen(), 0);
    EXPECT_EQ(l.emuPath(), "/emu");

    // Saving without choosing another directory writes the unreachable one back unchanged.
    s.save(l);
    EXPECT_NE(contentOf(file).find("RomDirectory=" + gone + "\n"), std::string::npos);

    const std::string other = dir.dir("other");
    // Only an explicit directory change replaces the stored path at the next save.
    l.directoryChange(other);
    s.save(l);
    EXPECT_NE(contentOf(file).find("RomDirectory=" + other + "\n"), std::string::npos);
}

// A path holding a line break cannot be kept on one line of the file, so save writes no part of
// it. The file from the first loop pass keeps its stored /old/roms; the second never had one.
TEST_F(SettingsOnPosix, DirectoryWithALineBreakKeepsTheStoredOne) {
    const std::string odd = dir.dir("two\nlines");
    for (const std::string& before :
         {std::string("[DezovESettings]\nRomDirectory=/old/roms\nLastrom=0\n"),
          std::string("[VideoSettings]\nFrameSkip=1\n")}) {
        SCOPED_TRACE(before);
        dir.file("vodavav.ini", before);
        Launcher l(dir.path());
        Settings s(file);
        s.load(l);
        l.directoryChange(odd);
        l.options().setValue(Id::tbFrameSkip, 4);
        s.save(l);
        const std::string after = contentOf(file);
        EXPECT_EQ(after.find("lines"), std::string::npos);
        EXPECT_EQ(after.find("RomDirectory=/old/roms\n") != std::string::npos,
                  before.find("/old/roms") != std::string::npos);
        EXPECT_NE(after.find("FrameSkip=4\n"), std::string::npos);
        EXPECT_NE(after.find("SplashScreen=1\n"), std::string::npos);
    }
}

} // namespace
