/*
 * Checks how settings are named, read and written for a Launcher. settingsFileName turns the
 * program path into the settings path. Settings::load fills a Launcher from an INI-style file and
 * returns a list of messages, and Settings::save writes the launcher's state back. Each test makes
 * a Launcher for a fresh TempDir and a Settings for the file there, and loads before changing
 * values or saving. Table-driven cases cover parsing, clamping and the reactions between controls.
 * Other tests cover the written layout, the keeping of unknown lines, and a save followed by a
 * load giving the same state and bytes.
 */
#include "settings.h"

#include "launcher.h"
#include "newlines.h"
#include "romfilter.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using vodavav::descriptor;
using vodavav::descriptors;
using vodavav::Id;
using vodavav::Launcher;
using vodavav::Settings;
using vodavav::SettingsWriteError;
using vodavav::test::contentOf;
using vodavav::test::inNewFileLines;
using vodavav::test::TempDir;

namespace {

// lastRom and splashScreen are read from the Launcher itself. Every other id is read through its
// options.
int valueOf(const Launcher& l, Id id) {
    switch (id) {
    case Id::lastRom:
        return l.lastRom();
    case Id::splashScreen:
        return l.splashScreen();
    default:
        return l.options().value(id);
    }
}

// Same layout as the POSIX fixture: `dir` must stay declared before `file`, whose initializer uses
// it.
class SettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir / "vodavav.ini";
};

// The cut can fall inside a directory name: "/opt/v1.5/vodavav" gives "/opt/v1.ini". A program
// name without a dot leaves an empty name before ".ini", as in "/opt/games/.ini". Leading "./" and
// "../" stay in place.
TEST(SettingsFileName, CutsTheWholePathAtItsFirstDot) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"/opt/games/vodavav.exe", "/opt/games/vodavav.ini"},
        {"/opt/games/vodavav.tar.gz", "/opt/games/vodavav.ini"},
        {"/opt/v1.5/vodavav", "/opt/v1.ini"},
        {"/home/me/.local/bin/vodavav", "/home/me/.ini"},
        {"/opt/games/vodavav", "/opt/games/.ini"},
        {"/vodavav", "/.ini"},
        {"../bin/vodavav", "../bin/.ini"},
        {"./vodavav", "./.ini"},
        {"vodavav", ".ini"},
    };
    for (const auto& [program, expected] : cases) {
        EXPECT_EQ(vodavav::settingsFileName(program), expected) << program;
    }
}

// Each optional expectation is checked only when set. `values` and `enabled` list id and
// expected-result pairs.
struct LoadCase {
    const char* what;
    std::optional<std::string> file; // none: there is no settings file
    std::vector<std::pair<Id, int>> values;
    std::vector<std::pair<Id, bool>> enabled;
    std::optional<std::string> frameSkipLabel = std::nullopt;
    std::optional<std::string> emuPath = std::nullopt;
    std::optional<std::string> mask = std::nullopt;
};

// longPath is 1100 characters, and load keeps only its first 1023.
TEST_F(SettingsTest, LoadAppliesStoredValuesWithTheirReactions) {
    const std::string longPath = "/" + std::string(1099, 'p');
    // Numbers may be decimal with sign and leading blanks, or hexadecimal after 0x, 0X or $. A
    // check stores any nonzero as 1 (VesaDetect=7 reads as 1), and $FFFFFFFF wraps to -1. Anything
    // else gives the key's default without a message: trailing text, an empty value, an overflow
    // such as 2147483648 or $1FFFFFFFF, or a doubled or detached sign. Lists read past their
    // choices select -1, while radio groups and the trackbar clamp (FrameSkip=12 gives 8, -3 gives
    // 0).
    const LoadCase cases[] = {
        {"no file: the stored defaults",
         std::nullopt,
         {{Id::cbResMode, 0},
          {Id::chVESADetection, 1},
          {Id::chVideoCache, 1},
          {Id::tbFrameSkip, 0},
          {Id::chSpriteCollision, 0},
          {Id::cbSNESPort, 0},
          {Id::cbJoySensitivity, 2},
          {Id::cbCommPort, 0},
          {Id::chMMX, 1},
          {Id::chPentium, 1},
          {Id::chNoEnter, 0},
          {Id::chSound, 1},
          {Id::cbFilter, 0},
          {Id::lastRom, 0},
          {Id::splashScreen, 1}},
         {{Id::cbSNESPort, false},
          {Id::cbJoySensitivity, false},
          {Id::rgClientServer, false},
          {Id::cbCommPort, false},
          {Id::rgVideoMode, true}},
         "Frame Skip: Disabled",
         "",
         std::string(vodavav::kAllRomsMask)},
        {"frame skip clamped, label set",
         "[VideoSettings]\nFrameSkip=12\n",
         {{Id::tbFrameSkip, 8}},
         {},
         "Frame Skip: 8"},
        {"controller clamped to SNES Pad runs its reaction",
         "[ControlSettings]\nControllerType=9\n",
         {{Id::rgController, 6}},
         {{Id::cbSNESPort, true}, {Id::cbJoySensitivity, false}}},
        {"controller Joystick enables the sensitivity",
         "[ControlSettings]\nControllerType=2\nJoySensitivity=5\n",
         {{Id::rgController, 2}, {Id::cbJoySensitivity, 5}},
         {{Id::cbSNESPort, false}, {Id::cbJoySensitivity, true}}},
        {"controller Default: no reaction, both lists stay disabled",
         "[ControlSettings]\nControllerType=0\nSnesPort=1\n",
         {{Id::rgController, 0}, {Id::cbSNESPort, 1}},
         {{Id::cbSNESPort, false}, {Id::cbJoySensitivity, false}}},
        {"border effects force the video mode, which is read afterwards",
         "[VideoSettings]\nBorderRaster=1\nVideoMode=2\n",
         {{Id::rgVideoMode, 2}, {Id::chPalRaster, 1}, {Id::chBorderRaster, 1}},
         {{Id::rgVideoMode, false}, {Id::chPalRaster, false}}},
        {"palette effects stored off but forced on by border effects",
         "[VideoSettings]\nPALRaster=0\nBorderRaster=1\n",
         {{Id::rgVideoMode, 0}, {Id::chPalRaster, 1}},
         {{Id::rgVideoMode, false}, {Id::chPalRaster, false}}},
        {"PSG graph read after video cache turns the cache off",
         "[VideoSettings]\nVideoCache=1\n[MiscSettings]\nPSGGraph=1\n",
         {{Id::chVideoCache, 0}, {Id::chPSGGraph, 1}},
         {{Id::chVideoCache, false}}},
        {"link-up enables its controls",
         "[CommSettings]\nCommEnable=1\nClientServer=1\nCommPort=3\n",
         {{Id::chEnableComms, 1}, {Id::rgClientServer, 1}, {Id::cbCommPort, 3}},
         {{Id::rgClientServer, true}, {Id::cbCommPort, true}}},
        {"lists beyond their choices select nothing, radio groups clamp",
         "[VideoSettings]\nResolution=9\nVSyncMode=-5\n[ControlSettings]\nSnesPort=2\n",
         {{Id::cbResMode, -1}, {Id::rgVsync, -1}, {Id::cbSNESPort, -1}},
         {}},
        {"long emulator path cut",
         "[DezovESettings]\nVemoxPath=" + longPath + "\n",
         {},
         {},
         std::nullopt,
         longPath.substr(0, 1023)},
        {"hexadecimal numbers",
         "[VideoSettings]\nVideoCache=0x0\nVesaDetect=7\nResolution=0X4\n[EmuSettings]\n"
         "EmuMode=$3\n[DezovESettings]\nSplashScreen=$FFFFFFFF\nLastrom=0x7fffffff\n",
         {{Id::chVideoCache, 0},
          {Id::chVESADetection, 1},
          {Id::cbResMode, 4},
          {Id::rgEmuMode, 3},
          {Id::splashScreen, -1},
          {Id::lastRom, INT_MAX}},
         {}},
        {"signed and blank-led decimals",
         "[DezovESettings]\nLastrom=-2147483648\nSplashScreen=\"   +42\"\n"
         "[VideoSettings]\nFrameSkip=\" \t-3\"\n",
         {{Id::lastRom, INT_MIN}, {Id::splashScreen, 42}, {Id::tbFrameSkip, 0}},
         {}},
        {"what is not a number gives the key's default",
         "[DezovESettings]\nLastrom=12abc\nSplashScreen=\n[ControlSettings]\nJoySensitivity=0x\n"
         "[VideoSettings]\nVesaDetect=$1FFFFFFFF\nVideoCache=2147483648\nFrameSkip=1.5\n"
         "[MiscSettings]\nMMX=- 0\nPentiumDetect=$-1\nEnableSound=++0\n[EmuSettings]\n"
         "EmuMode=$G\n",
         {{Id::lastRom, 0},
          {Id::splashScreen, 1},
          {Id::cbJoySensitivity, 2},
          {Id::chVESADetection, 1},
          {Id::chVideoCache, 1},
          {Id::tbFrameSkip, 0},
          {Id::chMMX, 1},
          {Id::chPentium, 1},
          {Id::chSound, 1},
          {Id::rgEmuMode, 0}},
         {}},
        {"names in other letter cases",
         "[videosettings]\nframeskip=3\n[DEZOVESETTINGS]\nVEMOXPATH=/emu/vemox\nromFILTER=2\n",
         {{Id::tbFrameSkip, 3}, {Id::cbFilter, 2}},
         {},
         "Frame Skip: 3",
         "/emu/vemox",
         "*.gg"},
        {"a file as Windows writes it",
         "[VideoSettings]\r\nResolution=2\r\nFrameSkip=4\r\n\r\n[DezovESettings]\r\n"
         "ExitOnLaunch=1\r\nVemoxPath=C:\\VEMOX\\VEMOX.EXE\r\nSplashScreen=0\r\n",
         {{Id::cbResMode, 2}, {Id::tbFrameSkip, 4}, {Id::chExit, 1}, {Id::splashScreen, 0}},
         {},
         "Frame Skip: 4",
         "C:\\VEMOX\\VEMOX.EXE"},
        {"filter beyond the list leaves the mask",
         "[DezovESettings]\nRomFilter=9\n",
         {{Id::cbFilter, -1}},
         {},
         std::nullopt,
         std::nullopt,
         std::string(vodavav::kAllRomsMask)},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the previous case's file so each case, including "no file", starts from its own
        // text only.
        fs::remove(file);
        if (c.file) {
            dir.file("vodavav.ini", *c.file);
        }
        Launcher l(dir.path());
        Settings s(file);
        // Every case here loads without a message, including the out-of-range and non-numeric
        // values.
        EXPECT_EQ(s.load(l), std::vector<std::string>{});
        for (const auto& [id, value] : c.values) {
            EXPECT_EQ(valueOf(l, id), value) << descriptor(id).key;
        }
        for (const auto& [id, on] : c.enabled) {
            EXPECT_EQ(l.options().enabled(id), on) << descriptor(id).name;
        }
        if (c.frameSkipLabel) {
            EXPECT_EQ(l.options().frameSkipLabel(), *c.frameSkipLabel);
        }
        if (c.emuPath) {
            EXPECT_EQ(l.emuPath(), *c.emuPath);
        }
        if (c.mask) {
            EXPECT_EQ(l.files().mask(), *c.mask);
        }
        // No case stores RomDirectory, so the directory stays the one the Launcher was made with,
        // and lastFilter stays 0.
        EXPECT_EQ(l.lastFilter(), 0);
        EXPECT_EQ(l.romDirectory(), dir.path());
    }
}

// Loading with no file and then saving writes every key with its default, in a fixed section
// order. Lastrom comes out as -1 even though lastRom reads 0 after such a load. inNewFileLines
// adapts the expected "\n" lines, since a newly made file's line breaks are compared here, while
// the next test keeps an existing file's "\r\n".
TEST_F(SettingsTest, SaveFromNothingWritesAllKeysInOrder) {
    Launcher l(dir.path());
    Settings s(file);
    s.load(l);
    s.save(l);
    EXPECT_EQ(contentOf(file), inNewFileLines("[VideoSettings]\n"
                                              "Resolution=0\n"
                                              "VesaDetect=1\n"
                                              "VideoCache=1\n"
                                              "FrameSkip=0\n"
                                              "SpriteCollision=0\n"
                                              "LCDPersistence=0\n"
                                              "PALRaster=0\n"
                                              "BorderRaster=0\n"
                                              "VSyncMode=0\n"
                                              "VideoMode=0\n"
                                              "\n"
                                              "[EmuSettings]\n"
                                              "EmuMode=0\n"
                                              "\n"
                                              "[ControlSettings]\n"
                                              "ControllerType=0\n"
                                              "SnesPort=0\n"
                                              "JoySensitivity=2\n"
                                              "\n"
                                              "[CommSettings]\n"
                                              "CommEnable=0\n"
                                              "ClientServer=0\n"
                                              "CommPort=0\n"
                                              "\n"
                                              "[MiscSettings]\n"
                                              "MMX=1\n"
                                              "PentiumDetect=1\n"
                                              "SkipStartUp=0\n"
                                              "EnableSound=1\n"
                                              "EnablePCSpeaker=0\n"
                                              "Japanese=0\n"
                                              "CPUGraph=0\n"
                                              "PSGGraph=0\n"
                                              "3DMode=0\n"
                                              "2DMode=0\n"
                                              "\n"
                                              "[DezovESettings]\n"
                                              "ExitOnLaunch=0\n"
                                              "RomFilter=0\n"
                                              "RomDirectory=" +
                                              dir.path() +
                                              "\n"
                                              "VemoxPath=\n"
                                              "Lastrom=-1\n"
                                              "SplashScreen=1\n"));
}

// Comments, unknown sections and unknown keys survive in place. A known key is rewritten where it
// stands, in its canonical case and without blanks ("RESOLUTION = 3" becomes "Resolution=3").
// Missing keys of an existing section go after its last non-blank line, and absent sections follow
// at the end in standard order. All of this uses the file's own "\r\n".
TEST_F(SettingsTest, SaveKeepsWhatItDoesNotKnow) {
    dir.file("vodavav.ini", "; my notes\r\n"
                            "[Mine]\r\n"
                            "x = 1\r\n"
                            "\r\n"
                            "[videosettings]\r\n"
                            "Unknown=keep me\r\n"
                            "RESOLUTION = 3\r\n"
                            "; about the cache\r\n"
                            "\r\n"
                            "[DezovESettings]\r\n"
                            "VemoxPath=/emu\r\n"
                            "Later=also kept\r\n");
    Launcher l(dir.path());
    Settings s(file);
    s.load(l);
    l.options().setValue(Id::tbFrameSkip, 5);
    s.save(l);
    EXPECT_EQ(contentOf(file), "; my notes\r\n"
                               "[Mine]\r\n"
                               "x = 1\r\n"
                               "\r\n"
                               "[videosettings]\r\n"
                               "Unknown=keep me\r\n"
                               "Resolution=3\r\n"
                               "; about the cache\r\n"
                               "VesaDetect=1\r\n"
                               "VideoCache=1\r\n"
                               "FrameSkip=5\r\n"
                               "SpriteCollision=0\r\n"
                               "LCDPersistence=0\r\n"
                               "PALRaster=0\r\n"
                               "BorderRaster=0\r\n"
                               "VSyncMode=0\r\n"
                               "VideoMode=0\r\n"
                               "\r\n"
                               "[DezovESettings]\r\n"
                               "VemoxPath=/emu\r\n"
                               "Later=also kept\r\n"
                               "ExitOnLaunch=0\r\n"
                               "RomFilter=0\r\n"
                               "RomDirectory=" +
                                   dir.path() +
                                   "\r\n"
                                   "Lastrom=-1\r\n"
                                   "SplashScreen=1\r\n"
                                   "\r\n"
                                   "[EmuSettings]\r\n"
                                   "EmuMode=0\r\n"
                                   "\r\n"
                                   "[ControlSettings]\r\n"
                                   "ControllerType=0\r\n"
                                   "SnesPort=0\r\n"
                                   "JoySensitivity=2\r\n"
                                   "\r\n"
                                   "[CommSettings]\r\n"
                                   "CommEnable=0\r\n"
                                   "ClientServer=0\r\n"
                                   "CommPort=0\r\n"
                                   "\r\n"
                                   "[MiscSettings]\r\n"
                                   "MMX=1\r\n"
                                   "PentiumDetect=1\r\n"
                                   "SkipStartUp=0\r\n"
                                   "EnableSound=1\r\n"
                                   "EnablePCSpeaker=0\r\n"
                                   "Japanese=0\r\n"
                                   "CPUGraph=0\r\n"
                                   "PSGGraph=0\r\n"
                                   "3DMode=0\r\n"
                                   "2DMode=0\r\n");
}

// The state compared before a save and after a load: every control's value and enabled flag, plus
// the launcher's texts and numbers.
struct Snapshot {
    std::array<int, vodavav::kControlCount> values{};
    std::array<bool, vodavav::kControlCount> enabled{};
    std::string label, emuPath, directory, mask;
    int lastRom = 0, splash = 0;
};

// lastRom is passed in because it comes from different places. Before the save it is the file
// list's selection; after the load it is Launcher::lastRom.
Snapshot snapshot(const Launcher& l, int lastRom) {
    Snapshot s;
    for (const vodavav::Descriptor& d : descriptors().first<vodavav::kControlCount>()) {
        s.values[vodavav::index(d.id)] = l.options().value(d.id);
        s.enabled[vodavav::index(d.id)] = l.options().enabled(d.id);
    }
    s.label = l.options().frameSkipLabel();
    s.emuPath = l.emuPath();
    s.directory = l.romDirectory();
    s.mask = l.files().mask();
    s.lastRom = lastRom;
    s.splash = l.splashScreen();
    return s;
}

TEST_F(SettingsTest, EverythingSurvivesASaveAndALoad) {
    // Three ROM files so that a selection other than the first, index 1, can be stored and
    // restored.
    const std::string roms = dir.dir("roms");
    for (const char* name : {"a.rom", "b.rom", "c.rom"}) {
        dir.file(std::string("roms/") + name);
    }
    Launcher before(dir.path());
    Settings(file).load(before);
    // Every control away from its stored default, in the file's order, so the reactions leave
    // the same state that the load rebuilds.
    for (const vodavav::Descriptor& d : descriptors().first<vodavav::kControlCount>()) {
        // The farthest value for each kind: kPositionMax, 1 for a check, or the last choice of a
        // list. If that equals the default, 0 is used instead, so every control differs from its
        // default, as the loop below confirms.
        const int last = d.kind == vodavav::Kind::Position ? vodavav::kPositionMax
                         : d.kind == vodavav::Kind::Check  ? 1
                                                           : static_cast<int>(d.choices.size()) - 1;
        before.options().setValue(d.id, d.absent == last ? 0 : last);
    }
    before.setEmuPath("/opt/vemox/vemox");
    before.setSplashScreen(0);
    before.directoryChange(roms);
    before.files().select(1);
    const Snapshot saved = snapshot(before, before.files().selected());
    for (const vodavav::Descriptor& d : descriptors().first<vodavav::kControlCount>()) {
        EXPECT_NE(saved.values[vodavav::index(d.id)], d.absent) << d.key;
    }
    Settings(file).save(before);

    Launcher after(dir.path());
    Settings(file).load(after);
    const Snapshot loaded = snapshot(after, after.lastRom());
    EXPECT_EQ(loaded.values, saved.values);
    EXPECT_EQ(loaded.enabled, saved.enabled);
    EXPECT_EQ(loaded.label, saved.label);
    EXPECT_EQ(loaded.emuPath, saved.emuPath);
    EXPECT_EQ(loaded.directory, saved.directory);
    EXPECT_EQ(loaded.mask, saved.mask);
    EXPECT_EQ(loaded.lastRom, saved.lastRom);
    EXPECT_EQ(loaded.splash, saved.splash);
    // Entries are listed without their extension: "a.rom" shows as "a".
    EXPECT_EQ(after.files().entries(), (std::vector<std::string>{"a", "b", "c"}));

    // Saving what was loaded writes the same bytes.
    const std::string first = contentOf(file);
    // Selecting the loaded lastRom restores the list selection that the save reads for Lastrom.
    // Without it, the second file would differ from the first.
    after.files().select(after.lastRom());
    Settings(file).save(after);
    EXPECT_EQ(contentOf(file), first);
}

// Load trims blanks and surrounding quotes, so save must write these paths in a form that reads
// back exactly, including a lone quote after a tab.
TEST_F(SettingsTest, TextsWithBlanksOrQuotesReadBackExactly) {
    for (const std::string& path : {std::string("  /opt/my emu/vemox  "),
                                    std::string("\"C:\\VEMOX\\VEMOX.EXE\""), std::string("\t\"")}) {
        Launcher l(dir.path());
        l.setEmuPath(path);
        Settings(file).save(l);
        Launcher back(dir.path());
        Settings(file).load(back);
        EXPECT_EQ(back.emuPath(), path);
    }
}

} // namespace
